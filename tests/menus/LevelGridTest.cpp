// The level grid: which plates can be pressed, their numbers and diamond marks, the level a
// plate starts with its music, and the way back.
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/BestRun.h"
#include "game/GameManager.h"
#include "menus/MenuTestEnv.h"
#include "menus/NewSelectLevelLayer.h"
#include "menus/NewSelectWorldLayer.h"
#include "menus/PracticeToggle.h"
#include "play/NewPlayInterfaceLayer.h"
#include "screens/CustomMenuItemImage.h"
#include "services/LocalizedString.h"

#include <cstdlib>

namespace {

using menustest::MenuTest;

// Fixture for the grid tests. Its helpers look only at a plate's direct children, so a label or
// mark moved into a nested node would no longer be found.
class LevelGrid : public MenuTest {
  protected:
    // The world counts from 0 and reaches the scene only through GameManager, so it must be set
    // before createScene. The result is null when the running scene holds no such layer. Tests
    // that open the grid again take the new pointer instead of keeping the earlier one.
    NewSelectLevelLayer* open(int world) {
        GameManager::shared()->setCurrentWorldIndex(world);
        harness->run(NewSelectLevelLayer::createScene());
        harness->step();
        return screen<NewSelectLevelLayer>();
    }
    // Returns the text of the first label among the children, or an empty string without one. A
    // plate can also carry a "bestTime" label, so the number has to come first in the child order.
    static std::string number(CustomMenuItemImage* plate) {
        for (engine::Node* c : plate->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(c)) return l->getString();
        return "";
    }
    // Lit marks (diamonds collected) on a plate.
    static int lit(CustomMenuItemImage* plate) {
        int n = 0;
        for (engine::Node* c : plate->getChildren()) {
            auto* s = dynamic_cast<engine::Sprite*>(c);
            // A child that is no sprite, or a sprite without a texture, gives an empty path, which
            // can't match the mark's file name and so adds 0.
            const std::string path = s && s->getTexture() ? s->getTexture()->getPath() : "";
            n += path.find("plashka_cristall.png") != std::string::npos;
        }
        return n;
    }
};

// The node's box in world space, made from its two opposite corners so that the position and scale
// of its parents count. It holds for upright nodes only: a rotated or mirrored one would give a
// wrong or negative size.
engine::Rect screenBox(engine::Node* node) {
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 b =
        node->convertToWorldSpace(engine::Vec2(node->getContentSize().width, node->getContentSize().height));
    return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

TEST_F(LevelGrid, TheTitleAndThePracticeSwitchKeepToTheirOwnPlaceInEveryLanguage) {
    for (const char* lang : {"en", "fr", "it", "de", "es", "ru"}) {
        setenv("KORVO_LANG", lang, 1);
        // Strings looked up for the previous language would otherwise still be served from the
        // cache after the variable changes.
        PurgeLocalizedStringCache();
        for (int world = 0; world < 4; ++world) {
            SCOPED_TRACE(std::string(lang) + ", world " + std::to_string(world + 1));
            NewSelectLevelLayer* grid = open(world);
            ASSERT_NE(grid, nullptr);
            ASSERT_NE(grid->getTitle(), nullptr);
            const engine::Rect title = screenBox(grid->getTitle());
            const engine::Rect toggle = screenBox(grid->getPracticeToggle());
            EXPECT_FALSE(title.intersectsRect(toggle)) << grid->getTitle()->getString();
            EXPECT_FALSE(title.intersectsRect(screenBox(grid->getBackButton())));
            const engine::Rect word = screenBox(grid->getPracticeToggle()->getLabel());
            EXPECT_LE(word.getMaxX(), toggle.getMaxX()) << "the switch's word stays on its pill";
        }
    }
    // The variable belongs to the whole process, so it is removed and the cache emptied again;
    // later tests would otherwise run in Russian, the last language of the loop.
    unsetenv("KORVO_LANG");
    PurgeLocalizedStringCache();
}

TEST_F(LevelGrid, EachLevelWithABestRunShowsItsTimeUnderItsPlate) {
    // Stores a best run of the given length. The path gets one sample more than the run has
    // frames, so 2639 frames come with 2640 samples.
    auto keep = [](const char* level, int frames) {
        BestRun run;
        run.key = level;
        run.frames = frames;
        run.path.assign(std::size_t(frames) + 1, ghostpath::Sample{});
        ASSERT_TRUE(bestrun::offer(run));
    };
    // At 60 frames a second, 2639 frames are 43.983 seconds, shown as 00:43.98, and 60 * 75 frames
    // are 01:15.00. The run for W02 L01 belongs to another world and must not appear on this grid.
    keep("W01 L01", 2639);
    keep("W01 L03", 60 * 75);
    keep("W02 L01", 30);
    // An unreadable run must leave plate 4 without a time, and its file is set aside under a
    // .corrupt name, which the last check looks for.
    writeRaw(bestrun::pathFor("W01 L04"), "not a run");
    NewSelectLevelLayer* grid = open(0);
    ASSERT_NE(grid, nullptr);
    const std::pair<int, const char*> shown[] = {
        {1, "00:43.98"}, {2, ""}, {3, "01:15.00"}, {4, ""}, {10, ""}};
    for (const auto& [n, text] : shown) {
        auto* time = dynamic_cast<engine::Label*>(grid->getPlate(n)->getChildByName("bestTime"));
        // A missing label and an empty one count the same here, so plates without a run may simply
        // have no "bestTime" child.
        EXPECT_EQ(time ? time->getString() : "", text) << "plate " << n;
        if (time) EXPECT_LT(time->getPositionY(), 0) << "under the plate";
    }
    EXPECT_TRUE(exists(bestrun::pathFor("W01 L04") + ".corrupt"));
}

TEST_F(LevelGrid, PlatesForTheDefaultSaveAndAfterProgress) {
    NewSelectLevelLayer* grid = open(0);
    ASSERT_NE(grid, nullptr);
    for (int n = 1; n <= 10; ++n) {
        CustomMenuItemImage* plate = grid->getPlate(n);
        ASSERT_NE(plate, nullptr) << n;
        EXPECT_EQ(plate->isEnabled(), n == 1) << "only the first level is open at first: " << n;
        EXPECT_EQ(plate->getColor() == NewSelectLevelLayer::kClosedTint, n != 1) << n;
        EXPECT_EQ(lit(plate), 0) << n;
        char expected[8];
        std::snprintf(expected, sizeof expected, "%02d", n);
        EXPECT_EQ(number(plate), expected);
    }

    GameManager* gm = GameManager::shared();
    // The last argument is the number of diamonds, which the lit marks must repeat. The grid is
    // opened again after these calls so that its plates are built from the changed statuses.
    gm->setStatusForLevel("W01 L01", "complete", 2);
    gm->setStatusForLevel("W01 L02", "open", 0);
    gm->setStatusForLevel("W01 L02", "complete", 3);
    gm->setStatusForLevel("W01 L03", "open", 0);
    grid = open(0);
    EXPECT_EQ(lit(grid->getPlate(1)), 2) << "two lit marks for two diamonds";
    EXPECT_EQ(lit(grid->getPlate(2)), 3);
    EXPECT_TRUE(grid->getPlate(2)->isEnabled()) << "a complete level is pressable like an open one";
    EXPECT_TRUE(grid->getPlate(3)->isEnabled());
    EXPECT_EQ(grid->getPlate(3)->getColor(), engine::Color3B::WHITE);
    EXPECT_FALSE(grid->getPlate(4)->isEnabled());

    // Numbers run on across worlds with ten plates each: index 2 gives 2 * 10 + 1 = 21 for the
    // first plate and 30 for the last.
    grid = open(2);
    EXPECT_EQ(number(grid->getPlate(1)), "21") << "the third world counts from 21";
    EXPECT_EQ(number(grid->getPlate(10)), "30");
}

TEST_F(LevelGrid, APlateStartsItsLevelWithTheWorldsMusic) {
    // Presses on frame 0, releases on frame 1 and runs on to 30 frames so that a fade can finish,
    // since screen returns null during a transition. Callers pass a plate's own position as the
    // screen point, which is right only while its parents add no offset.
    auto tapAt = [this](engine::Vec2 p) {
        const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
        play("0 down " + at + "\n1 up " + at + "\n", 30);
    };
    NewSelectLevelLayer* grid = open(0);
    tapAt(grid->getPlate(5)->getPosition());
    // Comparing with the same pointer shows that the grid was not replaced, not even by a new
    // grid.
    EXPECT_EQ(screen<NewSelectLevelLayer>(), grid) << "a closed plate ignores the tap";

    GameManager::shared()->unlockAllLevels();
    grid = open(0);
    tapAt(grid->getPlate(7)->getPosition());
    ASSERT_NE(screen<NewPlayInterfaceLayer>(), nullptr);
    // Plates count from 1 and level indices from 0, so plate 7 starts index 6.
    EXPECT_EQ(GameManager::shared()->getCurrentLevelIndex(), 6);
    EXPECT_NE(audio->musicFile().find("korvo_music_level_1"), std::string::npos) << audio->musicFile();
}

TEST_F(LevelGrid, BackButtonAndBackKeyReturnToTheCarouselOnRelease) {
    open(0);
    harness->keyPress(engine::KeyCode::KEY_BACK);
    // Thirty frames are enough for a change of screen to show, so a reaction to the press alone
    // would be caught before the key is released.
    harness->step(30);
    EXPECT_NE(screen<NewSelectLevelLayer>(), nullptr) << "pressing the back key does nothing";
    harness->keyRelease(engine::KeyCode::KEY_BACK);
    ASSERT_TRUE(stepUntilScreen<NewSelectWorldLayer>(30));
    EXPECT_FALSE(screen<NewSelectWorldLayer>()->getNeedUnlockAnimation());
    EXPECT_NE(audio->musicFile().find("korvo_main_soundtrack"), std::string::npos) << "the menu theme plays";

    // The second way back starts from a fresh grid, because the back key has already left the
    // first one.
    NewSelectLevelLayer* grid = open(0);
    const engine::Vec2 b = grid->getBackButton()->getPosition();
    play("0 down " + std::to_string(b.x) + " " + std::to_string(b.y) + "\n1 up " + std::to_string(b.x) + " " +
             std::to_string(b.y) + "\n",
         30);
    EXPECT_NE(screen<NewSelectWorldLayer>(), nullptr);
}

} // namespace
