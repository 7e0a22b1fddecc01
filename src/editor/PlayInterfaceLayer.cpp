/*
 * Runs a test play in a scene of its own: a gradient behind, the level layer with the hero, and a
 * score label and pause button in front. createScene sets up the physics and ties it to the level
 * layer; init prepares the shared GameManager state before that layer is built. Keys and the
 * button pause, restart or leave, and the score and button slide out of the window during a pause.
 * The background rests until changeColorBkg picks new target colours, which update then approaches
 * a little each frame.
 */
#include "editor/PlayInterfaceLayer.h"

#include "editor/EditorInterfaceLayer.h"
#include "editor/PlayLevelLayer.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "engine/render/TransitionFade.h"
#include "game/BlockFormat.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "play/NewPlayInterfaceLayer.h"
#include "screens/CustomMenuItemImage.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kSlide = 0.3f;
constexpr const char* kTestSkins[] = {"skin1", "skin2", "skin3"};

// Moves one unit at a time, and only while strictly below or above the target, so the uint8_t
// cannot wrap past 0 or 255. From 10 to 12 takes two calls, after which the value stays.
uint8_t stepTowards(uint8_t value, uint8_t target) {
    return value < target ? uint8_t(value + 1) : value > target ? uint8_t(value - 1) : value;
}

} // namespace

Scene* PlayInterfaceLayer::createScene(bool fromEditor) {
    // Its own physics world, as the play scene has: the stacked blocks are played for real.
    Scene* scene = Scene::createWithPhysics();
    if (PhysicsWorld* world = scene->getPhysicsWorld()) {
        world->setGravity(Vec2(0, NewPlayInterfaceLayer::kGravity));
        world->setSubsteps(NewPlayInterfaceLayer::kSubsteps);
    }
    if (PlayInterfaceLayer* layer = create()) {
        // For a play begun from the editor, the score and pause button stay where addLabels puts
        // them, outside the window.
        if (!fromEditor) layer->showScore();
        scene->addChild(layer);
        if (PhysicsWorld* world = scene->getPhysicsWorld(); world && layer->getPlayLevelLayer())
            world->setFrameNode(layer->getPlayLevelLayer());
    }
    return scene;
}

PlayInterfaceLayer* PlayInterfaceLayer::create() {
    return createWithInit<PlayInterfaceLayer>();
}

PlayInterfaceLayer::~PlayInterfaceLayer() {
    // keys is null when init gave up early. The listener's callback holds a bare pointer to this
    // layer, so it has to leave the dispatcher before the layer is gone.
    if (keys) {
        getEventDispatcher().removeEventListener(keys);
        keys->release();
    }
    GameManager* gm = GameManager::shared();
    gm->unsetPlayInterfaceLayer(this);
    if (!skinBefore.empty() && gm->getSkinName() != skinBefore) gm->setSkin(skinBefore);
}

bool PlayInterfaceLayer::init() {
    if (!Layer::init()) return false;
    GameManager* gm = GameManager::shared();
    winSize = Director::getInstance()->getWinSize();
    gm->setPlayInterfaceLayer(this);
    // Emptied before the level layer is created; clearing any later would also drop whatever that
    // layer had put in the lists.
    if (ElementArray* elements = gm->getElements()) elements->get().clear();
    gm->delTestElements();
    // A test play shows one of the first skins; the player's own comes back afterwards.
    skinBefore = gm->getSkinName();
    gm->setSkin(kTestSkins[engine::random() % std::size(kTestSkins)]);
    // Read after setSkin, so the gradient takes the test skin's colours. Current and target start
    // equal, which leaves update nothing to do until changeColorBkg is called.
    colorUp = targetUp = GameManager::getSkinColorUp();
    colorDown = targetDown = GameManager::getSkinColorDown();
    gradient = LayerGradient::create(colorUp, colorDown);
    gradient->setContentSize(getContentSize());
    addChild(gradient);
    Layer* holder = Layer::create();
    addChild(holder);
    playLevelLayer = PlayLevelLayer::create();
    holder->addChild(playLevelLayer);
    addLabels();
    scheduleUpdate();

    keys = EventListenerKeyboard::create();
    keys->retain();
    keys->onKeyReleased = [this](KeyCode k, Event*) { onKeyReleased(k); };
    getEventDispatcher().addEventListenerWithFixedPriority(keys, -1);
    return true;
}

void PlayInterfaceLayer::onKeyReleased(KeyCode key) {
    Director* director = Director::getInstance();
    if (key == KeyCode::KEY_ESCAPE) {
        director->replaceScene(TransitionFade::create(kSlide, EditorInterfaceLayer::createScene()));
        return;
    }
    HeroNode* hero = playLevelLayer ? playLevelLayer->getHero() : nullptr;
    // A missing hero counts as a finished attempt. R restarts at any time, while W and Space do so
    // only once the attempt is over.
    const bool over = !hero || hero->getIsDead();
    if (key == KeyCode::KEY_R || (over && (key == KeyCode::KEY_W || key == KeyCode::KEY_SPACE))) {
        // Whether the score was showing is read from the label's place: hidden it stands at x =
        // -150, which passes true and keeps it hidden in the new scene; beside the wall x is
        // positive, which passes false and slides it in.
        director->replaceScene(TransitionFade::create(kSlide, createScene(scoreLabel->getPositionX() < 0)));
    } else if (key == KeyCode::KEY_P) {
        clickPause(nullptr);
    }
}

void PlayInterfaceLayer::addLabels() {
    scoreLabel = GameManager::shared()->getLabelTTF("0", "res/fonts/impact.ttf", 50);
    scoreLabel->setAnchorPoint(Vec2(0, 1));
    scoreLabel->setPosition(Vec2(-150, winSize.height - 15));
    addChild(scoreLabel, 5);
    CustomMenuItemImage* pause =
        CustomMenuItemImage::create("menus/btn_pause.png", [this](Ref* s) { clickPause(s); });
    pauseButton = pause;
    if (pause) {
        // The inset runs from the window's edge to the button's centre. A picture 60 wide gives 30
        // + 8 = 38; one 40 wide would give 28 and is held at 30. Only the height uses it here, as
        // x starts half a width beyond the right edge.
        const float inset = std::max(30.0f, pause->getContentSize().width / 2 + 8);
        pause->setPosition(Vec2(winSize.width + pause->getContentSize().width / 2, winSize.height - inset));
        Menu* menu = Menu::create(static_cast<MenuItem*>(pause));
        menu->setPosition(Vec2::ZERO);
        addChild(menu, 5);
    }
}

void PlayInterfaceLayer::showScore() {
    // pauseButton is null when its picture could not be made. Nothing slides then, yet the P key
    // still pauses and resumes.
    if (!scoreLabel || !pauseButton) return;
    // Beside the left wall, not over it.
    scoreLabel->runAction(MoveTo::create(kSlide, Vec2(blockformat::kWallWidth + 12, winSize.height - 15)));
    // Fully on screen however large the button's picture is.
    const float inset = std::max(30.0f, pauseButton->getContentSize().width / 2 + 8);
    pauseButton->runAction(MoveTo::create(kSlide, Vec2(winSize.width - inset, winSize.height - inset)));
}

void PlayInterfaceLayer::hideScore() {
    if (!scoreLabel || !pauseButton) return;
    scoreLabel->runAction(MoveTo::create(kSlide, Vec2(-150, winSize.height - 15)));
    const float inset = std::max(30.0f, pauseButton->getContentSize().width / 2 + 8);
    pauseButton->runAction(MoveTo::create(
        kSlide, Vec2(winSize.width + pauseButton->getContentSize().width / 2, winSize.height - inset)));
}

void PlayInterfaceLayer::clickPause(Ref*) {
    // The sender is ignored, which is why the P key can pass null.
    if (!playLevelLayer) return;
    // The same button (or P) carries on: a pause with no way out would end the test play.
    if (playLevelLayer->getIsPaused()) {
        playLevelLayer->resumeGame();
        showScore();
    } else {
        playLevelLayer->pauseGame();
        hideScore();
    }
}

int PlayInterfaceLayer::randColor(int channel, int change) {
    return std::clamp(channel + change, 0, 255);
}

void PlayInterfaceLayer::changeColorBkg() {
    auto drift = [](const Color4B& c) {
        // A remainder of 0 to 40 less 20 gives a change of -20 to 20, and randColor holds the
        // result in range: 250 + 20 becomes 255.
        auto ch = [](uint8_t v) { return uint8_t(randColor(v, int(engine::random() % 41) - 20)); };
        // Drawn in separate statements because C++ leaves the order of evaluating function
        // arguments open; this way red, green and blue take their random numbers in a fixed order.
        const uint8_t red = ch(c.r);
        const uint8_t green = ch(c.g);
        const uint8_t blue = ch(c.b);
        return Color4B(red, green, blue, 255);
    };
    // The drift starts from the colour now shown, not from the previous target, so a call in
    // mid-change causes no jump. No channel moves by more than 20, so update arrives within 20
    // frames.
    targetUp = drift(colorUp);
    targetDown = drift(colorDown);
}

void PlayInterfaceLayer::update(float) {
    bool changed = false;
    for (auto [value, target] : {std::pair{&colorUp, &targetUp}, std::pair{&colorDown, &targetDown}}) {
        const Color4B was = *value;
        value->r = stepTowards(value->r, target->r);
        value->g = stepTowards(value->g, target->g);
        value->b = stepTowards(value->b, target->b);
        changed = changed || was != *value;
    }
    if (changed) gradient->setColors(colorUp, colorDown);
}
