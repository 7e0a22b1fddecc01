// Start-up: the screen rule, the launch, going to the background and back, the splash and
// the developer's --level argument.
#include "app/AppDelegate.h"
#include "app/DeveloperStart.h"
#include "app/LogoLayer.h"
#include "app/ScreenSetup.h"
#include "engine/base/Director.h"
#include "engine/base/View.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/render/Sprite.h"
#include "engine/render/TransitionFade.h"
#include "game/GameManager.h"
#include "menus/NewSelectWorldLayer.h"
#include "play/NewPlayInterfaceLayer.h"
#include "play/NewPlayLevelLayer.h"
#include "support/Harness.h"

#include "support/ServicesTestEnv.h"

#include <cmath>
#include <memory>
#include <optional>

using engine::Director;
using Op = engine::RecordingAudioBackend::Op;

namespace {

// The design is 960 wide and its height follows the window's shape: 1441x900 gives 960 * 900 /
// 1441 = 599.58. Scale and folder depend on the width alone, and the 1441 and 1440 rows pin down
// both sides of that limit.
TEST(ScreenSetup, WidthDecidesTheFolderAndAspectTheDesignHeight) {
    struct Case {
        float w, h;
        float designH;
        float scale;
        const char* folder;
    } cases[] = {
        {2560, 1440, 540, 2, "res/ipadhd"},
        {1441, 900, 599.58f, 2, "res/ipadhd"}, // the first width above the limit
        {1440, 810, 540, 1, "res/ipad"},       // not above 1440
        {2048, 1536, 720, 2, "res/ipadhd"},
        {1136, 640, 540.85f, 1, "res/ipad"},
        {1024, 768, 720, 1, "res/ipad"},
    };
    for (const Case& c : cases) {
        const ScreenSetup s = chooseScreenSetup(engine::Size(c.w, c.h));
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        EXPECT_FLOAT_EQ(s.designSize.width, 960);
        // The table's heights are rounded to two decimals (540.845 is written 540.85), hence the
        // tolerance.
        EXPECT_NEAR(s.designSize.height, c.designH, 0.01);
        EXPECT_EQ(s.contentScale, c.scale);
        EXPECT_EQ(s.searchPath, c.folder);
    }
    // A minimised window reporting no size must still give a usable design.
    for (engine::Size odd : {engine::Size(0, 0), engine::Size(1136, 0)}) {
        // Plain arithmetic would fail in two ways here: 0x0 divides zero by zero and gives NaN,
        // while 1136x0 gives a height of 0. The check below refuses both.
        const ScreenSetup s = chooseScreenSetup(odd);
        EXPECT_TRUE(std::isfinite(s.designSize.height) && s.designSize.height > 0)
            << odd.width << "x" << odd.height;
    }
}

// The text counts worlds and levels from 1 and the result from 0, so "W04 L10" becomes world 3,
// level 9.
TEST(LevelArgument, AcceptsTheUsualSpellingsAndRefusesTheRest) {
    struct Good {
        const char* text;
        int world, level;
    } good[] = {{"W01 L03", 0, 2}, {"1-3", 0, 2},     {"w1l3", 0, 2},  {"W1L3", 0, 2},
                {"1 3", 0, 2},     {"W04 L10", 3, 9}, {"W01L02", 0, 1}};
    for (const Good& g : good) {
        auto choice = parseLevelArgument(g.text);
        ASSERT_TRUE(choice) << g.text;
        EXPECT_EQ(choice->worldIndex, g.world) << g.text;
        EXPECT_EQ(choice->levelIndex, g.level) << g.text;
    }
    // The refused texts cover missing parts, numbers outside worlds 1 to 4 and levels 1 to 10, too
    // many digits, a number too large for 64 bits, doubled or mixed separators, and stray
    // characters or spaces at either end.
    for (const char* bad : {"",
                            "W01",
                            "3",
                            "W00 L01",
                            "W01 L00",
                            "W01 L11",
                            "W06 L01",
                            "1-3-4",
                            "a-b",
                            "W01 L03x",
                            "W01_L03",
                            "W0001 L01",
                            "1-99999999999999999999",
                            "W01 L",
                            "5-1",
                            "W05 L01",
                            "-1--1",
                            "1--1",
                            "-1-1",
                            "W01-L01",
                            " 1-1",
                            "1-1 "}) {
        // The quotes make an empty text, or one with a space at its edge, visible in the failure
        // message.
        EXPECT_FALSE(parseLevelArgument(bad)) << '"' << bad << '"';
    }
}

// The generated resources, a fresh save and settings, recorded sound and a headless engine.
class AppStart : public servicestest::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        auto* fu = engine::FileUtils::getInstance();
        // FileUtils is shared by the whole process, so its paths are kept here and put back in
        // TearDown for the tests that follow.
        savedPaths = fu->getSearchPaths();
        fu->setResourceRoot(KORVO_TEST_RES_DIR);
        fu->setSearchPaths({"", "res/ipad"});
        // Has the shape of a 1136x640 window, which makes the design about 540.85 high.
        harness.emplace(engine::Size(960, 960 / (1136.f / 640.f)));
    }
    void TearDown() override {
        // The Director holds a plain pointer to `view`, which dies with the fixture, so it is
        // detached here first.
        Director::getInstance()->setView(nullptr);
        harness.reset(); // the scenes go before the managers they use
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths);
        ServicesTest::TearDown();
    }
    // The view as the host hands it over at launch: pixels, and no design resolution yet.
    engine::View& freshViewOfPixels(float w, float h) {
        Director::getInstance()->reset();
        // On a second call this destroys the earlier view, so the Director must be given the new
        // one before another frame runs.
        view = std::make_unique<engine::View>();
        view->setFrameSize(w, h);
        Director::getInstance()->setView(view.get());
        return *view;
    }

    // Optional so that it can be built after the resource paths are set and destroyed before the
    // base class tears down.
    std::optional<korvo::test::Harness> harness;
    std::unique_ptr<engine::View> view;
    std::vector<std::string> savedPaths;
};

// Runs the real launch for one window above the width limit and one below it, then reads the
// results back from the Director, the view and the search paths.
TEST_F(AppStart, LaunchSetsDesignScaleAndFolderAndShowsTheSplash) {
    struct Case {
        float w, h;
        float designH;
        float scale;
        const char* folder;
    } cases[] = {{2560, 1440, 540, 2, "res/ipadhd"}, {1136, 640, 540.85f, 1, "res/ipad"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        // Removes the res/ipad that SetUp added and the folder a previous case appended, so the
        // last path checked below can only come from this launch.
        engine::FileUtils::getInstance()->setSearchPaths({""});
        engine::View& view = freshViewOfPixels(c.w, c.h);
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        Director* d = Director::getInstance();
        EXPECT_FLOAT_EQ(d->getWinSize().width, 960);
        EXPECT_NEAR(d->getWinSize().height, c.designH, 0.01);
        // The view scales design units to window pixels: 2560 / 960 is about 2.67.
        EXPECT_NEAR(view.getScaleX(), c.w / 960, 1e-4);
        EXPECT_EQ(d->getContentScaleFactor(), c.scale);
        EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
        const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
        EXPECT_EQ(paths.back(), c.folder) << "the folder is appended after the root";
        d->stepFrame();
        ASSERT_NE(d->getRunningScene(), nullptr);
        bool splash = false;
        // The layer sits inside a plain scene, so it is found by its type among the scene's
        // children.
        for (engine::Node* child : d->getRunningScene()->getChildren())
            splash = splash || dynamic_cast<LogoLayer*>(child) != nullptr;
        EXPECT_TRUE(splash) << "the first scene is the splash";
        d->reset();
    }
}

// Drives the two application callbacks around a running level and checks the loop, the pause
// screen and the sound after each.
TEST_F(AppStart, BackgroundStopsTheLoopPausesALevelAndLowersTheMusicUntilTheFocusIsBack) {
    AppDelegate app;
    SoundManager::shared(); // first use starts the menu theme
    ASSERT_TRUE(audio->isMusicPlaying());
    std::string error;
    DeveloperStart start;
    start.scene = "play";
    start.level = "1-1";
    harness->run(developerStartScene(start, error));
    ASSERT_TRUE(error.empty()) << error;
    harness->step(10);
    NewPlayInterfaceLayer* play = GameManager::shared()->getNewPlayInterfaceLayer();
    ASSERT_NE(play, nullptr);
    // No pause screen may be up yet, or finding one later would not show that going to the
    // background opened it.
    ASSERT_EQ(play->getPauseLayer(), nullptr);
    Director* d = Director::getInstance();
    ASSERT_TRUE(d->isAnimating());
    // Drops the calls made while the level started, so the count of one below covers the
    // background change alone.
    audio->clearCalls();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(d->isAnimating());
    EXPECT_NE(play->getPauseLayer(), nullptr) << "the level waits on the pause screen";
    EXPECT_TRUE(audio->isMusicPlaying()) << "the music plays on while away";
    EXPECT_FLOAT_EQ(audio->musicVolume(), SoundManager::kBackgroundMusicVolume);
    EXPECT_EQ(audio->callsOf(Op::PauseEffects).size(), 1u);

    // Cleared again so that the resume is counted separately from the pause.
    audio->clearCalls();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(d->isAnimating());
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1) << "and is as loud as before when back";
    EXPECT_EQ(audio->callsOf(Op::ResumeEffects).size(), 1u);
    // Half a second of frames at 60 a second gives an automatic resume the time to show itself.
    harness->step(30);
    EXPECT_NE(play->getPauseLayer(), nullptr) << "only the player's own press ends the pause";
    EXPECT_TRUE(play->getPlayLayer()->getIsPause());
}

// Follows the splash by frame count: the picture's placement, the last frame before the change,
// the fade, and the scene that the fade leads to.
TEST_F(AppStart, SplashCoversTheScreenForTwoSecondsThenFadesIntoTheNextScene) {
    harness->run(LogoLayer::createScene());
    Director* d = Director::getInstance();
    engine::Scene* logoScene = d->getRunningScene();
    ASSERT_NE(logoScene, nullptr);
    ASSERT_EQ(logoScene->getChildrenCount(), 1u);
    engine::Node* layer = logoScene->getChildren().at(0);
    ASSERT_EQ(layer->getChildrenCount(), 1u) << "the splash picture is missing";
    const engine::Rect picture = layer->getChildren().at(0)->getBoundingBox();
    const engine::Size win = d->getWinSize();
    // These four checks ask that no edge of the window is left bare, with a hundredth of a unit
    // allowed for rounding.
    EXPECT_LE(picture.getMinX(), 0.01f);
    EXPECT_LE(picture.getMinY(), 0.01f);
    EXPECT_GE(picture.getMaxX(), win.width - 0.01f);
    EXPECT_GE(picture.getMaxY(), win.height - 0.01f);
    // At least one far edge must meet the window's. In this window a 4:3 picture scaled to 960
    // wide would be 720 high, so it would pass by its right edge alone.
    EXPECT_TRUE(std::abs(picture.getMaxX() - win.width) < 0.5f ||
                std::abs(picture.getMaxY() - win.height) < 0.5f)
        << "scaled by the larger ratio only, not more";

    auto leftTheSplash = [&] { return d->getRunningScene() != logoScene; };
    // Two seconds are 120 frames at 60 a second, so 119 is the last count at which the splash must
    // still be up.
    harness->step(119);
    EXPECT_FALSE(leftTheSplash()) << "still showing after " << harness->frame() << " frames";
    EXPECT_FALSE(ServiceClients::gameServices().isSignedIn());
    ASSERT_TRUE(harness->stepUntil(leftTheSplash, 3));
    // Frame 120 is the expected change, with one frame allowed for rounding in the summed time.
    EXPECT_LE(harness->frame(), 121u);
    // While the fade runs, the transition is itself the running scene, and the scene to come is
    // reached through getInScene().
    auto* fade = dynamic_cast<engine::TransitionFade*>(d->getRunningScene());
    ASSERT_NE(fade, nullptr) << "the change is a fade";
    EXPECT_NEAR(fade->getDuration(), 0.3f, 1e-6);
    const char* offline = std::getenv("KORVO_OFFLINE"); // an offline run never signs in
    // The pointer is tested first because getenv returns null for an unset variable, and a
    // std::string cannot be built from null.
    if (!offline || std::string(offline) != "1")
        EXPECT_TRUE(ServiceClients::gameServices().isSignedIn()) << "sign-in starts as the splash leaves";
    engine::Scene* next = fade->getInScene();
    ASSERT_NE(next, nullptr);

    // The fade's 0.3 seconds are 18 frames, so 9 frames reach its middle, where the cover is
    // thickest.
    harness->step(9);
    EXPECT_GT(fade->getCoverOpacity(), 100) << "half way through the fade the screen is mostly covered";
    // With the 9 frames already stepped this allows 21 in all, three more than the fade needs.
    ASSERT_TRUE(harness->stepUntil([&] { return d->getRunningScene() == next; }, 12));
    ASSERT_EQ(next->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<NewSelectWorldLayer*>(next->getChildren().at(0)), nullptr)
        << "the next scene is the world selection";
}

} // namespace
