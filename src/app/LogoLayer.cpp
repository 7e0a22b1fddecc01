#include "app/LogoLayer.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TransitionFade.h"
#include "game/BlockFormat.h"
#include "game/GameManager.h"
#include "play/NewPlayInterfaceLayer.h"
#include "services/LeaderboardManager.h"
#include "services/OtherManager.h"
#include "services/StatisticManager.h"

#include <algorithm>

using namespace engine;

Scene* LogoLayer::createScene() {
    Scene* scene = Scene::create();
    if (LogoLayer* layer = LogoLayer::create()) scene->addChild(layer);
    return scene;
}

LogoLayer* LogoLayer::create() {
    return createWithInit<LogoLayer>();
}

bool LogoLayer::init() {
    if (!Layer::init()) return false;
    winSize = Director::getInstance()->getWinSize();

    // Made now so that they are ready (and signed in) by the time a later screen needs them.
    StatisticManager::shared();
    OtherManager::shared();
    LeaderboardManager::shared();

    if (Sprite* splash = Sprite::create("res/splash_nbo.png")) {
        const Size s = splash->getContentSize();
        if (s.width > 0 && s.height > 0) {
            splash->setScale(std::max(winSize.width / s.width, winSize.height / s.height));
        }
        splash->setPosition(Vec2(winSize.width / 2, winSize.height / 2));
        addChild(splash);
    } else {
        log(LogLevel::Warning, "LogoLayer: res/splash_nbo.png is missing; showing a blank splash");
    }

    runAction(Sequence::create(DelayTime::create(kSplashSeconds), CallFunc::create([this] { play(); })));
    return true;
}

namespace {
// Until the selection screens exist, the splash starts the player's next level: the first
// open one that the level dictionary holds, else the very first.
void chooseStartLevel() {
    GameManager* gm = GameManager::shared();
    const PlistDict* levels = gm->getDataDict();
    for (int world = 0; world < 4; ++world) {
        for (int level = 0; level < 10; ++level) {
            const std::string name = GameManager::getLevelName(world + 1, level + 1);
            if (gm->getStatusForLevel(name) != "open") continue;
            if (!levels || !blockformat::findBlockElements(levels->get(), name)) continue;
            gm->setCurrentWorldIndex(world);
            gm->setCurrentLevelIndex(level);
            return;
        }
    }
    gm->setCurrentWorldIndex(0);
    gm->setCurrentLevelIndex(0);
}
} // namespace

void LogoLayer::play() {
    LeaderboardManager::shared()->signIn();
    // The world and level selection screens are not built yet: until they are, the splash
    // leads straight into the player's next level.
    chooseStartLevel();
    Director::getInstance()->replaceScene(TransitionFade::create(0.3f, NewPlayInterfaceLayer::createScene()));
}
