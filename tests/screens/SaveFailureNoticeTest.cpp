// A data folder that stops taking writes (read-only here) is told on screen once, however many
// saves fail, and the progress made meanwhile is in the first save that succeeds.
#include "support/GameTestEnv.h"
#include "support/Harness.h"

#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FaultPoints.h"
#include "engine/storage/FileUtils.h"
#include "screens/SaveFailureNotice.h"
#include "services/LocalizedString.h"

#include <cerrno>

using engine::faultpoints::Step;

namespace {

// The fault hook, the failure listener, KORVO_LANG and the string cache all outlive a single test,
// so TearDown resets each of them before the base class cleans up.
class SaveFailureNoticeTest : public gametest::GameTest {
  protected:
    void TearDown() override {
        engine::faultpoints::setHookForTests({});
        engine::atomicfile::setFailureListener({});
        setenv("KORVO_LANG", "en", 1);
        PurgeLocalizedStringCache();
        GameTest::TearDown();
    }
};

// Returns a marker text instead of failing when the band or its label is absent, so a mismatch in
// the caller prints which part was not there. The label must be the band's first child.
std::string noticeText(engine::Node* parent) {
    engine::Node* band = parent->getChildByTag(savefailure::kNoticeTag);
    if (!band || band->getChildren().empty()) return "<no notice>";
    auto* label = dynamic_cast<engine::Label*>(band->getChildren().front());
    return label ? label->getString() : "<no label>";
}

// Reads the table file directly, past the lookup cache, and gives the expected text independently
// of the code that shows it.
std::string tableText(const std::string& language, const std::string& key) {
    const std::string file =
        engine::FileUtils::getInstance()->getStringFromFile(localized::tableFileForLanguage(language));
    for (const auto& [k, v] : localized::parseTable(file))
        if (k == key) return v;
    return "<absent>";
}

} // namespace

TEST_F(SaveFailureNoticeTest, AReadOnlyDataFolderIsToldOnceAndNothingIsLost) {
    korvo::test::Harness h;
    engine::Scene* scene = h.run(engine::Scene::create());
    h.step();
    GameManager* gm = GameManager::shared();
    savefailure::watch();
    // The hook returns an errno value to fail a step and 0 to let it run. Failing CreateTemporary
    // stops a save at its temporary file, so the three changes below exist only in memory.
    engine::faultpoints::setHookForTests([](Step step) { return step == Step::CreateTemporary ? EROFS : 0; });
    gm->setStatusForLevel("W01 L01", "complete", 2);
    gm->setStatusForLevel("W01 L02", "complete", 3);
    gm->openSkin("hero4");
    int notices = 0;
    for (engine::Node* child : scene->getChildren())
        notices += child->getTag() == savefailure::kNoticeTag;
    EXPECT_EQ(notices, 1);
    // Six seconds at 60 frames a second.
    h.step(60 * 6);
    EXPECT_EQ(scene->getChildByTag(savefailure::kNoticeTag), nullptr) << "the notice goes after a while";

    engine::faultpoints::setHookForTests({});
    // With the hook gone this change triggers the first save that can succeed. Relaunching then
    // shows that it carried the two earlier levels and the skin too.
    gm->setStatusForLevel("W01 L03", "open", 0);
    GameManager* next = relaunch();
    EXPECT_EQ(next->getValueFromLevel("W01 L01"), 2);
    EXPECT_EQ(next->getValueFromLevel("W01 L02"), 3);
    EXPECT_EQ(next->getStatusForLevel("W01 L03"), "open");
    EXPECT_TRUE(next->isOpenSkin("hero4")) << "the catalogue is written with the next save";
}

TEST_F(SaveFailureNoticeTest, TheNoticeSpeaksThePlayersLanguage) {
    korvo::test::Harness h;
    const std::string english = tableText("en", "SaveFailed");
    ASSERT_NE(english, "<absent>");
    for (const char* language : {"en", "de", "ru"}) {
        SCOPED_TRACE(language);
        setenv("KORVO_LANG", language, 1);
        // Without the purge the lookup would go on answering from the previous language's table.
        PurgeLocalizedStringCache();
        engine::Scene* scene = h.run(engine::Scene::create());
        savefailure::show(scene);
        const std::string shown = noticeText(scene);
        EXPECT_EQ(shown, tableText(language, "SaveFailed"));
        // Catches a fallback to English, which the comparison with the language's own table could
        // miss if that table held the English text.
        if (std::string(language) != "en") EXPECT_NE(shown, english);
    }
}
