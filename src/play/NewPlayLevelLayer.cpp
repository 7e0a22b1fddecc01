#include "play/NewPlayLevelLayer.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MotionStreak.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "game/BlockFormat.h"
#include "game/GameManager.h"
#include "game/GhostSetting.h"
#include "play/BaseElementNode.h"
#include "play/BlockNode.h"
#include "play/GhostNode.h"
#include "play/HeroNode.h"
#include "play/PracticeRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {
// A practice attempt keeps what the layer heard, to play it again up to a checkpoint.
void tellPractice(PracticeRun::Input input) {
    if (PracticeRun* practice = PracticeRun::current()) practice->heard(input);
}

int gTileFrameCounter = 0; // shared by the class: tiles are looked at every fifth frame
// Pictures that effects and pop-ups show during play: decoded while the level is built, so
// no frame of play waits for a file. The world's own pictures are added by theme.
// Shown a few frames into play (the trail, effects, the next background tile), so they go to
// the display with the level; the pause screen's are only loaded.
const char* const kPicturesShownInPlay[] = {
    "tale.png",
    "effects/effectArrow.png",
    "effects/bubble_particle.png",
};
const char* const kPicturesOfThePause[] = {
    "newMenus/pause/btn_resume.png",
    "newMenus/pause/btn_restart.png",
    "newMenus/pause/play.png",
};
const char* const kThemedPicturesShownInPlay[] = {"tile.png", "arrow_jump_particle.png"};

// The tap key: W, and on the desktop Space and Up too.
bool isTapKey(KeyCode key) {
    return key == KeyCode::KEY_W || key == KeyCode::KEY_SPACE || key == KeyCode::KEY_UP_ARROW;
}
} // namespace

NewPlayLevelLayer* NewPlayLevelLayer::create() {
    return createWithInit<NewPlayLevelLayer>();
}

void NewPlayLevelLayer::resetSharedCounters() {
    gTileFrameCounter = 0;
}

NewPlayLevelLayer::~NewPlayLevelLayer() {
    getEventDispatcher().removeHeldEventListeners({touchListener, keyboardListener});
    GameManager::shared()->unsetNewPlayLevelLayer(this);
    for (Texture* t : playPictures)
        t->release();
}

bool NewPlayLevelLayer::init() {
    if (!Layer::init()) return false;
    GameManager* gm = GameManager::shared();
    winSize = Director::getInstance()->getWinSize();
    gm->setNewPlayLevelLayer(this);

    // The field fills the screen's width.
    setContentSize(Size(blockformat::kBlockWidth, winSize.height));
    setScale(winSize.width / blockformat::kBlockWidth);
    setAnchorPoint(Vec2::ZERO);
    deathLineY = kDeathLine;
    nextTileY = int(-winSize.height);
    cameraTargetY = cameraY = 0;
    isEnd = isPause = false;

    const std::string name = gm->getCurrentLevelName();
    const std::string& levelFile = gm->getPlayLevelDictFile();
    // Shared with the game state's reading of the same file: parsed once while it is unchanged.
    const std::shared_ptr<const ValueMap> levelDict =
        FileUtils::getInstance()->getSharedValueMapFromFile(levelFile);
    const ValueVector* elements = blockformat::findBlockElements(*levelDict, name);
    if (!elements) {
        logf(LogLevel::Warning, "NewPlayLevelLayer: no block named \"%s\" in %s; the level is empty",
             name.c_str(), levelFile.c_str());
    }
    block = BlockNode::create();
    block->setPosition(Vec2::ZERO);
    block->initWithArray(elements, false, name);
    hero = block->getHero();
    if (hero) hero->setTaleMaker([this](const Vec2& at) { return addTale(at); });
    addChild(block, 10);
    for (Node* child : block->getChildren()) {
        auto* element = dynamic_cast<BaseElementNode*>(child);
        if (!element || element == hero || !element->getSleepsFarFromView()) continue;
        const Rect box = element->getBoundingBox();
        sleepers.push_back({element, box.getMinY(), box.getMaxY(), true});
    }
    isTouched = false;
    addGhost();

    backgroundNode = Node::create();
    addChild(backgroundNode, 2);
    // The world cannot change during a level, so its tile is looked up once.
    tileFile = gm->getFilenameForTheme("tile.png");
    TextureCache* pictures = TextureCache::getInstance();
    // Held, not only loaded: the picture cache lets unused ones go, and these are first
    // drawn in the middle of play, where none may be decoded.
    auto hold = [&](Texture* t) {
        if (!t) return;
        t->retain();
        playPictures.push_back(t);
    };
    for (const char* file : kPicturesShownInPlay)
        hold(pictures->addImageShownSoon(file));
    for (const char* file : kThemedPicturesShownInPlay)
        hold(pictures->addImageShownSoon(gm->getFilenameForTheme(file)));
    for (const char* file : kPicturesOfThePause)
        hold(pictures->addImage(file));

    scheduleUpdate();
    touchListener = EventListenerTouchAllAtOnce::create();
    touchListener->retain();
    touchListener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    touchListener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    touchListener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) {
        onTouchesCancelled(t, e);
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);
    keyboardListener = EventListenerKeyboard::create();
    keyboardListener->retain();
    keyboardListener->onKeyPressed = [this](KeyCode k, Event* e) { onKeyPressed(k, e); };
    keyboardListener->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    getEventDispatcher().addEventListenerWithFixedPriority(keyboardListener, -1);
    return true;
}

void NewPlayLevelLayer::onTouchesBegan(const std::vector<Touch*>&, Event* event) {
    onKeyPressed(KeyCode::KEY_W, event);
}

void NewPlayLevelLayer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}

void NewPlayLevelLayer::onTouchesEnded(const std::vector<Touch*>&, Event*) {
    if (isTouched) recorder.release();
    isTouched = false;
    tellPractice(PracticeRun::Input::Release);
}

void NewPlayLevelLayer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {
    if (isTouched) recorder.release();
    isTouched = false;
    tellPractice(PracticeRun::Input::Release);
}

void NewPlayLevelLayer::onKeyPressed(KeyCode key, Event*) {
    if (key == KeyCode::KEY_G) toggleGhost();
    if (!isTapKey(key)) return;
    // The keyboard listener has a fixed priority, so it hears keys even while the layer is
    // paused; a paused or finished level takes no jumps.
    if (isPause || isEnd) return;
    tellPractice(PracticeRun::Input::Press);
    isTouched = true;
    recorder.press();
    if (hero) {
        hero->resetIsJumpAfterCallJumpFunc();
        hero->jump(HeroNode::kJumpImpulse);
    }
}

void NewPlayLevelLayer::onKeyReleased(KeyCode key, Event*) {
    if (!isTapKey(key)) return;
    if (isTouched) recorder.release();
    isTouched = false;
    tellPractice(PracticeRun::Input::Release);
}

void NewPlayLevelLayer::addGhost() {
    if (!block || !hero) return;
    auto best = bestrun::load(bestrun::keyFor(GameManager::shared()->getCurrentLevelName()));
    if (!best) return;
    ghost = GhostNode::create(std::move(*best));
    if (!ghost) return;
    ghost->setVisible(ghostsetting::shown());
    // Above the floors, pads and diamonds, under the hero (which draws at 12).
    block->addChild(ghost, 11);
}

void NewPlayLevelLayer::toggleGhost() {
    ghostsetting::setShown(!ghostsetting::shown());
    if (ghost) ghost->setVisible(ghostsetting::shown());
}

bestrun::Times NewPlayLevelLayer::finishRun(int diamonds) {
    recorder.stop();
    GameManager* gm = GameManager::shared();
    return bestrun::keep(
        recorder.toRun(bestrun::keyFor(gm->getCurrentLevelName()), diamonds, gm->getSkinName()));
}

void NewPlayLevelLayer::update(float) {
    // Both count steps of play only, so the ghost is where the best run's hero was this step.
    if (ghost) ghost->showFrame(stepsPlayed);
    recorder.frame(hero);
    ++stepsPlayed;
    if (hero) {
        if (isTouched) hero->jump(HeroNode::kJumpImpulse);
        if (hero->getPositionY() < float(deathLineY)) hero->dead(kDeathFall);
        followCamera();
    }
    wakeElementsNearView();
    if (++gTileFrameCounter % kTileEveryFrames == 0) {
        tryAddTexture();
        gTileFrameCounter = 0;
    }
    if (PracticeRun* practice = PracticeRun::current()) practice->frameDone(hero);
}

void NewPlayLevelLayer::wakeElementsNearView() {
    // The view is cut into bands of one screen; only when it enters another band are the
    // elements looked at again, so a frame costs nothing for elements far away. An element
    // within a screen of the view (above or below) runs its update; the others wait.
    if (sleepers.empty()) return;
    const float scale = getScale();
    const float screen = winSize.height / scale;
    const float viewBottom = -getPositionY() / scale;
    const int band = int(std::floor(viewBottom / screen));
    if (band == sleepBand) return;
    sleepBand = band;
    const float from = float(band - 1) * screen, to = float(band + 3) * screen;
    for (Sleeper& s : sleepers) {
        const bool awake = s.top >= from && s.bottom <= to;
        if (awake == s.awake) continue;
        s.awake = awake;
        if (awake) {
            s.element->scheduleUpdate();
        } else {
            s.element->unscheduleUpdate();
        }
        // The pictures inside an element (a blinking spike, a finish flag) only show; the
        // element's own actions may be its behaviour and keep running.
        setPicturesRunning(s.element, awake);
    }
}

void NewPlayLevelLayer::setPicturesRunning(Node* element, bool running) {
    for (Node* child : element->getChildren()) {
        if (running) {
            recurseResume(child);
        } else {
            recursePause(child);
        }
    }
}

void NewPlayLevelLayer::followCamera() {
    if (!hero) return;
    const double scale = getScale();
    cameraTargetY = float(double(winSize.height) * 0.5 - double(hero->getPositionY()) * scale);
    if (cameraY != 0) {
        cameraY = cameraY + (cameraTargetY - cameraY) * kCameraLag;
    } else {
        cameraY = cameraTargetY;
    }
    setPositionY(std::min(cameraY, float(-deathLineY * scale)));
}

void NewPlayLevelLayer::tryAddTexture() {
    const float scale = getScale();
    while ((winSize.height - getPositionY()) / scale > float(nextTileY)) {
        Sprite* tile = Sprite::create(tileFile);
        if (!tile || tile->getContentSize().height < 1) {
            // Without the picture the loop would never reach the top; give up for this level.
            nextTileY = std::numeric_limits<int>::max();
            return;
        }
        tile->setAnchorPoint(Vec2::ZERO);
        tile->setPosition(Vec2(0, float(nextTileY)));
        tile->setOpacity(uint8_t(GameManager::shared()->getOpacityBkg()));
        backgroundNode->addChild(tile, 2);
        nextTileY += int(tile->getContentSize().height);
    }
}

MotionStreak* NewPlayLevelLayer::addTale(const Vec2&) {
    Texture* texture = TextureCache::getInstance()->addImage("tale.png");
    const float width = texture ? texture->getContentSize().width : 16.0f;
    MotionStreak* streak = MotionStreak::create(0.3f, 1, width * 0.7f, Color3B::WHITE, "tale.png");
    if (streak) addChild(streak, 9);
    return streak;
}

void NewPlayLevelLayer::pauseGame() {
    tellPractice(PracticeRun::Input::Pause);
    if (hero) {
        hero->unscheduleUpdate();
        if (Scene* scene = getScene()) {
            if (PhysicsWorld* world = scene->getPhysicsWorld()) world->setSpeed(0);
        }
        recursePause(this);
    }
    isPause = true;
}

void NewPlayLevelLayer::resumeGame() {
    // Asked in the middle of a frame (the pause screen's slide ending), the level starts again
    // once the frame is over: otherwise the actions the frame has already stepped would wait a
    // frame more than the rest, and a level played again from its inputs could not match it.
    retain();
    Director::getInstance()->runAfterFrame([this] {
        resumeNow();
        release();
    });
}

void NewPlayLevelLayer::resumeNow() {
    tellPractice(PracticeRun::Input::Resume);
    if (hero) {
        hero->scheduleUpdate();
        if (Scene* scene = getScene()) {
            if (PhysicsWorld* world = scene->getPhysicsWorld()) world->setSpeed(1);
        }
        recurseResume(this);
        for (const Sleeper& s : sleepers)
            if (!s.awake) setPicturesRunning(s.element, false);
    }
    isPause = false;
}

void NewPlayLevelLayer::recursePause(Node* node) {
    if (!node) return;
    node->pause();
    for (Node* child : node->getChildren())
        recursePause(child);
}

void NewPlayLevelLayer::recurseResume(Node* node) {
    if (!node) return;
    node->resume();
    for (Node* child : node->getChildren())
        recurseResume(child);
}
