// A data folder that stops taking writes (read-only here) is told on screen once, however many
// saves fail, and the progress made meanwhile is in the first save that succeeds.
#include "support/GameTestEnv.h"
#include "support/Harness.h"

#include "engine/nodes/Scene.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FaultPoints.h"
#include "screens/SaveFailureNotice.h"

#include <cerrno>

using engine::faultpoints::Step;

namespace {

class SaveFailureNoticeTest : public gametest::GameTest {
  protected:
    void TearDown() override {
        engine::faultpoints::setHookForTests({});
        engine::atomicfile::setFailureListener({});
        GameTest::TearDown();
    }
};

} // namespace

TEST_F(SaveFailureNoticeTest, AReadOnlyDataFolderIsToldOnceAndNothingIsLost) {
    korvo::test::Harness h;
    engine::Scene* scene = h.run(engine::Scene::create());
    h.step();
    GameManager* gm = GameManager::shared();
    savefailure::watch();
    engine::faultpoints::setHookForTests([](Step step) { return step == Step::CreateTemporary ? EROFS : 0; });
    gm->setStatusForLevel("W01 L01", "complete", 2);
    gm->setStatusForLevel("W01 L02", "complete", 3);
    gm->openSkin("hero4");
    int notices = 0;
    for (engine::Node* child : scene->getChildren())
        notices += child->getTag() == savefailure::kNoticeTag;
    EXPECT_EQ(notices, 1);
    h.step(60 * 6);
    EXPECT_EQ(scene->getChildByTag(savefailure::kNoticeTag), nullptr) << "the notice goes after a while";

    engine::faultpoints::setHookForTests({});
    gm->setStatusForLevel("W01 L03", "open", 0);
    GameManager* next = relaunch();
    EXPECT_EQ(next->getValueFromLevel("W01 L01"), 2);
    EXPECT_EQ(next->getValueFromLevel("W01 L02"), 3);
    EXPECT_EQ(next->getStatusForLevel("W01 L03"), "open");
    EXPECT_TRUE(next->isOpenSkin("hero4")) << "the catalogue is written with the next save";
}
