// The level and block format: lookups, record reading, block size, the writer and the border
// types of the editor's floor pieces.
#include "support/GameTestEnv.h"

#include "game/BlockFormat.h"

using namespace engine;
using gametest::GameTest;

namespace {

// Checks how level blocks are looked up, read, measured, classified and saved. Small builders make
// the dictionaries and nodes; coordinates are given as text, and a null argument leaves its field
// out, which is how incomplete records are made. Reading tests work on local data and compare the
// records, the size and the log. Editor tests go through the shared GameManager, whose lists
// outlive a test, so those that fill a list also empty it.
Value record(const char* name, const char* x1, const char* y1, const char* x2, const char* y2) {
    ValueMap m;
    if (name) m.insert("name", Value(name));
    if (x1) m.insert("x1", Value(x1));
    if (y1) m.insert("y1", Value(y1));
    if (x2) m.insert("x2", Value(x2));
    if (y2) m.insert("y2", Value(y2));
    return Value(std::move(m));
}

ValueMap block(const std::string& name, ValueVector elements) {
    ValueMap b;
    b.insert("name", Value(name));
    b.insert("elements", Value(std::move(elements)));
    return b;
}

Node* piece(const char* name, float x, float y, float w, float h) {
    Node* n = Node::create();
    n->setName(name);
    n->setPosition(x, y);
    n->setContentSize(Size(w, h));
    return n;
}

class BlockFormatTest : public GameTest {};

} // namespace

TEST_F(BlockFormatTest, LookupsReturnTheFirstMatchAndNullOutsideTheData) {
    ValueMap dict;
    // The two blocks named A differ in their number of records, which shows which one was found.
    // The text at the end can be reached by index, but a search by name has to step over it.
    dict.insert("blocks", Value(ValueVector{Value(block("A", {record("rect", "0", "0", "1", "1")})),
                                            Value(block("A", {})), Value("not a dictionary")}));
    EXPECT_EQ(GameManager::getObjectForType(nullptr, "blocks"), nullptr);
    EXPECT_EQ(GameManager::getObjectForType(&dict, "nope"), nullptr);
    ASSERT_NE(GameManager::getObjectForType(&dict, "blocks"), nullptr);
    EXPECT_NE(GameManager::getObjectForTypeAndIndex(&dict, "blocks", 2), nullptr);
    EXPECT_EQ(GameManager::getObjectForTypeAndIndex(&dict, "blocks", 3), nullptr) << "index == count";
    EXPECT_EQ(GameManager::getObjectForTypeAndIndex(&dict, "blocks", -1), nullptr);
    EXPECT_EQ(GameManager::getObjectForTypeAndIndex(&dict, "name", 0), nullptr) << "not an array";
    const ValueMap* a = GameManager::getObjectForTypeAndName(&dict, "blocks", "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->at("elements").asValueVector().size(), 1u) << "two blocks of one name: the first";
    EXPECT_EQ(GameManager::getObjectForTypeAndName(&dict, "blocks", "B"), nullptr);

    // Compares addresses: the result points into the dictionary and is no copy, so it is valid
    // only as long as the dictionary is.
    EXPECT_EQ(blockformat::findBlockElements(dict, "A"), &a->at("elements").asValueVector());
    EXPECT_EQ(blockformat::findBlockElements(dict, "B"), nullptr);
    EXPECT_EQ(blockformat::findBlockElements(ValueMap(), "A"), nullptr);
}

TEST_F(BlockFormatTest, BrokenRecordsAreSkippedAndTheRestIsRead) {
    // Four of the seven are dropped: the spike without x2, the record without a name, the jump
    // whose two ends are the same point, and the text that is no dictionary.
    ValueVector elements{
        record("rect", "0", "0", "960", "40"),     record("spike", "10", "20", nullptr, "5"),
        record(nullptr, "1", "2", "3", "4"),       record("jump", "100", "100", "100", "100"),
        record("hero", "480", "41", "500", "41"),  Value("junk"),
        record("line", "12.7", "-3", "20", "abc"),
    };
    std::vector<BlockRecord> r = blockformat::readRecords(elements, false);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].name, "rect");
    EXPECT_EQ(r[1].name, "hero");
    EXPECT_EQ(r[1].p1, Vec2(480, 41));
    EXPECT_EQ(r[2].p1, Vec2(12, -3)) << "whole numbers";
    EXPECT_EQ(r[2].p2, Vec2(20, 0));

    // Mirroring turns x into 960 - x and leaves y alone, so the hero's 500 becomes 460. The two
    // points keep their order, so a mirrored rect has its larger x in p1.
    std::vector<BlockRecord> m = blockformat::readRecords(elements, true);
    EXPECT_EQ(m[0].p1.x, 960);
    EXPECT_EQ(m[0].p2.x, 0);
    EXPECT_EQ(m[1].p1, Vec2(480, 41));
    EXPECT_EQ(m[1].p2, Vec2(460, 41));
}

TEST_F(BlockFormatTest, FaultyRecordsAreLoggedWithTheLevelAndRecordNumber) {
    // The record numbers in the log count from 1 and follow the position in this table, so a case
    // added in the middle shifts the numbers expected after it. One million is still accepted in
    // either direction. A record whose two points coincide is dropped without a message.
    const struct {
        Value record;
        bool kept;
        const char* logged; // "" when nothing is said
    } cases[] = {
        {record("rect", "0", "0", "960", "1000000"), true, ""},
        {record("rect", "-1000000", "0", "960", "40"), true, ""},
        {record("rect", "0", "0", "960", "2000000000"), false,
         "record 3: \"y2\" of rect is 2000000000, outside"},
        {record("hero", "1e12", "0", "5", "5"), false, "record 4: \"x1\" of hero is 1e12, outside"},
        {record("line", "0", "-1000001", "5", "5"), false, "record 5: \"y1\" of line is -1000001"},
        {record("star", "1", "2", nullptr, "4"), false, "record 6: has no \"x2\" (star); skipped"},
        {Value(ValueVector{Value(1)}), false, "record 7: not a dictionary"},
        {record("jump", "ten", "0", "5", "5"), true, "record 8: \"x1\" of jump is not a number; read as 0"},
        {record("jump", "3", "3", "3", "3"), false, ""},
    };
    ValueVector elements;
    for (const auto& c : cases)
        elements.push_back(c.record);
    // The lines of the log are counted below, so anything written earlier has to go first.
    logText.clear();
    std::vector<BlockRecord> read = blockformat::readRecords(elements, false, "W01 L07");
    std::size_t kept = 0;
    for (const auto& c : cases) {
        kept += c.kept ? 1 : 0;
        if (*c.logged)
            EXPECT_NE(logText.find(std::string("level \"W01 L07\", ") + c.logged), std::string::npos)
                << c.logged << "\n"
                << logText;
    }
    EXPECT_EQ(read.size(), kept);
    // Six of the nine cases expect a message, one line each. This is counted before blockSize and
    // readBlock go over the same records.
    EXPECT_EQ(std::count(logText.begin(), logText.end(), '\n'), 6) << logText;
    EXPECT_EQ(blockformat::blockSize(elements), Size(960, 1000000)) << "out-of-range rects do not count";
    // Reading records and size together has to agree with the two separate calls above.
    const blockformat::Block both = blockformat::readBlock(elements, false, "W01 L07");
    EXPECT_EQ(both.records.size(), kept);
    EXPECT_EQ(both.size, Size(960, 1000000));
}

// Plain digit runs take a shortcut; texts on either side of it must read as they always did.
TEST_F(BlockFormatTest, CoordinateTextsReadAsWholeNumbers) {
    // A number at the start of the text is enough: 12abc reads as 12 and 7- as 7, without a
    // warning. Fractions are cut towards zero, so -12.9 gives -12. Text with no number reads as 0
    // with a warning, and a value beyond one million drops the whole record.
    const struct {
        const char* text;
        bool kept;
        float x; // when kept
        bool warned;
    } cases[] = {
        {"0", true, 0, false},       {"-0", true, 0, false},          {"007", true, 7, false},
        {"-480", true, -480, false}, {"999999", true, 999999, false}, {"1000000", true, 1000000, false},
        {"1000001", false, 0, true}, {"999999999", false, 0, true},   {"-1000000000", false, 0, true},
        {" 12", true, 12, false},    {"+5", true, 5, false},          {"12abc", true, 12, false},
        {"12.9", true, 12, false},   {"-12.9", true, -12, false},     {"-", true, 0, true},
        {"", true, 0, true},         {"x7", true, 0, true},           {"7-", true, 7, false},
    };
    for (const auto& c : cases) {
        logText.clear();
        // The other three fields are valid and the two heights differ, so whether the record is
        // kept depends on x1 alone.
        const ValueVector elements{record("rect", c.text, "0", "2", "40")};
        const std::vector<BlockRecord> read = blockformat::readRecords(elements, false, "L");
        ASSERT_EQ(read.size(), c.kept ? 1u : 0u) << '"' << c.text << '"';
        if (c.kept) EXPECT_EQ(read[0].p1.x, c.x) << '"' << c.text << '"';
        EXPECT_EQ(!logText.empty(), c.warned) << '"' << c.text << "\"\n" << logText;
        // The width is the larger x of the two points: 7 for 007, but 2 for -480, where x2 wins. A
        // dropped record leaves a size of zero.
        const float width = c.kept ? std::max(c.x, 2.0f) : 0;
        EXPECT_EQ(blockformat::blockSize(elements), Size(width, c.kept ? 40 : 0)) << '"' << c.text << '"';
    }
}

TEST_F(BlockFormatTest, BlockSizeCountsOnlyRects) {
    EXPECT_EQ(
        blockformat::blockSize({record("line", "0", "0", "960", "40"), record("hero", "0", "0", "5", "900")}),
        Size(0, 0));
    // The second rect has its larger y in the first point, so both points have to be measured to
    // reach 1200. The spike is larger in both directions and must not count.
    EXPECT_EQ(blockformat::blockSize({record("rect", "0", "0", "960", "40"),
                                      record("rect", "100", "1200", "40", "0"),
                                      record("spike", "0", "0", "2000", "3000")}),
              Size(960, 1200));
}

TEST_F(BlockFormatTest, BorderTypesOfFloorPieces) {
    // The cases sit on either side of the limits. A piece starting at 40.9 is left and one
    // starting at 41 is not; a right edge at 100 + 820 = 920 is right and one at 919.5 is not. A
    // piece across the full width meets both conditions and counts as left.
    const struct {
        float x, width;
        const char* type;
    } cases[] = {{40.9f, 100, "left"},
                 {0, 960, "left"},
                 {100, 819.5f, "error"},
                 {100, 820, "right"},
                 {41, 800, "error"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameManager::getTypeBorderBlock(piece("rect", c.x, 0, c.width, 40)), c.type) << c.x;
    }
    EXPECT_EQ(GameManager::getTypeBorderBlock(nullptr), "unknown");
}

TEST_F(BlockFormatTest, TheLowestAndHighestFloorPiecesOfTheEditorList) {
    GameManager* gm = GameManager::shared();
    // Holds only if earlier tests left the shared list empty.
    EXPECT_EQ(gm->getMinElement(), nullptr);
    RefVector<Node>& list = gm->getElements()->get();
    // Lies far below the others, but a spike is no floor piece and must not be chosen as the
    // lowest.
    Node* spike = piece("spike", 0, -500, 10, 10);
    Node* low = piece("line", 0, 0, 960, 40);
    Node* lowToo = piece("rect", 500, 20, 10, 20); // same top edge: the first one stays
    Node* high = piece("rect", 100, 300, 10, 40);
    for (Node* n : {spike, low, lowToo, high})
        list.pushBack(n);
    EXPECT_EQ(gm->getMinElement(), low);
    EXPECT_EQ(gm->getMaxElement(), high);
    // The list belongs to the shared manager, so pieces left in it would reach the tests that
    // follow.
    list.clear();
}

TEST_F(BlockFormatTest, SavingABlockAppendsItOnceThenReplacesItInPlace) {
    GameManager* gm = GameManager::shared();
    // The loaded data may already hold blocks, so the test checks growth by one and not a fixed
    // count.
    const std::size_t before = gm->getDataDict()->get()["blocks"].asValueVector().size();
    gm->saveBlockRecords("", {{"rect", {0, 0}, {1, 1}}});
    EXPECT_FALSE(exists(dir + "skyLadder_levelDict.plist")) << "no name, nothing happens";

    gm->saveBlockRecords("test block", {{"spike", {10.4f, 20.6f}, {30, 40}}});
    // This reference is used again after the second save, so the save has to change the array
    // where it is and not put a new one in the dictionary.
    const ValueVector& blocks = gm->getDataDict()->get().at("blocks").asValueVector();
    ASSERT_EQ(blocks.size(), before + 1);
    // Read only before the second save, which replaces the contents of this block.
    const ValueMap& saved = blocks.back().asValueMap();
    EXPECT_EQ(saved.at("downType").asString(), "unknown") << "no floor piece";
    EXPECT_EQ(saved.at("upType").asString(), "unknown");
    const ValueMap& rec = saved.at("elements").asValueVector().at(0).asValueMap();
    EXPECT_EQ(rec.at("x1").asString(), "10");
    EXPECT_EQ(rec.at("y1").asString(), "21") << "%.0f rounds";
    EXPECT_EQ(rec.at("name").asString(), "spike");

    RefVector<Node>& list = gm->getElements()->get();
    // The lower piece starts at x 0, which makes downType left. The upper one ends at 100 + 860 =
    // 960, past the 920 limit, which makes upType right.
    list.pushBack(piece("rect", 0, 0, 960, 40));
    list.pushBack(piece("rect", 100, 500, 860, 40));
    gm->saveBlockRecords("test block", {{"rect", {0, 0}, {960, 40}}, {"rect", {100, 500}, {960, 540}}});
    ASSERT_EQ(blocks.size(), before + 1) << "replaced, not appended";
    EXPECT_EQ(blocks.back().asValueMap().at("elements").asValueVector().size(), 2u);
    EXPECT_EQ(blocks.back().asValueMap().at("downType").asString(), "left");
    EXPECT_EQ(blocks.back().asValueMap().at("upType").asString(), "right");
    // The file has to match the whole dictionary in memory, not just the block that was saved.
    EXPECT_EQ(readPlist(dir + "skyLadder_levelDict.plist"), gm->getDataDict()->get());
    list.clear();
}

TEST_F(BlockFormatTest, DeletingTestElementsDetachesThemAndEmptiesTheList) {
    GameManager* gm = GameManager::shared();
    Node* layer = Node::create();
    // The layer has no parent to keep it alive, so the test holds its own reference until the
    // child count has been checked, and gives it back at the end.
    layer->retain();
    for (int i = 0; i < 3; ++i) {
        Node* wall = piece("rect", 0, 0, 40, 10000);
        layer->addChild(wall);
        // Each wall is now held twice, as a child of the layer and in the list, and the deletion
        // has to undo both.
        gm->getTestElements()->get().pushBack(wall);
    }
    gm->delTestElements();
    EXPECT_TRUE(gm->getTestElements()->get().empty());
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    layer->release();
}

TEST_F(BlockFormatTest, TheIcePatternsOfTheDataFiles) {
    const ValueVector& patterns = GameManager::shared()->getIceMap().at("elements").asValueVector();
    // Without this check an empty list would pass, as the loop would have nothing to test.
    ASSERT_FALSE(patterns.empty());
    for (const Value& p : patterns) {
        EXPECT_FALSE(p.asValueMap().at("mainFilename").asString().empty());
        EXPECT_FALSE(p.asValueMap().at("pieces").asValueVector().empty());
    }
}
