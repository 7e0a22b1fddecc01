// The block editor's element operations with real elements on a drawing surface in a headless
// scene: opening a block, saving it back, the floor pieces and their border types, and the
// test floor and walls.
#include "support/PlayTestEnv.h"

#include "editor/EditorBlock.h"
#include "elements/ElementKinds.h"
#include "engine/storage/Plist.h"
#include "play/BaseElementNode.h"

#include <iterator>
#include <string>
#include <vector>

using namespace engine;
using playtest::Rec;

namespace {

constexpr const char* kBlock = "edit me";

class EditorBlockOpsTest : public playtest::PlayTest {
  protected:
    // The level dictionary holds only `recs` as block "edit me"; the surface stands in for the
    // editor's level layer.
    Node* openOnSurface(const std::vector<Rec>& recs) {
        writeLevel(recs, kBlock);
        gm = GameManager::shared();
        surface = Node::create();
        h.run(Scene::createWithPhysics())->addChild(surface);
        EXPECT_TRUE(editorblock::openBlock(surface, kBlock));
        return surface;
    }
    std::vector<std::string> elementNames() const {
        std::vector<std::string> names;
        for (Node* n : gm->getElements()->get())
            names.push_back(n->getName());
        return names;
    }
    // The saved block's records as "name x1 y1 x2 y2".
    std::vector<std::string> savedRecords(const std::string& name) const {
        std::vector<std::string> out;
        const ValueMap* block =
            GameManager::getObjectForTypeAndName(&gm->getDataDict()->get(), "blocks", name);
        if (!block) return out;
        for (const Value& v : block->at("elements").asValueVector()) {
            const ValueMap& r = v.asValueMap();
            out.push_back(r.at("name").asString() + " " + r.at("x1").asString() + " " +
                          r.at("y1").asString() + " " + r.at("x2").asString() + " " + r.at("y2").asString());
        }
        return out;
    }
    // The saved block's "downType" or "upType"; "" when the block is missing.
    std::string savedBorder(const std::string& name, const char* key) const {
        const ValueMap* block =
            GameManager::getObjectForTypeAndName(&gm->getDataDict()->get(), "blocks", name);
        const Value* v = block ? block->find(key) : nullptr;
        return v ? v->asString() : "";
    }

    GameManager* gm = nullptr;
    Node* surface = nullptr;
};

TEST_F(EditorBlockOpsTest, OpeningBuildsTheUsableRecordsInFileOrderOnTheSurface) {
    openOnSurface({
        {"rect", 300, 200, 100, 100},
        {"bogus", 10, 10, 50, 50},    // no such kind: left out
        {"star", 480, 300, 480, 300}, // equal points
        {"star", 480, 300, 500, 320},
        {"triangle", 200, 100, 200, 124},
        {"hero", 100, 40, 200, 40},
        {"line", 0, 5, 960, 5},
    });
    EXPECT_EQ(elementNames(), (std::vector<std::string>{"rect", "star", "triangle", "hero", "line"}));
    for (Node* n : gm->getElements()->get())
        EXPECT_EQ(n->getParent(), surface) << n->getName();
    EXPECT_EQ(gm->getHeroNode(), gm->getElements()->get().at(3)) << "the hero registers as in play";
    EXPECT_EQ(gm->getTestElements()->get().size(), 3u);
    EXPECT_EQ(surface->getChildrenCount(), 3u + 5u);
    EXPECT_TRUE(h.logged("\"bogus\""));

    // Opening again replaces everything, the test floor and walls included.
    EXPECT_FALSE(editorblock::openBlock(surface, "no such block"));
    EXPECT_TRUE(gm->getElements()->get().empty());
    EXPECT_EQ(gm->getTestElements()->get().size(), 3u);
    EXPECT_EQ(surface->getChildrenCount(), 3u);
    h.step(); // the frame's end lets go of what was made during it
    EXPECT_EQ(gm->getHeroNode(), nullptr) << "the old hero went with the old block";
}

TEST_F(EditorBlockOpsTest, SavingWritesEachElementsOwnPointsAndReopensToTheSameRecords) {
    openOnSurface({
        {"rect", 300, 200, 100, 100}, // stored lower-left first
        {"rect2", 100, 400, 300, 460},
        {"line", 0, 5, 960, 25},
        {"triangle", 100, 100, 60, 100},
        {"star", 480, 300, 500, 320},
        {"finish", 480, 900, 520, 900},
        {"lineWall", 200, 600, 260, 700},
        {"hero", 200, 40, 100, 40},
    });
    const std::vector<std::string> expected = {
        "rect 100 100 300 200",     "rect2 100 400 300 460", "line 0 5 960 25",
        "triangle 100 100 60 100",  "star 480 300 500 320",  "finish 480 900 520 900",
        "lineWall 200 600 260 700", "hero 200 40 100 40",
    };
    gm->saveBlock(kBlock);
    EXPECT_EQ(savedRecords(kBlock), expected);
    const plist::ParseResult written = plist::parseFile(dir + "data/skyLadder_levelDict.plist");
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.root.asValueMap(), gm->getDataDict()->get());

    // What was saved opens and saves to the same records: nothing drifts.
    ASSERT_TRUE(editorblock::openBlock(surface, kBlock));
    gm->saveBlock("copy");
    EXPECT_EQ(savedRecords("copy"), expected);
    EXPECT_EQ(gm->getDataDict()->get().at("blocks").asValueVector().size(), 2u);
}

TEST_F(EditorBlockOpsTest, FloorPiecesAndTheWallsTheyTouch) {
    struct Case {
        Rec rec;
        const char* border;
    };
    const Case cases[] = {
        {{"line", 0, 5, 960, 5}, "left"},        // spans the block: left wins
        {{"rect", 40, 100, 300, 140}, "left"},   // on the left wall's inner face
        {{"rect", 700, 200, 920, 240}, "right"}, // reaches the right wall's inner face
        {{"rect", 100, 300, 900, 340}, "error"}, {{"line", 500, 400, 920, 400}, "right"},
        {{"rect", 41, 500, 919, 540}, "error"},
    };
    std::vector<Rec> recs;
    for (const Case& c : cases)
        recs.push_back(c.rec);
    recs.push_back({"triangle", 100, -300, 100, -276}); // lower, but not a floor piece
    recs.push_back({"star", 480, 2000, 500, 2020});     // higher, but not a floor piece
    openOnSurface(recs);
    const auto& list = gm->getElements()->get();
    ASSERT_EQ(list.size(), std::size(cases) + 2);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(GameManager::getTypeBorderBlock(list.at(i)), cases[i].border) << i;

    EXPECT_EQ(gm->getMinElement(), list.at(0)) << "a line's top edge is its record's y";
    EXPECT_EQ(gm->getMaxElement(), list.at(5));
    gm->saveBlock(kBlock);
    EXPECT_EQ(savedBorder(kBlock, "downType"), "left");
    EXPECT_EQ(savedBorder(kBlock, "upType"), "error");

    // Without floor pieces both ends are unknown.
    ValueMap stars;
    stars.insert("name", Value("stars"));
    stars.insert("elements", Value(playtest::records({{"star", 480, 300, 500, 320}})));
    gm->getDataDict()->get()["blocks"].asValueVector().push_back(Value(stars));
    ASSERT_TRUE(editorblock::openBlock(surface, "stars"));
    gm->saveBlock("stars");
    EXPECT_EQ(savedBorder("stars", "downType"), "unknown");
    EXPECT_EQ(savedBorder("stars", "upType"), "unknown");
}

TEST_F(EditorBlockOpsTest, TestFloorAndWallsComeAndGoWithoutTouchingTheBlock) {
    openOnSurface({{"rect", 100, 100, 300, 200}});
    const auto& walls = gm->getTestElements()->get();
    ASSERT_EQ(walls.size(), 3u);
    const struct {
        Vec2 position;
        Size size;
    } expected[] = {{{0, -40}, {960, 40}}, {{0, 0}, {40, 10000}}, {{920, 0}, {40, 10000}}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(walls.at(i)->getName(), "rect");
        EXPECT_EQ(walls.at(i)->getPosition(), expected[i].position) << i;
        EXPECT_EQ(walls.at(i)->getContentSize(), expected[i].size) << i;
        EXPECT_EQ(walls.at(i)->getParent(), surface);
    }
    EXPECT_FALSE(gm->getElements()->get().contains(walls.at(0))) << "test elements are never saved";

    gm->delTestElements();
    EXPECT_TRUE(gm->getTestElements()->get().empty());
    ASSERT_EQ(surface->getChildrenCount(), 1u);
    EXPECT_EQ(surface->getChildren().at(0), gm->getElements()->get().at(0));
    gm->delTestElements(); // nothing left: nothing happens
    EXPECT_EQ(surface->getChildrenCount(), 1u);
}

TEST_F(EditorBlockOpsTest, PlacingRejectsEqualPointsAndNamesOfNoFileKind) {
    openOnSurface({});
    const BlockRecord rejected[] = {
        {"rect", {100, 100}, {100, 100}}, // equal points
        {"bogus", {100, 100}, {300, 200}},
        {"rectWall", {0, 0}, {40, 1000}}, // only the block makes side walls
        {"", {0, 0}, {10, 10}},
    };
    for (const BlockRecord& r : rejected)
        EXPECT_EQ(editorblock::placeElement(surface, r), nullptr) << '"' << r.name << '"';
    EXPECT_EQ(editorblock::placeElement(nullptr, {"rect", {0, 0}, {10, 10}}), nullptr);
    EXPECT_TRUE(gm->getElements()->get().empty());

    BaseElementNode* rect = editorblock::placeElement(surface, {"rect", {300, 200}, {100, 100}});
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->getParent(), surface);
    EXPECT_EQ(rect->getLocalZOrder(), 0) << "the editor draws in placement order";
    EXPECT_EQ(gm->getElements()->get().back(), rect);
}

// The writer stores each element's node name; every kind, however it is made, carries its
// row's name and tag, and a file kind's name reads back as the same kind.
TEST_F(EditorBlockOpsTest, EveryKindCarriesItsRowsNameAndTag) {
    openOnSurface({});
    for (const ElementKind& kind : elementKinds()) {
        BaseElementNode* e = makeElement(kind, {100, 100}, {200, 160});
        ASSERT_NE(e, nullptr) << kind.name;
        EXPECT_EQ(e->getName(), kind.name);
        if (kind.nodeTag != ElementKind::kNoNodeTag) {
            EXPECT_EQ(e->getTag(), kind.nodeTag) << kind.name;
        }
        EXPECT_EQ(elementCodeForName(e->getName()), kind.inLevelFiles ? kind.code : elementcode::kUnknown)
            << kind.name;
    }
}

TEST_F(EditorBlockOpsTest, TheRegistryEntriesDoNothingWithoutTheEditorsLayers) {
    openOnSurface({{"rect", 100, 100, 300, 200}});
    gm->setCurrentLevelName("kept");
    for (const char* name : {static_cast<const char*>(nullptr), "", kBlock})
        gm->openBlock(name);
    gm->addTestElements();
    EXPECT_EQ(static_cast<const GameManager*>(gm)->getCurrentLevelName(), "kept");
    EXPECT_EQ(elementNames(), std::vector<std::string>{"rect"});
    EXPECT_EQ(gm->getTestElements()->get().size(), 3u);
    EXPECT_EQ(surface->getChildrenCount(), 4u);
}

} // namespace
