// What a broken level file does to the play layer: it still starts and runs, and the log says
// what was wrong with the file.
#include "support/PlayTestEnv.h"

#include "play/BlockNode.h"

using namespace engine;
using playtest::Rec;

namespace {

class PlayLevelFileTest : public playtest::PlayTest {};

constexpr int kAbsurd = 2000000000;

} // namespace

// One absurd number used to make the walls, the background or the camera reach that far:
// minutes of work and gigabytes before the first frame.
TEST_F(PlayLevelFileTest, AbsurdCoordinatesAreRefusedAndTheLevelPlaysOn) {
    recordLog();
    writeLevel({{"rect", 0, 0, 960, 40},
                {"hero", 480, 60, 500, 60},
                {"rect", 100, 200, 300, kAbsurd},
                {"lineWall", -kAbsurd, 100, 200, 100},
                {"star", 300, 300, 340, -kAbsurd},
                {"hero", 480, kAbsurd, 500, kAbsurd},
                {"finish", 800, 400, 860, 460}});
    start();
    ASSERT_NE(hero(), nullptr);
    h.step(600);
    EXPECT_LT(hero()->getPositionY(), 1000) << "the hero is the one with sane coordinates";
    const BlockNode* block = nullptr;
    for (Node* c : playLayer()->getChildren())
        if (auto* b = dynamic_cast<BlockNode*>(c)) block = b;
    ASSERT_NE(block, nullptr);
    EXPECT_LT(block->getChildren().size(), 20u) << "walls only up the sane records";
    for (const char* said :
         {"record 3: \"y2\" of rect is 2000000000, outside", "record 4: \"x1\" of lineWall",
          "record 5: \"y2\" of star", "record 6: \"y1\" of hero"})
        EXPECT_NE(logText.find(std::string("level \"W01 L01\", ") + said), std::string::npos) << said << "\n"
                                                                                              << logText;
}

TEST_F(PlayLevelFileTest, ALevelWithoutHeroOrFinishSaysSo) {
    recordLog();
    writeLevel({{"rect", 0, 0, 960, 40}, {"star", 300, 300, 340, 340}});
    start();
    h.step(5);
    EXPECT_EQ(hero(), nullptr);
    EXPECT_TRUE(logged("level \"W01 L01\" has no hero record")) << logText;
    EXPECT_TRUE(logged("level \"W01 L01\" has no finish record")) << logText;
}
