/*
 * Assembles the play scene and moves it between waiting, playing, paused and ended. The scene gets
 * its physics settings first, then the layer builds background, level and HUD, and under a fade
 * the level is held until the transition ends. The pauseLayer pointer doubles as the sign that a
 * pause screen is open: it blocks a second pause and keeps the end of a fade from starting the
 * level. Both endings mark the level as ended before showing a result, and practice runs take
 * their own branch in each.
 */
#include "play/NewPlayInterfaceLayer.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "game/PlayOptions.h"
#include "game/RunOutcome.h"
#include "play/HeroNode.h"
#include "play/NewPlayLevelLayer.h"
#include "play/PracticeHud.h"
#include "play/PracticeRun.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/LevelCompleteLayer.h"
#include "screens/NewGameOverLayer.h"
#include "screens/PauseLayer.h"
#include "screens/PopupParts.h"
#include "screens/PracticeCompleteLayer.h"

#include <string>

using namespace engine;

namespace {
// Lets incStars find the shadow among the label's children.
constexpr int kDiamondsShadowTag = 1;
// Frame at which the running attempt started, for the outcome line of unattended runs.
uint64_t gAttemptStartFrame = 0;

std::string framesSinceStart() {
    // The start is noted in init, so the frames of a fade-in are included: begun at frame 500 and
    // asked at 740, this gives "240".
    return std::to_string(Director::getInstance()->getTotalFrames() - gAttemptStartFrame);
}
} // namespace

Scene* NewPlayInterfaceLayer::createScene() {
    Scene* scene = Scene::createWithPhysics();
    if (PhysicsWorld* world = scene->getPhysicsWorld()) {
        world->setGravity(Vec2(0, kGravity));
        world->setSubsteps(kSubsteps);
    }
    // If the layer cannot be made, the scene is still returned, with its physics world but nothing
    // to play.
    if (NewPlayInterfaceLayer* layer = NewPlayInterfaceLayer::create()) {
        scene->addChild(layer);
        // Bodies live in the level's own coordinates, so the moving camera does not move them.
        if (PhysicsWorld* world = scene->getPhysicsWorld(); world && layer->getPlayLayer()) {
            world->setFrameNode(layer->getPlayLayer());
        }
    }
    return scene;
}

NewPlayInterfaceLayer* NewPlayInterfaceLayer::create() {
    return createWithInit<NewPlayInterfaceLayer>();
}

NewPlayInterfaceLayer::~NewPlayInterfaceLayer() {
    // The listener has a fixed priority and its callbacks capture this layer, so it must be
    // unregistered before the layer is gone. The release matches the retain in init; the pointer
    // is null when init stopped early.
    if (keyboardListener) {
        getEventDispatcher().removeEventListener(keyboardListener);
        keyboardListener->release();
    }
    GameManager::shared()->unsetNewPlayInterfaceLayer(this);
}

bool NewPlayInterfaceLayer::init() {
    if (!Layer::init()) return false;
    GameManager* gm = GameManager::shared();
    winSize = Director::getInstance()->getWinSize();
    gm->setNewPlayInterfaceLayer(this);
    gAttemptStartFrame = Director::getInstance()->getTotalFrames();
    // Before the level is built: a practice attempt keeps the draws its building makes.
    const bool practice = playoptions::practice();
    PracticeRun::sceneStarting(practice);
    // Counted now, written with the next save (the result screens write it), so a level
    // being built costs no file write.
    if (!practice) gm->addAttemptForLevel(gm->getCurrentLevelName(), false);

    // Leftovers of the developers' editor must not leak into play.
    if (ElementArray* elements = gm->getElements()) elements->get().clear();
    gm->delTestElements();
    pauseItem = nullptr;
    pauseLayer = nullptr;
    diamondsLabel = nullptr;
    diamondsCount = 0;
    started = false;

    if (Sprite* bg = Sprite::create(gm->getFilenameForTheme("bg.png"))) {
        const Size s = bg->getContentSize();
        // Each axis has its own factor, so the picture fills the window whatever its shape: 800 x
        // 600 in a 1600 x 900 window is scaled by 2 and 1.5. The size test prevents a division by
        // zero.
        if (s.width > 0 && s.height > 0) bg->setScale(winSize.width / s.width, winSize.height / s.height);
        bg->setPosition(Vec2(winSize.width / 2, winSize.height / 2));
        addChild(bg);
    }
    Layer* container = Layer::create();
    addChild(container);
    playLayer = NewPlayLevelLayer::create();
    if (playLayer) container->addChild(playLayer);

    hudNode = Node::create();
    // Must exist before addPause and addDiamondsCount, which hang their parts on it. Order 1000
    // keeps it above the level, and one shared parent lets slideHud move everything together.
    addChild(hudNode, 1000);
    addPause();
    addDiamondsCount();
    if (PracticeRun::current()) {
        practiceHud = PracticeHud::create(playLayer);
        if (practiceHud) hudNode->addChild(practiceHud, 100);
    }

    keyboardListener = EventListenerKeyboard::create();
    keyboardListener->retain();
    keyboardListener->onKeyPressed = [this](KeyCode k, Event* e) { onKeyPressed(k, e); };
    keyboardListener->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    // With a fixed priority the keys arrive even while nodes are paused, so the back key can also
    // close the pause screen.
    getEventDispatcher().addEventListenerWithFixedPriority(keyboardListener, -1);
    return true;
}

void NewPlayInterfaceLayer::addPause() {
    pauseItem =
        CustomMenuItemImage::create("menus/btn_pause.png", [this](Ref* sender) { clickPause(sender); });
    // Without the button the level can still be paused with the back key.
    if (!pauseItem) return;
    pauseItem->setPosition(Vec2(80, winSize.height - 50));
    pauseItem->setColor(GameManager::shared()->getColorTheme1());
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->addChild(pauseItem);
    hudNode->addChild(menu, 100);
}

void NewPlayInterfaceLayer::addDiamondsCount() {
    // Beside the pause button: what this attempt has collected so far.
    const float y = winSize.height - 50;
    if (Sprite* icon = Sprite::create("diamond/finish_menu_cristall_small.png")) {
        icon->setPosition(Vec2(150, y));
        hudNode->addChild(icon, 100);
    }
    diamondsLabel = GameManager::shared()->getLabelTTF("0", popup::kFont, 40);
    if (diamondsLabel) {
        // Anchored at its left edge, the number grows away from the icon when it gains a digit.
        diamondsLabel->setAnchorPoint(Vec2(0, 0.5f));
        diamondsLabel->setPosition(Vec2(178, y));
        hudNode->addChild(diamondsLabel, 100);
        // White over a soft shadow reads on every world's sky, light or dark.
        if (Label* shadow = GameManager::shared()->getLabelTTF("0", popup::kFont, 40)) {
            // A child is placed from its parent's lower left corner, so with this anchor the
            // shadow stays 2 units right and 2 down however wide the number gets.
            shadow->setAnchorPoint(Vec2::ZERO);
            shadow->setPosition(Vec2(2, -2));
            shadow->setColor(Color3B::BLACK);
            shadow->setOpacity(110);
            diamondsLabel->addChild(shadow, -1, kDiamondsShadowTag);
        }
    }
}

void NewPlayInterfaceLayer::incStars() {
    // Counted even without a label, because showLevelComplete uses this number and not the text.
    ++diamondsCount;
    if (!diamondsLabel) return;
    diamondsLabel->setString(std::to_string(diamondsCount));
    if (auto* shadow = dynamic_cast<Label*>(diamondsLabel->getChildByTag(kDiamondsShadowTag)))
        shadow->setString(std::to_string(diamondsCount));
}

void NewPlayInterfaceLayer::onEnter() {
    Layer::onEnter();
    // Nothing after init sets started back to false, so a layer entered again is not held a second
    // time.
    if (started || !playLayer) return;
    // During a fade the running scene is the transition itself, which tells the two kinds of start
    // apart.
    if (!dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene())) {
        // No fade to wait for (a level started directly): play from the first frame.
        started = true;
        return;
    }
    // The first picture the fade reveals is the level as it will start.
    if (PracticeRun* practice = PracticeRun::current()) practice->enteredUnderFade();
    // The order matters: the first followCamera call jumps straight to the hero because cameraY is
    // still 0, and tryAddTexture then fills the view at that position. Pausing comes last and
    // freezes the finished picture.
    playLayer->followCamera();
    playLayer->tryAddTexture();
    playLayer->pauseGame();
}

void NewPlayInterfaceLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // A level started directly was never put on hold, so it has nothing to resume.
    if (started) return;
    started = true;
    // A pause screen opened during the fade (the window lost focus) keeps the level waiting.
    if (playLayer && !pauseLayer) playLayer->resumeGame();
}

void NewPlayInterfaceLayer::pauseForFocusLoss() {
    if (pauseLayer) {
        pauseLayer->stayOpen();
        return;
    }
    // clickPause refuses once the level has ended, so losing focus does not put a pause screen
    // over a result.
    clickPause(nullptr);
}

void NewPlayInterfaceLayer::slideHud(bool out) {
    // A slide may still be running; MoveTo starts from the current position, so the HUD turns
    // round from wherever it has got to.
    hudNode->stopAllActions();
    // Half a window up is enough to hide the top row: in a window 720 high the pause button goes
    // from 670 to 1030.
    hudNode->runAction(MoveTo::create(kHudSlide, out ? Vec2(0, winSize.height * 0.5f) : Vec2::ZERO));
}

void NewPlayInterfaceLayer::clickPause(Ref*) {
    if (!playLayer || playLayer->getIsEnd() || pauseLayer) return;
    // This stops the level layer and its children only, so the pause screen and the sliding HUD,
    // which belong to this layer, keep moving.
    playLayer->pauseGame();
    pauseLayer = PauseLayer::create();
    if (pauseLayer) addChild(pauseLayer, 1000);
    slideHud(true);
}

void NewPlayInterfaceLayer::unpause() {
    if (!playLayer) return;
    // The pause screen removes itself once it has slid away.
    pauseLayer = nullptr;
    // The restart is handed to runAfterFrame, so the level can still report itself paused when
    // this returns.
    playLayer->resumeGame();
    slideHud(false);
}

void NewPlayInterfaceLayer::showGameOver() {
    if (PracticeRun* practice = PracticeRun::current()) {
        // No game over in practice: the level comes back at the last checkpoint.
        if (playLayer) playLayer->setIsEnd(true);
        practice->heroDied(this);
        if (practiceHud) practiceHud->showDeaths(practice->getDeaths());
        return;
    }
    // From here on taps make no jumps and clickPause does nothing.
    if (playLayer) playLayer->setIsEnd(true);
    slideHud(true);
    HeroNode* hero = playLayer ? playLayer->getHero() : nullptr;
    const int kind = hero ? hero->getDeathKind() : 0;
    reportRunOutcome("result: dead kind: " + std::to_string(kind) + " frames: " + framesSinceStart());
    if (NewGameOverLayer* popup = NewGameOverLayer::create()) addChild(popup);
}

void NewPlayInterfaceLayer::showLevelComplete() {
    if (playLayer) playLayer->setIsEnd(true);
    slideHud(true);
    if (PracticeRun* practice = PracticeRun::current()) {
        // gAttemptStartFrame is set anew with each layer that is built, so practice measures from
        // the start frame its run keeps.
        const uint64_t frames = Director::getInstance()->getTotalFrames() - practice->getStartFrame();
        reportRunOutcome("result: finish practice deaths: " + std::to_string(practice->getDeaths()) +
                         " frames: " + std::to_string(frames));
        if (PracticeCompleteLayer* popup = PracticeCompleteLayer::create(practice->getDeaths()))
            addChild(popup, 1000);
        // Leaving here keeps a practice attempt away from finishRun, so it is not offered as a
        // best run.
        return;
    }
    reportRunOutcome("result: finish diamonds: " + std::to_string(diamondsCount) +
                     " frames: " + framesSinceStart());
    // Done before the popup is made, so the attempt is handed over even if the popup cannot be
    // created.
    const bestrun::Times times = playLayer ? playLayer->finishRun(diamondsCount) : bestrun::Times{};
    if (LevelCompleteLayer* popup = LevelCompleteLayer::create()) {
        addChild(popup, 1000);
        popup->showStars(diamondsCount);
        if (playLayer) popup->showTimes(times);
    }
}

void NewPlayInterfaceLayer::onKeyPressed(KeyCode key, Event*) {
    if (key == KeyCode::KEY_C && practiceHud) practiceHud->clickCheckpoint();
}

void NewPlayInterfaceLayer::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::KEY_BACK || !playLayer) return;
    if (playLayer->getIsEnd()) return;
    // While a fade holds the level it is paused without a pause screen, so neither branch applies
    // and the key does nothing.
    if (!playLayer->getIsPause()) {
        clickPause(nullptr);
    } else if (pauseLayer) {
        pauseLayer->clickPlay(nullptr);
    }
}
