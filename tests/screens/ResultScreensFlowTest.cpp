// The pause, level-complete and game-over screens as a player meets them in the real game:
// the shipped levels and pictures, a fresh save, the desktop's service stand-ins, and tapes of
// taps and keys played into the screens frame by frame.
#include "engine/nodes/TransitionScene.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "menus/DiamondIconNode.h"
#include "menus/DiamondMenuNode.h"
#include "menus/DiamondsForSurpriseLayer.h"
#include "menus/MenuTestEnv.h"
#include "menus/NewSelectLevelLayer.h"
#include "menus/NewSelectWorldLayer.h"
#include "play/HeroNode.h"
#include "play/NewPlayInterfaceLayer.h"
#include "play/NewPlayLevelLayer.h"
#include "screens/LevelCompleteLayer.h"
#include "screens/NewGameOverLayer.h"
#include "screens/PauseLayer.h"
#include "screens/PracticeCompleteLayer.h"
#include "screens/RunTimesNode.h"
#include "services/LeaderboardManager.h"
#include "services/LocalizedString.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

using engine::Director;
using engine::Node;
using menustest::MenuTest;

constexpr int kSecond = 60; // frames

std::string tapeFile(const std::string& name) {
    std::ifstream in(std::string(KORVO_SOURCE_DIR) + "/tapes/" + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

template <class T> T* childOf(Node* parent) {
    if (!parent) return nullptr;
    for (Node* child : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
}

class ResultScreensFlow : public MenuTest {
  protected:
    GameManager* gm() const { return GameManager::shared(); }
    NewPlayInterfaceLayer* ui() const { return gm()->getNewPlayInterfaceLayer(); }
    LevelCompleteLayer* complete() const { return childOf<LevelCompleteLayer>(ui()); }
    NewGameOverLayer* gameOver() const { return childOf<NewGameOverLayer>(ui()); }

    // A level (0-based indices) started directly, as the developer start does.
    NewPlayInterfaceLayer* startLevel(int world, int level) {
        gm()->setCurrentWorldIndex(world);
        gm()->setCurrentLevelIndex(level);
        harness->run(NewPlayInterfaceLayer::createScene());
        harness->step();
        return ui();
    }
    // The level reaches its finish with `diamonds` collected on the way.
    LevelCompleteLayer* finish(int world, int level, int diamonds) {
        startLevel(world, level);
        for (int i = 0; i < diamonds; ++i)
            ui()->incStars();
        ui()->showLevelComplete();
        return complete();
    }
    static std::string level(int world, int number) { return GameManager::getLevelName(world, number); }
    void setLevel(const std::string& name, const char* status, int diamonds) {
        gm()->setStatusForLevel(name, status, diamonds);
    }
    bool hasLine(const std::string& line) const {
        const auto lines = servicesLog();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static float opacity(DiamondIconNode* icon) { return icon->getIconSprite()->getOpacity(); }
    static DiamondIconNode* icon(LevelCompleteLayer* popup, int tag) {
        return dynamic_cast<DiamondIconNode*>(popup->getContentNode()->getChildByTag(tag));
    }
};

// What a player sees of a pop-up, one box a piece in screen units: every text, every button,
// the diamond places and the gift track's visible places. A diamond icon sits on its place
// and a button's picture inside its item, so those count once, as the place and the item; the
// empty item that catches stray touches counts for nothing.
struct Piece {
    std::string what;
    engine::Rect box;
};

engine::Rect worldBox(Node* node) {
    const engine::Size s = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// `win`: pictures as wide as half the screen or more are backdrops (the tint, the gradient).
void collectPieces(Node* node, const engine::Size& win, std::vector<Piece>& out) {
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        if (!label->getString().empty())
            out.push_back({"text \"" + label->getString() + "\"", worldBox(node)});
        return;
    }
    if (dynamic_cast<DiamondIconNode*>(node) || node->getTag() == ModalLayer::kCatchAllMenuTag) return;
    if (dynamic_cast<engine::MenuItem*>(node)) {
        out.push_back({"button", worldBox(node)});
        for (Node* child : node->getChildren())
            if (dynamic_cast<engine::Label*>(child)) collectPieces(child, win, out); // its caption
        return;
    }
    if (auto* place = dynamic_cast<DiamondMenuNode*>(node)) {
        if (Node* picture = place->getChildren().empty() ? nullptr : place->getChildren().back())
            out.push_back({"track place", worldBox(picture)});
        return;
    } else if (dynamic_cast<engine::Sprite*>(node)) {
        const engine::Rect box = worldBox(node);
        if (box.size.width < win.width / 2) out.push_back({"picture", box});
        return; // what a picture holds (the new skin on its plate) is part of it
    }
    for (Node* child : node->getChildren())
        collectPieces(child, win, out);
}

std::string describe(const Piece& p) {
    const engine::Rect& r = p.box;
    return p.what + " [" + std::to_string(int(r.getMinX())) + "," + std::to_string(int(r.getMinY())) + " - " +
           std::to_string(int(r.getMaxX())) + "," + std::to_string(int(r.getMaxY())) + "]";
}

// Every piece inside the screen, and no two pieces over each other.
void expectRoomForEveryPiece(Node* popup, const engine::Size& win) {
    std::vector<Piece> pieces;
    collectPieces(popup, win, pieces);
    ASSERT_FALSE(pieces.empty());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const engine::Rect& a = pieces[i].box;
        EXPECT_TRUE(a.getMinX() >= 0 && a.getMinY() >= 0 && a.getMaxX() <= win.width &&
                    a.getMaxY() <= win.height)
            << describe(pieces[i]) << " leaves the screen";
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(a.intersectsRect(pieces[j].box))
                << describe(pieces[i]) << " overlaps " << describe(pieces[j]);
    }
}

TEST_F(ResultScreensFlow, FinishingTheFirstLevelRecordsItOpensTheNextAndGoesOnToIt) {
    LeaderboardManager::shared()->signIn();
    startLevel(0, 0);
    play(tapeFile("W01L01.tape"), 2700);
    LevelCompleteLayer* done = complete();
    ASSERT_NE(done, nullptr) << "the tape reaches the finish";
    ASSERT_NE(ui()->getDiamondsLabel(), nullptr);
    EXPECT_EQ(ui()->getDiamondsLabel()->getString(), "3") << "the count beside the pause button";
    EXPECT_EQ(gm()->getStatusForLevel(level(1, 1)), "complete");
    EXPECT_EQ(gm()->getValueFromLevel(level(1, 1)), 3);
    EXPECT_EQ(gm()->getStatusForLevel(level(1, 2)), "open");
    EXPECT_TRUE(hasLine("score\tscores\t3")) << "the diamond total goes to the leaderboard";
    EXPECT_TRUE(hasLine("web-analytics\tevent\tKorvo\tLevelComplete 1\tLevelComplete 1\t0"));
    EXPECT_TRUE(hasLine("event-analytics\tevent\tLevelComplete 1"));

    // Three new diamonds: the track counts them and then the buttons come, "next" focused.
    play("", 4 * kSecond);
    ASSERT_NE(done->getButtonsMenu(), nullptr);
    play("0 key Return\n", 30);
    NewPlayInterfaceLayer* next = screen<NewPlayInterfaceLayer>();
    ASSERT_NE(next, nullptr) << "Return presses the next-level button";
    EXPECT_EQ(gm()->getCurrentLevelIndex(), 1);
    EXPECT_EQ(gm()->getCurrentLevelName(), level(1, 2));
}

TEST_F(ResultScreensFlow, DiamondsAlreadyWonShowAtOnceAndOnlyNewOnesLandAndCount) {
    struct Case {
        const char* what;
        int number; // the level of world 2 finished
        int before; // its best before the run
        int won;    // this run's diamonds
    };
    // Each case finishes its own level; the totals stay clear of the gift at 6.
    const Case cases[] = {
        {"nothing won", 3, 0, 0},
        {"2 before, 3 now", 4, 2, 3},
        {"fewer than before", 5, 3, 2},
        {"all three new", 6, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) setLevel(level(2, c.number), "complete", c.before);
        const int totalBefore = gm()->getSumValues();
        const int fresh = std::max(0, c.won - c.before);
        LevelCompleteLayer* done = finish(1, c.number - 1, c.won);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(gm()->getSumValues(), totalBefore + fresh);
        EXPECT_EQ(done->getButtonsMenu() != nullptr, fresh == 0) << "buttons at once when nothing is new";
        harness->step();
        for (int tag = 1; tag <= 3; ++tag) {
            DiamondIconNode* shown = icon(done, tag);
            ASSERT_EQ(shown != nullptr, tag <= c.won) << "place " << tag;
            if (!shown) continue;
            const bool landsLater = tag > c.won - fresh;
            EXPECT_EQ(opacity(shown), landsLater ? 0 : 255) << "place " << tag << " right after the finish";
        }
        DiamondsForSurpriseLayer* track = done->getSurpriseLayer();
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->getCurrentIndex(), totalBefore) << "the track starts on the first diamond to earn";
        // The track starts counting 2 s in, one step per new diamond; the last new diamond has
        // landed by then (1.9 s and 0.1 s of landing).
        play("", 2 * kSecond - 3);
        if (fresh) EXPECT_EQ(done->getButtonsMenu(), nullptr) << "no buttons before the track has counted";
        play("", 3);
        for (int tag = 1; tag <= c.won; ++tag)
            EXPECT_EQ(opacity(icon(done, tag)), 255) << "place " << tag << " after two seconds";
        play("", kSecond * fresh);
        EXPECT_EQ(track->getCurrentIndex(), totalBefore + fresh);
        ASSERT_NE(done->getButtonsMenu(), nullptr) << "the buttons come once the counting ends";
        EXPECT_EQ(done->getButtonsMenu()->getChildrenCount(), 3u);
    }
}

TEST_F(ResultScreensFlow, TheTenthLevelLeadsOnAsTheNextWorldAllows) {
    // World 2 is open in the default save: the usual three buttons. The rest of world 1 is
    // complete, so this finish completes the world and earns its achievement.
    LeaderboardManager::shared()->signIn();
    for (int number = 1; number <= 9; ++number)
        setLevel(level(1, number), "complete", 1);
    LevelCompleteLayer* done = finish(0, 9, 0);
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(done->getIsNewWorld());
    ASSERT_NE(done->getButtonsMenu(), nullptr);
    EXPECT_EQ(done->getButtonsMenu()->getChildrenCount(), 3u);
    EXPECT_TRUE(hasLine("achievement\tfinish_world_1"));
    EXPECT_FALSE(hasLine("achievement\tfinish_world_2"));
    EXPECT_FALSE(hasLine("achievement\tgame_finished"));
    play("20 key Escape\n", kSecond);
    EXPECT_NE(screen<NewSelectLevelLayer>(), nullptr) << "the back key leads to the level grid";

    // After world 4 the next world is still to come: one button, to its place on the carousel.
    done = finish(3, 9, 0);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->getIsNewWorld());
    ASSERT_NE(done->getButtonsMenu(), nullptr);
    EXPECT_EQ(done->getButtonsMenu()->getChildrenCount(), 1u);
    // Once the panel has slid in.
    play("20 key Return\n", 3 * kSecond);
    auto* worlds = screen<NewSelectWorldLayer>();
    ASSERT_NE(worlds, nullptr) << "Return presses the open-world button, which leads to the carousel";
    EXPECT_EQ(worlds->getSelectedWorld(), 4) << "the coming-soon position";
}

TEST_F(ResultScreensFlow, TheSixthDiamondOpensItsGiftAnnouncesItAndThenOffersTheButtons) {
    LeaderboardManager::shared()->signIn();
    setLevel(level(1, 1), "complete", 3);
    setLevel(level(1, 2), "complete", 2);
    ASSERT_EQ(gm()->getSumValues(), 5);
    ASSERT_FALSE(gm()->isOpenSkin("hero16"));
    LevelCompleteLayer* done = finish(0, 1, 3);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(gm()->isOpenSkin("hero16")) << "a gift reached is the player's at once, whatever comes next";
    EXPECT_TRUE(hasLine("score\tscores\t6"));

    play("", 2 * kSecond + 2);
    EXPECT_EQ(done->getPrizeSkinName(), "hero16") << "the track hands the gift to the screen";
    EXPECT_EQ(done->getButtonsMenu(), nullptr);
    // The effect plays for 4/3 s, then the new skin is shown on its plate and worn.
    play("", 2 * kSecond);
    EXPECT_EQ(gm()->getSkinName(), "hero16");
    EXPECT_FALSE(done->getSurpriseLayer()->isVisible());
    bool announced = false;
    for (Node* child : done->getContentNode()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            announced = announced || label->getString() == gm()->getLocalizedString("NewSkin");
    EXPECT_TRUE(announced);
    ASSERT_NE(done->getButtonsMenu(), nullptr) << "the buttons come once, after the new skin";
    EXPECT_EQ(done->getButtonsMenu()->getChildrenCount(), 3u);
    EXPECT_EQ(std::count_if(done->getPanelNode()->getChildren().begin(),
                            done->getPanelNode()->getChildren().end(),
                            [](Node* n) { return dynamic_cast<engine::Menu*>(n) != nullptr; }),
              1);
}

// The level-complete screen holds a title, three diamonds, two times, the attempts, the gift
// track and the buttons: each needs its own room whatever the language (the longest texts are
// half again as wide as the English) and whatever the window's shape (the design height runs
// from 480 to 720).
TEST_F(ResultScreensFlow, TheLevelCompleteScreenGivesEveryPieceRoomInEveryLanguageAndShape) {
    int runs = 0;
    for (const float height : {480.0f, 540.0f, 720.0f}) {
        for (const char* lang : {"en", "fr", "it", "de", "es", "ru"}) {
            SCOPED_TRACE(std::string(lang) + " at height " + std::to_string(int(height)));
            setenv("KORVO_LANG", lang, 1);
            PurgeLocalizedStringCache();
            harness.reset();
            harness.emplace(engine::Size(kW, height));
            setLevel(level(1, 1), "open", 0);
            // Each run quicker than the last, so each shows the longer "new best" text.
            startLevel(0, 0);
            play("", 200 - ++runs);
            for (int i = 0; i < 3; ++i)
                ui()->incStars();
            ui()->showLevelComplete();
            LevelCompleteLayer* done = complete();
            ASSERT_NE(done, nullptr);
            play("", 6 * kSecond); // the diamonds land, the track counts, the buttons come
            ASSERT_NE(done->getButtonsMenu(), nullptr);
            ASSERT_NE(done->getRunTimes(), nullptr);
            EXPECT_EQ(done->getRunTimes()->getBestLabel()->getString().rfind(
                          gm()->getLocalizedString("NewBest"), 0),
                      0u);
            expectRoomForEveryPiece(done, engine::Size(kW, height));
        }
    }
    unsetenv("KORVO_LANG");
    PurgeLocalizedStringCache();
}

TEST_F(ResultScreensFlow, ThePauseGameOverAndPracticeScreensGiveEveryPieceRoomInEveryLanguageAndShape) {
    const struct {
        const char* what;
        std::function<Node*(NewPlayInterfaceLayer*)> open; // returns the screen once it is there
    } screens[] = {
        {"pause",
         [](NewPlayInterfaceLayer* play) -> Node* {
             play->clickPause(nullptr);
             return play->getPauseLayer();
         }},
        {"game over",
         [this](NewPlayInterfaceLayer* play) -> Node* {
             play->showGameOver();
             this->play("", kSecond); // it shows after its second
             return childOf<NewGameOverLayer>(play);
         }},
        {"practice complete",
         [](NewPlayInterfaceLayer* play) -> Node* {
             PracticeCompleteLayer* done = PracticeCompleteLayer::create(12);
             play->addChild(done, 1000);
             return done;
         }},
    };
    for (const auto& screen : screens) {
        for (const float height : {480.0f, 720.0f}) {
            for (const char* lang : {"en", "fr", "it", "de", "es", "ru"}) {
                SCOPED_TRACE(std::string(screen.what) + ", " + lang + " at height " +
                             std::to_string(int(height)));
                setenv("KORVO_LANG", lang, 1);
                PurgeLocalizedStringCache();
                harness.reset();
                harness.emplace(engine::Size(kW, height));
                Node* shown = screen.open(startLevel(0, 0));
                ASSERT_NE(shown, nullptr);
                play("", kSecond); // slid in
                expectRoomForEveryPiece(shown, engine::Size(kW, height));
            }
        }
    }
    unsetenv("KORVO_LANG");
    PurgeLocalizedStringCache();
}

TEST_F(ResultScreensFlow, TheNewSkinWonOnTheTrackHasRoomBetweenTitleAndButtons) {
    setenv("KORVO_LANG", "fr", 1); // the longest announcement
    PurgeLocalizedStringCache();
    const struct {
        float height;
        int gift; // the diamond total that wins it
    } cases[] = {{480, 6}, {540, 15}, {720, 21}};
    int next = 2; // world 1's levels from the third on, each finished once
    for (const auto& c : cases) {
        SCOPED_TRACE("height " + std::to_string(int(c.height)));
        harness.reset();
        harness.emplace(engine::Size(kW, c.height));
        // World 4's levels make up the total one short of the gift.
        for (int n = 1; n <= 10 && gm()->getSumValues() < c.gift - 1; ++n) {
            const int have = int(gm()->getValueFromLevel(level(4, n)));
            setLevel(level(4, n), "complete", std::min(3, have + c.gift - 1 - gm()->getSumValues()));
        }
        ASSERT_EQ(gm()->getSumValues(), c.gift - 1);
        LevelCompleteLayer* done = finish(0, next++, 1);
        ASSERT_NE(done, nullptr);
        play("", 5 * kSecond);
        ASSERT_FALSE(done->getPrizeSkinName().empty());
        ASSERT_NE(done->getButtonsMenu(), nullptr);
        expectRoomForEveryPiece(done, engine::Size(kW, c.height));
    }
    unsetenv("KORVO_LANG");
    PurgeLocalizedStringCache();
}

TEST_F(ResultScreensFlow, GameOverWaitsASecondChangesNothingAndLeadsToTheGridOrAnotherTry) {
    struct Case {
        const char* what;
        const char* tape; // from the moment the hero dies
        bool toGrid;
    };
    const Case cases[] = {
        {"the grid button", "20 down 405 70\n22 up 405 70\n", true},
        {"the back key", "20 key Escape\n", true},
        {"Return presses another try", "20 key Return\n", false},
        {"the pad's A presses another try", "20 key PadA\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setLevel(level(4, 10), "complete", 2);
        startLevel(3, 9);
        ui()->showGameOver();
        NewGameOverLayer* over = gameOver();
        ASSERT_NE(over, nullptr);
        // A tap where the grid button will be, and the back key, do nothing in the first second.
        play("20 down 405 70\n22 up 405 70\n40 key Escape\n", kSecond - 2);
        EXPECT_EQ(over->getPanelNode(), nullptr) << "nothing shows in the first second";
        ASSERT_NE(screen<NewPlayInterfaceLayer>(), nullptr);
        play("", 2);
        EXPECT_NE(over->getPanelNode(), nullptr);
        EXPECT_TRUE(hasLine("event-analytics\tevent\tLevelFailder 40"));
        play(c.tape, 2 * kSecond);
        if (c.toGrid) {
            EXPECT_NE(screen<NewSelectLevelLayer>(), nullptr);
        } else {
            ASSERT_NE(screen<NewPlayInterfaceLayer>(), nullptr);
            EXPECT_EQ(gameOver(), nullptr) << "a new try of the same level";
            EXPECT_EQ(gm()->getCurrentLevelName(), level(4, 10));
        }
        EXPECT_EQ(gm()->getStatusForLevel(level(4, 10)), "complete");
        EXPECT_EQ(gm()->getValueFromLevel(level(4, 10)), 2);
    }
}

TEST_F(ResultScreensFlow, PauseResumesOnlyFromItsScreenAndLeavesToEachMenu) {
    struct Case {
        const char* what;
        const char* tape; // from the pause
        bool resumes;
        bool toWorlds, toGrid, replays;
    };
    const Case cases[] = {
        {"the play button", "30 down 80 490\n32 up 80 490\n", true, false, false, false},
        {"the back key", "30 key Escape\n", true, false, false, false},
        {"the pad's Start", "30 key PadStart\n", true, false, false, false},
        {"Return presses play, the screen's main button", "30 key Return\n", true, false, false, false},
        {"the home button", "30 down 330 70\n32 up 330 70\n", false, true, false, false},
        {"the grid button by keyboard", "30 key Down\n31 key Down\n32 key Right\n33 key Return\n", false,
         false, true, false},
        {"the replay button by pad",
         "30 key PadDown\n31 key PadDown\n32 key PadRight\n33 key PadRight\n"
         "34 key PadA\n",
         false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel(0, 4);
        play("", 20);
        HeroNode* hero = ui()->getPlayLayer()->getHero();
        play("0 key Escape\n", 2);
        ASSERT_NE(ui()->getPauseLayer(), nullptr);
        const engine::Vec2 held = hero->getPosition();
        const std::string status = gm()->getStatusForLevel(level(1, 5));
        // A tap beside the buttons leaves the level where it is.
        play("10 down 700 300\n12 up 700 300\n", 25);
        EXPECT_EQ(hero->getPosition(), held);
        play(c.tape, 60); // the press, then the 0.3 s slide away
        if (c.resumes) {
            EXPECT_EQ(ui()->getPauseLayer(), nullptr);
            EXPECT_FALSE(ui()->getPlayLayer()->getIsPause());
            play("", 10);
            EXPECT_NE(hero->getPosition(), held) << "the level runs on";
            continue;
        }
        play("", 2 * kSecond);
        EXPECT_EQ(screen<NewSelectWorldLayer>() != nullptr, c.toWorlds);
        EXPECT_EQ(screen<NewSelectLevelLayer>() != nullptr, c.toGrid);
        if (c.replays) {
            ASSERT_NE(screen<NewPlayInterfaceLayer>(), nullptr);
            EXPECT_EQ(screen<NewPlayInterfaceLayer>()->getPauseLayer(), nullptr) << "a fresh try";
        }
        EXPECT_EQ(gm()->getStatusForLevel(level(1, 5)), status) << "leaving records nothing";
    }
}

TEST_F(ResultScreensFlow, LosingTheWindowPausesAndOnlyThePauseScreenResumes) {
    startLevel(0, 0);
    play("", 20);
    HeroNode* hero = ui()->getPlayLayer()->getHero();
    ui()->pauseForFocusLoss();
    ASSERT_NE(ui()->getPauseLayer(), nullptr);
    const engine::Vec2 held = hero->getPosition();
    play("", 3 * kSecond); // the window comes back: nothing moves until the player says so
    EXPECT_EQ(hero->getPosition(), held);
    ui()->pauseForFocusLoss(); // losing it again changes nothing
    EXPECT_FALSE(ui()->getPauseLayer()->isClosing());

    // Lost again while the screen slides away: it comes back and the level waits on.
    play("0 key Escape\n", 8);
    ASSERT_TRUE(ui()->getPauseLayer()->isClosing());
    ui()->pauseForFocusLoss();
    play("", kSecond);
    ASSERT_NE(ui()->getPauseLayer(), nullptr);
    EXPECT_EQ(hero->getPosition(), held);
    EXPECT_EQ(ui()->getPauseLayer()->getPanelNode()->getPosition(), engine::Vec2::ZERO) << "back in place";

    play("0 key Escape\n", 20);
    EXPECT_EQ(ui()->getPauseLayer(), nullptr);
    play("", 5);
    EXPECT_NE(hero->getPosition(), held);
}

TEST_F(ResultScreensFlow, TheLevelWaitsForItsFadeInSoTheFirstTapAfterItJumps) {
    gm()->setCurrentWorldIndex(0);
    harness->run(NewSelectLevelLayer::createScene());
    harness->step();
    play("0 key Return\n", 2);
    ASSERT_TRUE(dynamic_cast<engine::TransitionScene*>(Director::getInstance()->getRunningScene()))
        << "the first level's plate fades into play";
    NewPlayInterfaceLayer* entered = nullptr;
    engine::Vec2 start;
    int fadeFrames = 0;
    while (!(entered = screen<NewPlayInterfaceLayer>()) && fadeFrames < 2 * kSecond) {
        if (NewPlayInterfaceLayer* entering = ui(); entering && entering->getPlayLayer()->getHero()) {
            if (!fadeFrames) start = entering->getPlayLayer()->getHero()->getPosition();
            EXPECT_EQ(entering->getPlayLayer()->getHero()->getPosition(), start) << "frame " << fadeFrames;
            EXPECT_FALSE(entering->getIsStarted());
        }
        harness->step();
        ++fadeFrames;
    }
    ASSERT_NE(entered, nullptr);
    ASSERT_EQ(gm()->getCurrentLevelName(), level(1, 1));
    EXPECT_TRUE(entered->getIsStarted());
    HeroNode* hero = entered->getPlayLayer()->getHero();
    EXPECT_EQ(hero->getPosition(), start) << "the level starts as the fade showed it";
    play("0 down\n4 up\n", 6);
    EXPECT_GT(hero->getPosition().y, start.y + 10) << "the first tap after the fade is a jump";
}

} // namespace
