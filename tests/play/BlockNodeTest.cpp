/*
 * Builds blocks from short record lists and inspects the child nodes that result, from side walls
 * and floor line to mirroring and drawing order. A test calls build, which puts a fresh block into
 * a new physics scene, then picks children out by name. The scene and the records live in the
 * fixture, so a second build in the same test replaces both.
 */
#include "support/PlayTestEnv.h"

#include "engine/physics/PhysicsShape.h"
#include "play/BlockNode.h"

using namespace engine;
using playtest::Rec;
using playtest::records;

namespace {

class BlockNodeTest : public playtest::PlayTest {
  protected:
    // The position is set before initWithArray because the block's y decides whether it gets a
    // floor line. The records go into a member, since the block is handed their address.
    BlockNode* build(const std::vector<Rec>& recs, float y = 0, bool mirrored = false) {
        scene = h.run(Scene::createWithPhysics());
        data = records(recs);
        BlockNode* block = BlockNode::create();
        block->setPosition(Vec2(0, y));
        scene->addChild(block);
        block->initWithArray(&data, mirrored);
        return block;
    }
    // Looks at direct children only and keeps their order, which the index checks in the tests
    // rely on.
    static std::vector<Node*> named(BlockNode* block, const std::string& name) {
        std::vector<Node*> out;
        for (Node* c : block->getChildren()) {
            if (c->getName() == name) out.push_back(c);
        }
        return out;
    }
    Scene* scene = nullptr;
    ValueVector data;
};

TEST_F(BlockNodeTest, SideWallsGoUpInThousandsPastTheTop) {
    struct Case {
        int height;
        std::size_t segmentsPerSide;
    };
    // A side has the height in thousands, rounded up, plus two segments: 2500 gives 3 + 2 = 5, the
    // last starting at 4000.
    for (Case c : {Case{0, 2}, Case{999, 3}, Case{2500, 5}}) {
        std::vector<Rec> recs;
        if (c.height > 0) recs.push_back({"rect", 100, c.height - 20, 300, c.height});
        BlockNode* block = build(recs);
        EXPECT_EQ(block->getContentSize().height, float(c.height));
        auto walls = named(block, "rectWall");
        ASSERT_EQ(walls.size(), 2 * c.segmentsPerSide) << c.height;
        EXPECT_EQ(walls[0]->getPosition(), Vec2(0, 0));
        EXPECT_EQ(walls[1]->getPosition(), Vec2(920, 0));
        EXPECT_EQ(walls.back()->getPositionY(), float(1000 * (c.segmentsPerSide - 1)));
    }
}

TEST_F(BlockNodeTest, FloorLineOnlyForABlockAtTheBottom) {
    EXPECT_EQ(named(build({}, 0), "line").size(), 1u);
    EXPECT_EQ(named(build({}, 500), "line").size(), 0u);
}

TEST_F(BlockNodeTest, RecordsThatCannotBuildAreSkippedAndTheRestStays) {
    BlockNode* block = build({
        {"rect", 100, 100, 100, 100},     // equal points
        {"rectWall", 100, 100, 300, 200}, // not a level kind
        {"teleportX", 100, 100, 300, 200},
        {"hero", 50, 50, 50, 50},
        {"rect", 300, 200, 100, 100},
    });
    EXPECT_EQ(block->getHero(), nullptr);
    auto rects = named(block, "rect");
    ASSERT_EQ(rects.size(), 1u);
    // The record runs from (300, 200) to (100, 100); the points are put in order, so the position
    // is the lower left corner and the size stays positive.
    EXPECT_EQ(rects[0]->getPosition(), Vec2(100, 100));
    EXPECT_EQ(rects[0]->getContentSize(), Size(200, 100));
    EXPECT_EQ(named(block, "rectWall").size(), 2 * 3u); // only the block's own walls (height 200)
}

TEST_F(BlockNodeTest, MirroringChangesOnlyX) {
    BlockNode* block = build({{"rect", 40, 100, 200, 160}}, 0, true);
    auto rects = named(block, "rect");
    ASSERT_EQ(rects.size(), 1u);
    // The span 40 to 200 is reflected in a width of 960, so its right edge gives the new left one:
    // 960 - 200 = 760.
    EXPECT_EQ(rects[0]->getPosition(), Vec2(760, 100));
    EXPECT_EQ(rects[0]->getContentSize(), Size(160, 60));
}

TEST_F(BlockNodeTest, ElementsKeepFileOrderWithinTheirDrawingOrder) {
    BlockNode* block =
        build({{"star", 100, 100, 101, 100}, {"rect", 300, 300, 400, 320}, {"star", 200, 100, 201, 100}});
    std::vector<Node*> stars = named(block, "star");
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(stars[0]->getLocalZOrder(), 11);
    EXPECT_EQ(named(block, "rect")[0]->getLocalZOrder(), 10);
    // Both stars share one drawing order, so only their order in the list can put the one at x 100
    // first.
    EXPECT_LT(stars[0]->getPositionX(), stars[1]->getPositionX());
}

TEST_F(BlockNodeTest, GeometryFromRecords) {
    BlockNode* block =
        build({{"line", 0, 5, 960, 5}, {"triangle", 100, 100, 100, 50}, {"lineWall", 100, 100, 200, 300}});
    auto lines = named(block, "line");
    // At y 0 the block adds a floor line of its own, so the record's line need not be the only
    // one.
    ASSERT_GE(lines.size(), 1u);
    // The line hangs below its points and is 40 thick: 5 - 40 = -35.
    EXPECT_EQ(lines[0]->getPosition(), Vec2(0, -35));
    EXPECT_EQ(lines[0]->getContentSize(), Size(960, 40));
    auto spikes = named(block, "triangle");
    ASSERT_EQ(spikes.size(), 1u);
    PhysicsBody* spikeBody = spikes[0]->getPhysicsBody();
    ASSERT_NE(spikeBody, nullptr);
    EXPECT_EQ(spikeBody->getShapes().front()->getOffset(), Vec2(-12, -24));
    auto bars = named(block, "lineWall");
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->getPhysicsBody(), nullptr);
}

} // namespace
