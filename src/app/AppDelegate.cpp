#include "app/AppDelegate.h"

#include "app/DeveloperStart.h"

#include "app/LogoLayer.h"
#include "app/ScreenSetup.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/View.h"
#include "engine/storage/FileUtils.h"
#include "game/GameManager.h"
#include "game/PlayOptions.h"
#include "menus/NewSelectWorldLayer.h"
#include "platform/DesktopHost.h"
#include "play/NewPlayInterfaceLayer.h"
#include "screens/SaveFailureNotice.h"
#include "services/SoundManager.h"

using namespace engine;

AppDelegate::AppDelegate() {
    // Saves and settings live in the system's data folder under this name.
    FileUtils::getInstance()->setApplicationFolder("korvo");
    log(LogLevel::Debug, "AppDelegate: application object created");
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    setSurfaceAttributes(platform::SurfaceAttributes{8, 8, 8, 8, 24, 8});
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // The host always supplies a view (the window, or a headless one of the same size), so
    // the phone's "make a window if there is none" step is the host's job here.
    View* view = director->getView();
    director->setAnimationInterval(1.0 / 60.0);

    const Size frame = view->getFrameSize();
    const ScreenSetup setup = chooseScreenSetup(frame);
    view->setDesignResolutionSize(setup.designSize.width, setup.designSize.height,
                                  ResolutionPolicy::EXACT_FIT);
    if (setup.contentScale != 1) director->setContentScaleFactor(setup.contentScale);
    FileUtils::getInstance()->addSearchPath(setup.searchPath);
    logf(LogLevel::Info, "screen %dx%d px: design %.0fx%.2f, assets from %s", int(frame.width),
         int(frame.height), double(setup.designSize.width), double(setup.designSize.height),
         setup.searchPath.c_str());

    savefailure::watch();
    const platform::HostOptions& options = platform::hostOptions();
    std::string error;
    NewSelectWorldLayer::setDeveloperItems(options.dev);
    // A tape replays the way it says (--practice or not), whatever the player's grid switch.
    if (options.practice || !options.replay.empty()) playoptions::forcePractice(options.practice);
    playoptions::forceSpeed(options.speed);
    Scene* first = developerStartScene(
        {options.scene, options.level, options.world, options.dev, options.levelFile}, error);
    if (!error.empty()) {
        logf(LogLevel::Error, "%s", error.c_str());
        return false;
    }
    director->runWithScene(first ? first : LogoLayer::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // Whatever was happening in a level waits on the pause screen for the player's return.
    if (NewPlayInterfaceLayer* play = GameManager::shared()->getNewPlayInterfaceLayer())
        play->pauseForFocusLoss();
    Director::getInstance()->stopAnimation();
    SoundManager::shared()->enterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    SoundManager::shared()->enterForeground();
}
