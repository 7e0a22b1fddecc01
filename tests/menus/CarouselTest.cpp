// The world carousel as a player touches it: swipes and their threshold, the arrows at the
// ends, locked and coming-soon places, the world-opening animation, the settings row and its
// switches, and the services its buttons reach.
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/GameManager.h"
#include "game/GhostSetting.h"
#include "menus/MenuTestEnv.h"
#include "menus/NewSelectLevelLayer.h"
#include "menus/NewSelectWorldLayer.h"
#include "screens/CustomChoiseMenuItemImage.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/FocusRing.h"
#include "services/LocalizedString.h"
#include "services/SoundManager.h"

#include <cstdlib>

namespace {

using engine::Director;
using menustest::MenuTest;

// Opens the carousel at a chosen world inside a harness, feeds it touches and keys as short tapes
// or calls its click handlers directly, then reads back the selected world, the nodes and the
// recorded sounds. Worlds passed to open() count from 0, with index 4 the coming-soon place, while
// closeWorld() counts from 1. A world is closed in the save before open() builds the screen that
// shows its lock. Each open() starts a new scene, so a layer pointer from an earlier one is out of
// date.
class Carousel : public MenuTest {
  protected:
    // The world is set before the scene is created, because the layer takes its starting place
    // from the game state. One step lets the first frame run before a test reads the layer.
    NewSelectWorldLayer* open(int world, bool unlockAnimation = false) {
        GameManager::shared()->setCurrentWorldIndex(world);
        harness->run(NewSelectWorldLayer::createScene(unlockAnimation));
        harness->step();
        return screen<NewSelectWorldLayer>();
    }
    std::size_t wooshes() const {
        std::size_t n = 0;
        for (const auto& c : audio->callsOf(engine::RecordingAudioBackend::Op::StartEffect))
            n += c.file.find("woosh") != std::string::npos;
        return n;
    }
    // A save in which world `number` (1-based) has not been reached.
    void closeWorld(int number) {
        GameManager* gm = GameManager::shared();
        engine::Value* levels = gm->getLevelsProgressMap().find("levels");
        // An ASSERT returns from this helper only and needs it to be void; the calling test runs
        // on after a failure here.
        ASSERT_TRUE(levels && levels->getType() == engine::Value::Type::VECTOR);
        // For world 2 the name is W02 L01 and the prefix W02, which is how the loop below finds
        // that world's levels.
        const std::string prefix = GameManager::getLevelName(number, 1).substr(0, 3);
        for (engine::Value& level : levels->asValueVector()) {
            if (level.getType() != engine::Value::Type::MAP) continue;
            engine::ValueMap& m = level.asValueMap();
            const engine::Value* name = m.find("name");
            // rfind with position 0 looks only at the start of the name. The status is changed in
            // the live progress map, and the loop itself writes nothing to disk.
            if (name && name->asString().rfind(prefix, 0) == 0) m.insert("status", engine::Value("closed"));
        }
        ASSERT_EQ(gm->getStatusForLevel(GameManager::getLevelName(number, 1)), "closed")
            << "the fixture could not close the world";
    }
};

TEST_F(Carousel, ASwipeMustPassTwentyUnitsAndChangesTheWorldOnce) {
    // The limit is exclusive: 20 units do nothing and 21 turn the carousel by one. The last tape
    // is past the limit at its first move, from 480 to 400, and then drags another 390 units, yet
    // world 1 becomes only 2.
    struct Case {
        const char* tape;
        int world; // from world index 1
        std::size_t wooshes;
    } cases[] = {
        // Below the middle area, so a touch that is no swipe is no tap on the world either.
        {"0 down 480 170\n1 move 500 170\n2 up 500 170\n", 1, 0}, // 20 right: nothing
        {"0 down 480 170\n1 move 460 170\n2 up 460 170\n", 1, 0}, // 20 left: nothing
        {"0 down 480 170\n1 move 501 170\n2 up 501 170\n", 0, 1}, // 21 right: previous
        {"0 down 480 170\n1 move 459 170\n2 up 459 170\n", 2, 1}, // 21 left: next
        {"0 down 480 300\n1 move 400 300\n2 move 100 300\n3 move 10 300\n4 up 10 300\n", 2, 1}, // once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tape);
        NewSelectWorldLayer* layer = open(1);
        ASSERT_NE(layer, nullptr);
        audio->clearCalls();
        play(c.tape, 10);
        EXPECT_EQ(layer->getSelectedWorld(), c.world);
        EXPECT_EQ(wooshes(), c.wooshes);
        EXPECT_EQ(screen<NewSelectWorldLayer>(), layer) << "a swipe never opens the world";
    }
}

TEST_F(Carousel, ArrowsHideAtTheEndsAndSwipingPastThemChangesNothing) {
    NewSelectWorldLayer* layer = open(0);
    EXPECT_FALSE(layer->getArrowLeft()->isVisible());
    EXPECT_TRUE(layer->getArrowRight()->isVisible());
    play("0 down 400 300\n1 move 480 300\n2 up 480 300\n", 5);
    EXPECT_EQ(layer->getSelectedWorld(), 0) << "swiping right on the first world stays there";
    EXPECT_EQ(wooshes(), 1u) << "but still makes the swipe sound";
    // Four clicks lead from index 0 to 4, the last place. No step runs between them, so a click
    // counts even while the slide of the one before is under way.
    for (int i = 0; i < 4; ++i)
        layer->clickNext(nullptr);
    EXPECT_EQ(layer->getSelectedWorld(), 4);
    EXPECT_TRUE(layer->getArrowLeft()->isVisible());
    EXPECT_FALSE(layer->getArrowRight()->isVisible());
}

TEST_F(Carousel, TheFirstWorldIsPlacedAtOnceLaterOnesSlideAndCrossFade) {
    NewSelectWorldLayer* layer = open(0);
    // Counts the actions of the direct children only; the parent's own and those of deeper nodes
    // are left out.
    auto runningActions = [](engine::Node* parent) {
        std::size_t n = 0;
        for (engine::Node* c : parent->getChildren())
            n += c->getNumberOfRunningActions();
        return n;
    };
    EXPECT_EQ(runningActions(layer->getWorldInfoNode()), 0u);
    EXPECT_EQ(runningActions(layer->getBackgroundNode()), 0u);
    EXPECT_EQ(layer->getTitleSprite(1)->getOpacity(), 255);
    EXPECT_EQ(layer->getTitleSprite(2)->getOpacity(), 0);
    layer->clickNext(nullptr);
    EXPECT_GT(runningActions(layer->getWorldInfoNode()), 0u) << "labels slide";
    EXPECT_GT(runningActions(layer->getBackgroundNode()), 0u) << "backgrounds cross-fade";
    harness->step(40);
    EXPECT_EQ(layer->getTitleSprite(2)->getOpacity(), 255) << "worlds 1 and 3 show the second title";
    EXPECT_EQ(layer->getTitleSprite(1)->getOpacity(), 0);
}

TEST_F(Carousel, EveryWorldsTitleStaysClearOfTheArrowInEveryLanguage) {
    for (const char* lang : {"en", "fr", "it", "de", "es", "ru"}) {
        setenv("KORVO_LANG", lang, 1);
        // Strings already looked up would otherwise stay in the previous language.
        PurgeLocalizedStringCache();
        for (int world = 1; world < 4; ++world) { // the first world has no arrow on its left
            SCOPED_TRACE(std::string(lang) + ", world " + std::to_string(world + 1));
            NewSelectWorldLayer* carousel = open(world);
            ASSERT_NE(carousel, nullptr);
            auto* title = dynamic_cast<engine::Label*>(
                carousel->getWorldInfoNode()->getChildByName(NewSelectWorldLayer::kTitleName));
            ASSERT_NE(title, nullptr);
            engine::MenuItem* arrow = carousel->getArrowLeft();
            ASSERT_TRUE(arrow && arrow->isVisible());
            // The title hangs under the world-info node, which the arrow need not share, so both
            // edges are turned into world coordinates before they are compared. The title's left
            // edge is its local x of 0, the arrow's right edge its local x equal to its width.
            const float titleLeft = title->convertToWorldSpace(engine::Vec2::ZERO).x;
            const float arrowRight =
                arrow->convertToWorldSpace(engine::Vec2(arrow->getContentSize().width, 0)).x;
            EXPECT_GT(titleLeft, arrowRight) << title->getString();
        }
    }
    // The variable and the cached strings outlast the test, so both are cleared for the tests that
    // follow.
    unsetenv("KORVO_LANG");
    PurgeLocalizedStringCache();
}

// The window's shape sets the design height, from 480 at 2:1 to 720 at 4:3 (a tall phone gets
// bars round a 4:3 screen); the title's line keeps to its height, so on wide shapes the logo
// above it has less room.
TEST_F(Carousel, EveryWorldsTitleKeepsClearOfTheLogoOnEveryShapeInEveryLanguage) {
    for (const float height : {480.0f, 540.0f, 720.0f}) {
        harness.reset();
        // The design height belongs to the harness, so each shape needs a new one before its
        // screens are opened.
        harness.emplace(engine::Size(kW, height));
        for (const char* lang : {"en", "fr", "it", "de", "es", "ru"}) {
            setenv("KORVO_LANG", lang, 1);
            PurgeLocalizedStringCache();
            for (int world = 0; world < 4; ++world) {
                SCOPED_TRACE(std::string(lang) + ", world " + std::to_string(world + 1) + ", height " +
                             std::to_string(int(height)));
                NewSelectWorldLayer* carousel = open(world);
                ASSERT_NE(carousel, nullptr);
                auto* title = dynamic_cast<engine::Label*>(
                    carousel->getWorldInfoNode()->getChildByName(NewSelectWorldLayer::kTitleName));
                ASSERT_NE(title, nullptr);
                // Worlds at index 1 and 3 show the second title sprite, the others the first, so
                // this picks the one that is visible.
                engine::Sprite* logo = carousel->getTitleSprite(world == 1 || world == 3 ? 2 : 1);
                ASSERT_NE(logo, nullptr);
                // The line's box holds every accent above the capitals, the rim a little more.
                const float titleTop =
                    title->convertToWorldSpace(engine::Vec2(0, title->getContentSize().height)).y;
                const engine::Rect logoBox = logo->getBoundingBox();
                EXPECT_GE(logoBox.getMinY() - titleTop, 2.0f) << title->getString();
                EXPECT_LE(logoBox.getMaxY(), height) << "the logo stays on the screen";
                EXPECT_GE(logoBox.size.width, kW * 0.4f) << "and stays the screen's largest picture";
            }
        }
    }
    unsetenv("KORVO_LANG");
    PurgeLocalizedStringCache();
}

TEST_F(Carousel, ComingSoonShowsANoticeAndPlayDoesNothing) {
    NewSelectWorldLayer* layer = open(4);
    ASSERT_EQ(layer->getSelectedWorld(), 4);
    EXPECT_NE(layer->getLockBackground(), nullptr);
    EXPECT_EQ(layer->getLockAnimation(), nullptr);
    // The same tag names the notice here and the lock animation on a closed world; the cast tells
    // them apart.
    auto* notice = dynamic_cast<engine::Label*>(layer->getChildByTag(NewSelectWorldLayer::kLockTag));
    ASSERT_NE(notice, nullptr) << "the coming-soon label";
    play("0 down 480 300\n2 up 480 300\n10 key Return\n", 40);
    EXPECT_EQ(screen<NewSelectWorldLayer>(), layer) << "neither a tap in the middle nor Play opens it";
}

TEST_F(Carousel, ALockedWorldShakesItsLockInsteadOfOpening) {
    closeWorld(2);
    NewSelectWorldLayer* layer = open(1);
    engine::SkeletonAnimation* lock = layer->getLockAnimation();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(layer->getChildByTag(NewSelectWorldLayer::kLockTag), lock);
    // The wait is kept short because the lock has to be caught while it is still shrunk; it is
    // back at full size after the next, longer one.
    play("0 down 480 80\n2 up 480 80\n", 7);
    EXPECT_LT(lock->getScale(), 0.99f) << "the lock gives a shake";
    play("", 80);
    EXPECT_NEAR(lock->getScale(), 1.0f, 0.02f);
    EXPECT_NE(screen<NewSelectWorldLayer>(), nullptr);

    layer->clickPrev(nullptr);
    harness->step(20);
    EXPECT_EQ(layer->getChildByTag(NewSelectWorldLayer::kLockTag), nullptr) << "an open world has no lock";
    play("0 down 480 300\n2 up 480 300\n", 30);
    EXPECT_NE(screen<NewSelectLevelLayer>(), nullptr) << "a tap in the middle opens an open world";
}

TEST_F(Carousel, TheWorldOpeningAnimation) {
    // World index 1 is open in the default save, so the lock comes from the flag alone.
    NewSelectWorldLayer* layer = open(1, true);
    engine::SkeletonAnimation* lock = layer->getLockAnimation();
    ASSERT_NE(lock, nullptr) << "an open world is first shown locked";
    EXPECT_EQ(layer->getArrowLeft()->getScale(), 0);
    // open() has already run one step, so this makes 59, just short of the 60 in a second. The
    // next 20 bring it to 79, past the lock's growth but before the arrows' return at 90, and the
    // last 15 to 94.
    harness->step(58);
    EXPECT_EQ(lock->getScale(), 1.0f) << "for a second";
    audio->clearCalls();
    harness->step(20);
    EXPECT_NEAR(lock->getScale(), 2.0f, 1e-3) << "then the lock grows to twice its size";
    EXPECT_EQ(layer->getLockBackground(), nullptr);
    EXPECT_EQ(layer->getArrowLeft()->getScale(), 0) << "arrows still hidden";
    bool newWorld = false;
    for (const auto& c : audio->callsOf(engine::RecordingAudioBackend::Op::StartEffect))
        newWorld = newWorld || c.file.find("new_world") != std::string::npos;
    EXPECT_TRUE(newWorld);
    harness->step(15);
    EXPECT_EQ(layer->getArrowLeft()->getScale(), 1.0f) << "the arrows come back half a second later";
    EXPECT_FALSE(layer->getNeedUnlockAnimation());

    // On the coming-soon place nothing opens; the left arrow comes back after a second.
    NewSelectWorldLayer* soon = open(4, true);
    // With the step in open() this makes 63, just past the second after which the arrow returns.
    harness->step(62);
    EXPECT_EQ(soon->getArrowLeft()->getScale(), 1.0f);
    EXPECT_FALSE(soon->getArrowRight()->isVisible());
    EXPECT_NE(soon->getChildByTag(NewSelectWorldLayer::kLockTag), nullptr) << "the notice stays";
}

TEST_F(Carousel, TheSettingsRowSwapsWithTheMainButtons) {
    NewSelectWorldLayer* layer = open(0);
    const engine::Vec2 settings = layer->getSettingsSwitch()->getPosition();
    auto tapSettings = [&] {
        play("0 down " + std::to_string(settings.x) + " " + std::to_string(settings.y) + "\n1 up " +
                 std::to_string(settings.x) + " " + std::to_string(settings.y) + "\n",
             20);
    };
    tapSettings();
    EXPECT_EQ(layer->getSettingsNode()->getPosition(), engine::Vec2::ZERO);
    // A row out of use is parked 200 units lower; each tap exchanges the two positions.
    EXPECT_EQ(layer->getMainButtonsNode()->getPosition(), engine::Vec2(0, -200));
    tapSettings();
    EXPECT_EQ(layer->getSettingsNode()->getPosition(), engine::Vec2(0, -200));
    EXPECT_EQ(layer->getMainButtonsNode()->getPosition(), engine::Vec2::ZERO);
}

TEST_F(Carousel, SoundMusicAndGhostSwitchesSurviveARestart) {
    NewSelectWorldLayer* layer = open(0);
    layer->clickSettings(nullptr);
    EXPECT_TRUE(ghostsetting::shown()) << "the ghost shows until the player hides it";
    EXPECT_TRUE(layer->getGhostSwitch()->getIsActive());
    layer->getSoundSwitch()->activate();
    layer->getMusicSwitch()->activate();
    layer->getGhostSwitch()->activate();
    EXPECT_FALSE(ghostsetting::shown());
    EXPECT_FALSE(SoundManager::shared()->getEnabledSound());
    EXPECT_FALSE(SoundManager::shared()->getEnabledMusic());
    EXPECT_FALSE(audio->isMusicPlaying()) << "music off stops the menu theme";

    // An empty scene replaces the carousel before the shared managers are dropped, so the old
    // layer does not outlive the objects it uses. Neither the layer nor its switches may be
    // touched from here on.
    harness->run(engine::Scene::create());
    resetShared();
    reloadSettings(); // a new launch
    NewSelectWorldLayer* again = open(0);
    EXPECT_FALSE(SoundManager::shared()->getEnabledSound());
    EXPECT_FALSE(again->getSoundSwitch()->getIsActive()) << "the switch is built showing sound off";
    EXPECT_FALSE(again->getMusicSwitch()->getIsActive());
    EXPECT_FALSE(again->getGhostSwitch()->getIsActive());
    EXPECT_FALSE(ghostsetting::shown());
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(Carousel, ServiceButtonsReachTheLocalClientsOneLineACall) {
    NewSelectWorldLayer* layer = open(0);
    layer->clickShare(nullptr);
    layer->clickAchievements(nullptr);
    layer->clickGameCenter(nullptr);
    layer->clickMoreGames(nullptr);
    const std::vector<std::string> lines = servicesLog();
    // Fatal on a mismatch, since the lines below index into the list. Four calls must give exactly
    // four lines.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("share\t", 0), 0u) << lines[0];
    // Signed out, the game-services buttons start a sign-in, as on the phone.
    EXPECT_EQ(lines[1].rfind("sign-in\t", 0), 0u) << lines[1];
    EXPECT_EQ(lines[3], "open\thttps://games.korvo.example/moregames/?c=KORVO&os=and");
}

TEST_F(Carousel, UnlockAllIsOnlyADeveloperItem) {
    EXPECT_EQ(open(0)->getUnlockAllItem(), nullptr);
    // Gives the unlock something to change; the check for open below would otherwise hold from the
    // start.
    closeWorld(2);
    // The setting is static and is read while the screen is built, so it is turned off again right
    // after open() and later screens do not get the item.
    NewSelectWorldLayer::setDeveloperItems(true);
    NewSelectWorldLayer* dev = open(0);
    NewSelectWorldLayer::setDeveloperItems(false);
    ASSERT_NE(dev->getUnlockAllItem(), nullptr);
    dev->getUnlockAllItem()->activate();
    EXPECT_EQ(GameManager::shared()->getStatusForLevel("W02 L01"), "open");
    // The old pointer is only compared, never followed, as the rebuild may already have destroyed
    // its layer. Up to 30 steps are allowed.
    EXPECT_TRUE(harness->stepUntil(
        [&] { return screen<NewSelectWorldLayer>() && screen<NewSelectWorldLayer>() != dev; }, 30))
        << "the carousel is built again";
}

TEST_F(Carousel, LeftAndRightTurnTheCarouselOtherArrowsMoveTheFocus) {
    NewSelectWorldLayer* layer = open(1);
    // Right twice and Left once take the index from 1 through 2 and 3 back to 2.
    play("0 key Right\n1 key PadRight\n2 key Left\n", 5);
    EXPECT_EQ(layer->getSelectedWorld(), 2);
    play("0 key Down\n", 2);
    EXPECT_EQ(layer->getFocusRing()->getFocused(), layer->getPlayButton())
        << "the first arrow shows the focus";
    play("0 key Down\n", 2);
    EXPECT_EQ(layer->getFocusRing()->getFocused(), layer->getSkinsButton());
    // The focus is on the skins button, so Right moves it back to Play and leaves the world alone.
    // With Play focused, the same key then turns the carousel from 2 to 3.
    play("0 key Right\n", 2);
    EXPECT_EQ(layer->getSelectedWorld(), 2) << "away from Play the arrows move the focus";
    EXPECT_EQ(layer->getFocusRing()->getFocused(), layer->getPlayButton());
    play("0 key Right\n", 2);
    EXPECT_EQ(layer->getSelectedWorld(), 3);
}

} // namespace
