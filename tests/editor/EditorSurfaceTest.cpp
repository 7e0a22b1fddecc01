// The block editor driven as a developer drives it, by tapes of touches and keys on the real
// editor scene: placing on the grid, strip drags, deleting, flipping, saving, undo and redo,
// scrolling a tall block, trying a block out from where one looks, and the question before
// unsaved work would be lost.
#include "editor/EditorTestEnv.h"

#include "editor/EditorHistory.h"
#include "elements/ElementKinds.h"
#include "engine/storage/Plist.h"
#include "engine/storage/UserDefault.h"
#include "game/PlayerFile.h"
#include "play/HeroNode.h"

#include <cmath>

using namespace engine;
using editortest::EditorTest;
using playtest::Rec;

namespace {

using Records = std::vector<std::string>;

// Adds nothing to EditorTest; it gives these tests a suite name of their own.
class EditorSurface : public EditorTest {};

TEST_F(EditorSurface, PlacingSnapsBothPointsToTheGridAndEqualPointsPlaceNothing) {
    // Raw tapes hold screen positions, while drag() is given positions in the block. With the view
    // resting below the floor the two differ in height, which is why a touch at y 364 lands on y
    // 300.
    startEditor({});
    const struct {
        int tool;
        const char* tape;
        // The records the case is expected to add. A null tape means that the loop below picks a
        // drag to suit the tool.
        Records placed;
    } cases[] = {
        {elementcode::kRect, "0 down 300 264\n2 up 300 264\n", {}},                 // a tap: equal points
        {elementcode::kRect, "0 down 300 364\n1 move 305 370\n2 up 305 370\n", {}}, // both snap to (300, 300)
        {elementcode::kRect, nullptr, {"rect 200 100 400 160"}},                    // drawn right to left, up
        {elementcode::kStar, nullptr, {"star 480 300 500 320"}},
    };
    // The cases share one editor, so records pile up; the count carried over tells where the
    // current case's own records begin.
    std::size_t count = 0;
    for (const auto& c : cases) {
        useTool(c.tool);
        if (c.tape) {
            play(c.tape);
        } else if (c.tool == elementcode::kRect) {
            // Rounding to the nearest 20 takes (397, 151) to (400, 160) and (203, 107) to (200,
            // 100). A rect is then recorded from its lower-left corner, whichever way it was
            // drawn.
            play(drag(397, 151, 203, 107));
        } else {
            // Here (483, 298) goes to (480, 300) and (497, 323) to (500, 320).
            play(drag(483, 298, 497, 323));
        }
        const Records now = records();
        ASSERT_EQ(now.size(), count + c.placed.size()) << (c.tape ? c.tape : "drag");
        for (std::size_t i = 0; i < c.placed.size(); ++i)
            EXPECT_EQ(now[count + i], c.placed[i]);
        count = now.size();
    }
}

TEST_F(EditorSurface, AStripDragMovesEverythingAboveTheTouchOntoTheGrid) {
    startEditor({{"rect", 100, 100, 300, 140},
                 {"rect", 100, 300, 300, 340},
                 {"star", 480, 500, 500, 520},
                 {"hero", 200, 260, 300, 260}});
    // The 47 of the drag becomes a move of 40, the nearest grid step. The touch is at y 200, so
    // the pieces at 300, 500 and 260 move, while the rect at 100 stays where it is.
    play(drag(20, 200, 20, 247, 4)); // on the left wall strip, up by 47
    EXPECT_EQ(records(), (Records{"rect 100 100 300 140", "rect 100 340 300 380", "star 480 540 500 560",
                                  "hero 200 300 300 300"}));
    for (Node* n : gm->getElements()->get())
        EXPECT_EQ(std::fmod(n->getPositionY(), 20.0f), 0.0f) << n->getName();
    // The list of elements being moved has to be empty once the finger lifts, or the next drag
    // would start with leftovers.
    EXPECT_TRUE(gm->getMoveElementsAr()->get().empty());

    // A touch at y 50 lies under the whole block, so the lowest rect moves as well: 10 - 50 = -40
    // takes it from 100 to 60.
    play(drag(940, 50, 940, 10, 2)); // the right strip works downwards too
    EXPECT_EQ(records().at(0), "rect 100 60 300 100");
}

TEST_F(EditorSurface, DeletingTakesOnlyTheElementsWhosePositionLiesInTheRectangle) {
    startEditor({{"rect", 100, 100, 300, 200}, // position (100, 100): inside
                 {"star", 400, 120, 420, 140}, // inside
                 {"rect", 60, 60, 500, 400},   // overlaps the area, but its position is outside
                 {"star", 600, 120, 620, 140}});
    useTool(editortool::kDelete);
    // The area runs from (90, 90) to (450, 250). The big rect covers it, but its position (60, 60)
    // is outside, and the second star at x 600 lies beyond the right edge.
    play(drag(90, 90, 450, 250));
    EXPECT_EQ(records(), (Records{"rect 60 60 500 400", "star 600 120 620 140"}));
}

TEST_F(EditorSurface, FlippingTwiceRestoresThePlacement) {
    const std::vector<Rec> block = {{"rect", 100, 100, 300, 140},
                                    {"star", 480, 300, 500, 320},
                                    {"triangle", 200, 140, 240, 140},
                                    {"hero", 200, 40, 300, 40},
                                    {"line", 0, 5, 700, 5}};
    startEditor(block);
    // The comparison uses what the editor reports after opening, so the order in which it stores a
    // kind's two points does not matter here.
    const Records drawn = records();
    // The block is 960 wide, so x becomes 960 - x: the rect's edges 100 and 300 turn into 860 and
    // 660, and it is recorded from the smaller one. Heights stay the same.
    play("0 key F\n");
    EXPECT_EQ(records().at(0), "rect 660 100 860 140") << "mirrored about the middle";
    play("0 key F\n");
    EXPECT_EQ(records(), drawn);
}

TEST_F(EditorSurface, UndoGivesBackTheExactRecordsOfEveryKindOfChangeAndRedoDoesItAgain) {
    const std::vector<Rec> block = {
        {"rect", 100, 100, 300, 140}, {"rect", 400, 300, 600, 340}, {"star", 480, 500, 500, 520}};
    // One kind of change per case. The tapes are aimed at this block: the delete area holds just
    // the second rect's position, the move starts inside the first rect, the resize starts inside
    // the second, and the strip drag starts between the first rect and the rest.
    const struct {
        const char* change;
        int tool;
        std::string tape;
    } cases[] = {
        {"place", elementcode::kRect, drag(100, 400, 300, 440)},
        {"delete", editortool::kDelete, drag(380, 280, 620, 360)},
        {"move", editortool::kMove, drag(200, 120, 263, 181)},
        {"resize", editortool::kResize, drag(500, 320, 541, 362)},
        {"flip", elementcode::kRect, "0 key F\n"},
        {"strip drag", elementcode::kRect, drag(20, 200, 20, 260)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh editor for each case starts with an empty history, which the last check of the
        // loop needs: its second undo must find nothing.
        startEditor(block);
        const Records before = records();
        useTool(c.tool);
        play(c.tape);
        const Records after = records();
        // If the tape missed its target, the undo checks below would compare equal records and
        // pass without an undo having happened.
        ASSERT_NE(after, before) << "the change did something";
        play("0 key Ctrl+Z\n");
        EXPECT_EQ(records(), before);
        play("0 key Ctrl+Shift+Z\n");
        EXPECT_EQ(records(), after);
        play("0 key Ctrl+Z\n2 key Ctrl+Y\n");
        EXPECT_EQ(records(), after) << "Ctrl+Y redoes too";
        // The first undo takes back the change and the second has no step left. Opening the block
        // is not a step, so undo cannot empty the surface.
        play("0 key Ctrl+Z\n2 key Ctrl+Z\n");
        EXPECT_EQ(records(), before) << "nothing further back than the opened block";
    }
}

TEST(EditorHistory, KeepsHundredsOfStepsAndANewChangeDropsWhatCouldBeRedone) {
    EditorHistory history;
    // State i holds i stars, so no two states are equal and a wrong undo step shows at once. 251
    // states make 250 steps.
    std::vector<BlockRecords> states(251);
    for (std::size_t i = 1; i < states.size(); ++i) {
        states[i] = states[i - 1];
        states[i].push_back({"star", Vec2(float(i), 0), Vec2(float(i) + 20, 20)});
        history.record("place star", states[i - 1], states[i]);
    }
    // A step whose before and after are the same is not kept, so the count stays at 250 and an
    // undo never appears to do nothing.
    history.record("nothing", states.back(), states.back());
    EXPECT_EQ(history.undoCount(), 250u);
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        // undo() hands out the records as they were before the step: from state 250 the first call
        // gives state 249 and the last one state 0. After that it answers null.
        const BlockRecords* back = history.undo();
        ASSERT_NE(back, nullptr) << i;
        EXPECT_TRUE(sameRecords(*back, states[i - 1])) << i;
    }
    EXPECT_EQ(history.undo(), nullptr);
    // One redo leads from state 0 to state 1 and leaves 249 more steps ahead. Recording the flip
    // from there must drop them, as they no longer follow from the present state.
    ASSERT_NE(history.redo(), nullptr);
    history.record("flip", states[1], states[0]);
    EXPECT_EQ(history.redo(), nullptr);
    EXPECT_EQ(history.undoName(), "flip");
}

TEST_F(EditorSurface, SavingAppendsANewBlockThenReplacesItInPlaceAndItReopensTheSame) {
    // The lowest rect starts at x 40, the left wall's inner face, and the highest ends at 920, the
    // right wall's. These two decide the "left" and "right" expected as border types below.
    startEditor({{"rect", 40, 100, 300, 140}, {"rect", 600, 700, 920, 740}, {"hero", 200, 140, 300, 140}});
    const std::size_t blocksBefore = gm->getDataDict()->get().at("blocks").asValueVector().size();
    editor->setNameBlock("new one");
    play("0 key Ctrl+S\n");
    // Looks the list up afresh on each call, because a save changes it and a reference taken
    // earlier might no longer hold.
    auto blocks = [&]() -> const ValueVector& {
        return gm->getDataDict()->get().at("blocks").asValueVector();
    };
    ASSERT_EQ(blocks().size(), blocksBefore + 1);
    const ValueMap& saved = blocks().back().asValueMap();
    EXPECT_EQ(saved.at("name").asString(), "new one");
    EXPECT_EQ(saved.at("downType").asString(), "left");
    EXPECT_EQ(saved.at("upType").asString(), "right");
    EXPECT_FALSE(surface->hasUnsavedChanges());

    useTool(elementcode::kStar);
    play(drag(480, 300, 500, 320));
    EXPECT_TRUE(surface->hasUnsavedChanges());
    play("0 key Ctrl+S\n");
    ASSERT_EQ(blocks().size(), blocksBefore + 1) << "saved again: replaced, not appended";
    // The three elements the block was opened with and the star that was added.
    EXPECT_EQ(blocks().back().asValueMap().at("elements").asValueVector().size(), 4u);
    const plist::ParseResult file = plist::parseFile(playerfile::pathFor("skyLadder_levelDict.plist"));
    ASSERT_TRUE(file.ok);
    EXPECT_EQ(file.root.asValueMap(), gm->getDataDict()->get());

    const Records drawn = records();
    // Opening another block in between makes the editor build "new one" again from its saved
    // records, so the comparison does not just see the elements that were already there.
    gm->openBlock(kBlock);
    gm->openBlock("new one");
    h.step();
    EXPECT_EQ(records(), drawn);
    EXPECT_EQ(editor->getNameBlock(), "new one");

    // The next session edits the developer's copy, so its next save keeps this block.
    Director::getInstance()->reset();
    // With the old manager gone, its dictionary is gone too, so a block found by the new one must
    // have been read from the file.
    GameManager::resetSharedForTests();
    gm = GameManager::shared();
    h.run(EditorInterfaceLayer::createScene());
    h.step();
    EXPECT_NE(GameManager::getObjectForTypeAndName(&gm->getDataDict()->get(), "blocks", "new one"), nullptr);
}

TEST_F(EditorSurface, SavingWithoutANameSavesNothingAndSaysSo) {
    startEditor({{"rect", 100, 100, 300, 140}});
    // A name of nothing but blanks counts as no name.
    editor->setNameBlock("   ");
    // A copy taken before the key press, so that a change made to the live dictionary would show
    // in the comparison.
    const ValueMap dict = gm->getDataDict()->get();
    play("0 key Ctrl+S\n");
    EXPECT_EQ(gm->getDataDict()->get(), dict);
    EXPECT_TRUE(h.logged("Name the block first"));
}

TEST_F(EditorSurface, ATallBlockIsMovedThroughWithTheWheelPagesHomeAndEnd) {
    // Twenty rects from y 0 to 4750, shifted between x 100 and 350 in turn, and one more whose top
    // edge puts the block's upper end at exactly 5000.
    std::vector<Rec> tall;
    for (int y = 0; y < 5000; y += 250)
        tall.push_back({"rect", 100 + y % 500, y, 300 + y % 500, y + 40});
    tall.push_back({"rect", 400, 4960, 600, 5000});
    startEditor(tall);
    EXPECT_EQ(surface->getViewBottom(), -LevelLayer::kBelowFloor);
    play("0 key End\n");
    EXPECT_GE(surface->getViewBottom() + surface->getViewHeight(), 5000.0f) << "the top is in sight";
    EXPECT_LT(surface->getViewBottom(), 5000.0f);
    play("0 key Home\n");
    EXPECT_EQ(surface->getViewBottom(), -LevelLayer::kBelowFloor);
    play("0 wheel 2\n");
    EXPECT_FLOAT_EQ(surface->getViewBottom(), 2 * LevelLayer::kWheelStep - LevelLayer::kBelowFloor);
    // A page is four fifths of the view, so a fifth of what was in sight stays in sight. Two pages
    // up and one down must leave the view one page above where it started.
    const float page = surface->getViewHeight() * 0.8f;
    const float before = surface->getViewBottom();
    play("0 key PageUp\n2 key PageUp\n");
    EXPECT_NEAR(surface->getViewBottom(), before + 2 * page, 1);
    play("0 key PageDown\n");
    EXPECT_NEAR(surface->getViewBottom(), before + page, 1);
    // Far more wheel steps than the view has room for, so it has to stop at its lowest position.
    play("0 wheel -100\n");
    EXPECT_EQ(surface->getViewBottom(), -LevelLayer::kBelowFloor) << "never below the floor";

    // Drawn high up, an element lands where it was drawn in the block.
    play("0 key End\n");
    useTool(elementcode::kStar);
    const float bottom = surface->getViewBottom();
    // A raw tape is used because the touch is meant as a place on the screen, whatever part of the
    // block is behind it.
    play("0 down 480 200\n1 move 500 220\n2 up 500 220\n");
    // With the view's bottom at 4113, for example, the touch is at 4313 in the block; 4313 / 20 +
    // 0.5 is 216.15, cut to 216, which gives 4320. The second touch is 20 higher and so lands one
    // grid step above.
    const float y = std::trunc((200 + bottom) / 20 + 0.5f) * 20; // scale 1: the screen is the block, shifted
    EXPECT_EQ(records().back(), "star 480 " + num(y) + " 500 " + num(y + 20));
}

TEST_F(EditorSurface, PlayFromHereStartsTheHeroAtTheViewsLowerEdgeAndEditingGivesTheBlockBack) {
    // Floors from wall to wall every 200 give the hero ground to run on wherever the view happens
    // to be.
    std::vector<Rec> tall = {{"hero", 200, 40, 300, 40}};
    for (int y = 0; y < 3000; y += 200)
        tall.push_back({"rect", 40, y, 920, y + 20});
    startEditor(tall);
    const Records drawn = records();
    play("0 key End\n");
    // Kept for two checks: the hero has to start near this height, and the view has to come back
    // to it when the attempt ends.
    const float bottom = surface->getViewBottom();
    play("0 key P\n");
    ASSERT_FALSE(surface->getEditMode());
    HeroNode* hero = surface->getHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->getPositionY(), bottom + 40, 40) << "at the view's lower edge, not the block's start";
    const float x = hero->getPositionX();
    h.step(30);
    EXPECT_NE(hero->getPositionX(), x) << "it runs";
    play("0 key Space\n");
    EXPECT_TRUE(surface->getEditMode());
    EXPECT_EQ(records(), drawn) << "the attempt leaves the block as it was drawn";
    EXPECT_EQ(surface->getViewBottom(), bottom);
    EXPECT_FALSE(surface->hasUnsavedChanges());

    play("0 key Space\n"); // Space plays the block's own hero
    ASSERT_NE(surface->getHero(), nullptr);
    // The view is still high up, yet the hero is at its recorded y of 40: Space goes by the block
    // and P by the view.
    EXPECT_NEAR(surface->getHero()->getPositionY(), 40, 20);
}

TEST_F(EditorSurface, ABlockWithoutAHeroIsTriedWithOneAtItsStartAndGivenBackWithout) {
    startEditor({{"rect", 40, 0, 920, 20}, {"star", 300, 100, 320, 120}});
    const Records drawn = records();
    play("0 key End\n"); // wherever the view is, Space starts at the block's start
    play("0 key Space\n");
    ASSERT_FALSE(surface->getEditMode());
    HeroNode* hero = surface->getHero();
    ASSERT_NE(hero, nullptr) << "an empty field would show nothing of the block";
    // The lowest floor's top edge is at 20, so a height between 20 and 60 means that the hero was
    // put down at the block's start.
    EXPECT_NEAR(hero->getPositionY(), 40, 20);
    const float x = hero->getPositionX();
    h.step(30);
    EXPECT_NE(hero->getPositionX(), x) << "it runs";
    EXPECT_FALSE(surface->hasUnsavedChanges()) << "the borrowed hero is no change to the block";

    play("0 key Space\n");
    EXPECT_TRUE(surface->getEditMode());
    EXPECT_EQ(records(), drawn);
    // The lent hero has to leave with the attempt; if it stayed, the next save would write it into
    // the block.
    EXPECT_EQ(surface->getHero(), nullptr);
    EXPECT_FALSE(surface->hasUnsavedChanges());
}

TEST_F(EditorSurface, UnsavedChangesAreAskedAboutBeforeTheyAreLost) {
    startEditor({{"rect", 100, 100, 300, 140}});
    EXPECT_TRUE(Director::getInstance()->requestQuit()) << "nothing to lose: the window closes at once";
    play("0 key Escape\n");
    EXPECT_TRUE(Director::getInstance()->isEnding()) << "nothing to lose: Escape leaves at once";
    // Escape has set the director to ending, so it is reset before a second editor is started for
    // the half with unsaved work.
    Director::getInstance()->reset();

    startEditor({{"rect", 100, 100, 300, 140}});
    useTool(elementcode::kStar);
    play(drag(480, 300, 500, 320));
    const Records edited = records();
    // A refused quit leaves the question on screen. It is answered with N before the loop, so that
    // the first tape there starts without a popup.
    EXPECT_FALSE(Director::getInstance()->requestQuit()) << "closing the window asks first";
    EXPECT_TRUE(editor->hasPopup());
    play("0 key N\n");
    // Three ways to lose the work: a new block, opening another one, and leaving. N and Escape
    // both mean no. The star stays unsaved after each, so the next tape has to bring up the
    // question again.
    for (const char* tape :
         {"0 key Ctrl+N\n3 key N\n", "0 key Ctrl+O\n3 key Escape\n", "0 key Escape\n3 key N\n"}) {
        play(tape);
        EXPECT_FALSE(editor->hasPopup()) << tape;
        EXPECT_EQ(records(), edited) << tape;
        EXPECT_FALSE(Director::getInstance()->isEnding()) << tape;
    }
    play("0 key Ctrl+N\n");
    EXPECT_TRUE(editor->hasPopup());
    // Y goes through with what was asked for, here the new block, so both the records and the name
    // are empty afterwards.
    play("0 key Y\n");
    EXPECT_TRUE(records().empty()) << "discarded for a new block";
    EXPECT_TRUE(editor->getNameBlock().empty());
}

TEST_F(EditorSurface, TheOpenListOpensATappedBlockAndKeepsItsScrollPosition) {
    std::vector<Value> blocks;
    // Thirty rows make the list long enough to scroll. Each block holds one rect, which the last
    // check counts.
    for (int i = 1; i <= 30; ++i)
        blocks.push_back(
            editortest::blockValue("block " + std::to_string(i), {{"rect", 100, 20 * i, 300, 20 * i + 40}}));
    startEditor(blocks, "");
    play("0 key Ctrl+O\n");
    ASSERT_TRUE(editor->hasPopup());
    // The list hangs under the open button at the top right; drag it up by 200.
    play("0 down 855 300\n1 move 855 350\n2 move 855 450\n3 move 855 500\n4 up 855 500\n");
    h.step(120); // the glide runs out
    // The default of -1 tells a position that was not stored from a list stored at its top. The
    // finger moved 200; the bound of 150 leaves room for what the list takes off the drag.
    const int scrolled = UserDefault::getInstance()->getIntegerForKey("openScrollY", -1);
    EXPECT_GT(scrolled, 150);
    play("0 key Escape\n");
    EXPECT_FALSE(editor->hasPopup());
    play("0 key Ctrl+O\n");
    ASSERT_TRUE(editor->hasPopup());
    // The finger goes down and up on one spot, so this is a tap and not a scroll. It is the spot
    // where the drag began, so the row under it shows whether the position was restored.
    play("0 down 855 300\n2 up 855 300\n"); // a tap on a row opens its block
    EXPECT_FALSE(editor->hasPopup());
    const std::string opened = editor->getNameBlock();
    // rfind with position 0 checks that the name starts with "block ", whichever of the thirty was
    // hit.
    EXPECT_EQ(opened.rfind("block ", 0), 0u) << opened;
    EXPECT_NE(opened, "block 1") << "the list opened where it was left, not at its top";
    EXPECT_EQ(static_cast<const GameManager*>(gm)->getCurrentLevelName(), opened);
    EXPECT_EQ(records().size(), 1u);
}

} // namespace
