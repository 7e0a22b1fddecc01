/*
 * Shows the splash picture for a fixed time, then fades to the world selection. init() does the
 * whole setup and queues the timer itself, so putting the layer in a running scene is enough to
 * start the sequence; play() ends it.
 */
#include "app/LogoLayer.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TransitionFade.h"
#include "menus/NewSelectWorldLayer.h"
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
            // The larger ratio makes the picture cover the window both ways, with the excess cut
            // off: 1024x768 in a 960x640 window scales by 0.9375 to 960x720. The size check above
            // keeps a zero out of the division.
            splash->setScale(std::max(winSize.width / s.width, winSize.height / s.height));
        }
        splash->setPosition(Vec2(winSize.width / 2, winSize.height / 2));
        addChild(splash);
    } else {
        log(LogLevel::Warning, "LogoLayer: res/splash_nbo.png is missing; showing a blank splash");
    }

    // Queued with or without a picture, so a missing file cannot stop the game from reaching the
    // menu.
    runAction(Sequence::create(DelayTime::create(kSplashSeconds), CallFunc::create([this] { play(); })));
    return true;
}

void LogoLayer::play() {
    LeaderboardManager::shared()->signIn();
    Director::getInstance()->replaceScene(
        TransitionFade::create(0.3f, NewSelectWorldLayer::createScene(false)));
}
