// The endless test play: how blocks chain (mirrored when a block would begin on the side the
// one below ended on), every block once per pass, blocks far below going with the death line,
// and the developer's way in from the command line and back to the editor.
#include "editor/EditorTestEnv.h"

#include "app/DeveloperStart.h"
#include "editor/PlayInterfaceLayer.h"
#include "editor/PlayLevelLayer.h"
#include "elements/ElementKinds.h"
#include "engine/physics/PhysicsBody.h"
#include "game/PlayerFile.h"
#include "play/BlockNode.h"
#include "play/HeroNode.h"

#include <set>

using namespace engine;
using editortest::EditorTest;
using playtest::Rec;

namespace {

TEST(EndlessChaining, MirrorsOnEqualBorderTypesAndAlternatesTheSide) {
    using Side = std::optional<std::string>;
    const struct {
        Side last;
        const char *down, *up;
        bool mirrored;
        Side next;
    } cases[] = {
        {std::nullopt, "left", "right", false, "right"}, // the first block sets the side
        {"right", "left", "right", false, "right"},      // begins on the other side: as drawn
        {"right", "right", "left", true, "right"},       // would repeat the side: mirrored
        {"right", "right", "right", true, "left"},       // mirrored, its top changes sides
        {"left", "left", "left", true, "right"},
        {"left", "error", "left", false, "left"},
        {"left", "", "right", false, "left"}, // no border types: never mirrored
        {"left", "left", "", false, "left"},
        {std::nullopt, "", "", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const PlayLevelLayer::Chaining got = PlayLevelLayer::chain(c.last, c.down, c.up);
        EXPECT_EQ(got.mirrored, c.mirrored) << c.last.value_or("-") << " " << c.down << " " << c.up;
        EXPECT_EQ(got.lastUpType, c.next) << c.last.value_or("-") << " " << c.down << " " << c.up;
    }
    // Two blocks that each begin where the stack ends are both mirrored, and the side alternates.
    Side side = "left";
    for (const char* expected : {"right", "left", "right"}) {
        const PlayLevelLayer::Chaining got = PlayLevelLayer::chain(side, side->c_str(), side->c_str());
        EXPECT_TRUE(got.mirrored);
        EXPECT_EQ(got.lastUpType, Side(expected));
        side = got.lastUpType;
    }
}

class EndlessPlay : public EditorTest {
  protected:
    // A block 700 high (taller than the screen's half, so each hero climbs its own block
    // before the next comes), floors along the left wall and the hero at the bottom.
    static Value block(const std::string& name, const char* down, const char* up) {
        Value v = editortest::blockValue(
            name, {{"rect", 40, 0, 920, 20}, {"rect", 40, 680, 400, 700}, {"hero", 100, 40, 200, 40}});
        v.asValueMap()["downType"] = Value(down);
        v.asValueMap()["upType"] = Value(up);
        return v;
    }
    PlayLevelLayer* startEndless(const std::vector<Value>& blocks) {
        ValueMap root;
        root["blocks"] = Value(ValueVector(blocks.begin(), blocks.end()));
        gm = GameManager::shared();
        gm->setDataDict(PlistDict::create(root));
        h.run(PlayInterfaceLayer::createScene(true));
        h.step();
        return gm->getPlayLevelLayer();
    }
    // Lets the followed hero have its turn, then lifts it near its block's top, which brings
    // the next block in.
    void climb(PlayLevelLayer* layer) {
        h.step(PlayLevelLayer::kTurnFrames);
        HeroNode* hero = layer->getHero();
        ASSERT_NE(hero, nullptr);
        const Vec2 to(hero->getPositionX(),
                      float(layer->getNextBlockY() - 250) - hero->getParent()->getPositionY());
        hero->setPosition(to);
        if (PhysicsBody* body = hero->getPhysicsBody()) body->setVelocity(Vec2::ZERO);
        h.step(2);
    }
};

TEST_F(EndlessPlay, ThreeBlocksGiveThreeDifferentBlocksBeforeANewPass) {
    PlayLevelLayer* layer =
        startEndless({block("A", "left", "left"), block("B", "left", "left"), block("C", "left", "left")});
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getStacked().size(), 1u);
    HeroNode* first = layer->getHero();
    climb(layer);
    ASSERT_EQ(layer->getStacked().size(), 2u);
    EXPECT_NE(layer->getHero(), first) << "the newest block's hero is played";
    EXPECT_EQ(gm->getHeroNode(), layer->getHero());
    EXPECT_FALSE(first->isVisible()) << "the hero below has had its turn";
    EXPECT_FALSE(first->getPhysicsBody()->isEnabled());
    for (int i = 0; i < 2; ++i)
        climb(layer);
    const auto& stacked = layer->getStacked();
    ASSERT_EQ(stacked.size(), 4u);
    std::set<std::string> firstPass;
    for (int i = 0; i < 3; ++i)
        firstPass.insert(stacked[std::size_t(i)].name);
    EXPECT_EQ(firstPass.size(), 3u) << "every block once in a pass";
    EXPECT_EQ(layer->getIndexes().size(), 2u) << "the fourth began a new pass";
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        EXPECT_EQ(stacked[i].y, int(i) * 700);
        EXPECT_EQ(stacked[i].mirrored, i % 2 == 1) << "left on left is mirrored, then right follows left";
    }
    EXPECT_EQ(layer->getHero(), stacked.back().node->getHero());
}

TEST_F(EndlessPlay, BlocksFarBelowGoAndTheDeathLineRisesWithThem) {
    PlayLevelLayer* layer = startEndless({block("A", "left", "right"), block("B", "left", "right")});
    for (int i = 0; i < 3; ++i)
        climb(layer);
    h.step(4);
    const auto& stacked = layer->getStacked();
    ASSERT_GE(stacked.size(), 4u);
    EXPECT_EQ(stacked[0].node, nullptr) << "the first block is far below the screen";
    EXPECT_GE(layer->getDeathLineY(), 700);
    EXPECT_NE(stacked.back().node, nullptr);
}

TEST_F(EndlessPlay, FlatAndShortBlocksDoNotStackForEver) {
    PlayLevelLayer* layer =
        startEndless({editortest::blockValue("flat", {{"line", 0, 5, 960, 5}, {"hero", 100, 40, 200, 40}})});
    h.step(10);
    EXPECT_TRUE(layer->getStacked().empty()) << "a block without height would sit on itself";
    EXPECT_TRUE(h.logged("no block has a height"));

    // Blocks lower than half a screen: each new hero would hand over at once and the stack
    // would climb a block a frame. It fills the screen and waits for the hero instead.
    Value low = editortest::blockValue(
        "low", {{"rect", 40, 0, 920, 20}, {"rect", 40, 160, 200, 200}, {"hero", 100, 40, 200, 40}});
    layer = startEndless({low, low});
    h.step(180);
    const float viewTop = 640 - layer->getPositionY();
    EXPECT_GE(float(layer->getNextBlockY()), viewTop) << "the screen is filled";
    EXPECT_LT(float(layer->getNextBlockY()), viewTop + 200) << layer->getStacked().size() << " blocks";
}

TEST_F(EndlessPlay, TheDevelopersScenesStartOnlyWithDev) {
    gm = GameManager::shared();
    for (const char* scene : {"editor", "endless"}) {
        std::string error;
        EXPECT_EQ(developerStartScene({scene, "", std::nullopt, false, ""}, error), nullptr);
        EXPECT_NE(error.find("--dev"), std::string::npos) << scene;
        error.clear();
        EXPECT_NE(developerStartScene({scene, "", std::nullopt, true, ""}, error), nullptr) << error;
    }
    std::string error;
    EXPECT_EQ(developerStartScene({"play", "1-1", std::nullopt, false, dir + "missing.plist"}, error),
              nullptr);
    EXPECT_NE(error.find("missing.plist"), std::string::npos);
}

TEST_F(EditorTest, ALevelSavedInTheEditorPlaysFromTheWritableCopy) {
    startEditor({});
    const std::vector<Rec> drawn = {
        {"rect", 40, 0, 920, 20}, {"hero", 300, 20, 400, 20}, {"star", 480, 300, 500, 320}};
    for (const Rec& r : drawn) {
        gm->setCurrentEditorMode(elementCodeForName(r.name));
        surface->addElement(r.x1, r.y1, r.x2, r.y2);
    }
    editor->setNameBlock("W02 L03");
    editor->clickSave(nullptr);
    h.step();
    std::string error;
    const std::string file = playerfile::pathFor("skyLadder_levelDict.plist");
    Scene* play = developerStartScene({"play", "2-3", std::nullopt, false, file}, error);
    ASSERT_NE(play, nullptr) << error;
    h.run(play);
    h.step();
    NewPlayLevelLayer* level = gm->getNewPlayLevelLayer();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->getHero(), nullptr) << "the block came from the saved copy, not the shipped file";
    EXPECT_NEAR(level->getHero()->getPositionX(), 300, 10);
}

} // namespace
