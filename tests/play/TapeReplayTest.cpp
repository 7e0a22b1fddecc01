// Every shipped tape must still finish its level with all three diamonds, on the very frame
// its header recorded: a change of feel that moves the result has to remake the tapes.
#include "app/DeveloperStart.h"
#include "engine/base/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/GameManager.h"
#include "play/NewPlayInterfaceLayer.h"
#include "play/TapePlayer.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> shippedTapes() {
    std::vector<fs::path> tapes;
    for (const auto& e : fs::directory_iterator(fs::path(KORVO_SOURCE_DIR) / "tapes")) {
        if (e.path().extension() == ".tape") tapes.push_back(e.path());
    }
    // Directory iteration has no fixed order, so sorting makes the tapes run in the same order
    // everywhere.
    std::sort(tapes.begin(), tapes.end());
    return tapes;
}

// Drops only the leading "# ", so a header line "# result: finish ..." comes back as "result:
// finish ..." and compares directly with a run's outcome. With no such line the result is empty,
// which no finishing run can equal.
std::string recordedResult(const fs::path& tape) {
    std::ifstream in(tape);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# result: ", 0) == 0) return line.substr(2);
    }
    return {};
}

TEST(TapeReplay, EveryShippedTapeFinishesItsLevelWithAllDiamonds) {
    const auto tapes = shippedTapes();
    // Without a minimum, an empty folder would skip the loop and pass.
    ASSERT_GE(tapes.size(), 5u);
    for (const fs::path& path : tapes) {
        SCOPED_TRACE(path.filename().string());
        korvo::test::Harness h({960, 540.85f});
        auto* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(KORVO_TEST_RES_DIR);
        fu->setSearchPaths({"", "res/ipad"});
        const std::string data = fs::temp_directory_path() / ("korvo-tape-" + path.stem().string() + "/");
        fs::create_directories(data);
        fu->setWritablePath(data);
        // Reload and reset follow the change of writable path, so this tape does not start from
        // values held for the one before.
        engine::UserDefault::getInstance()->reload();
        GameManager::resetSharedForTests();

        auto level = parseLevelArgument(path.stem().string()); // "W01L03"
        ASSERT_TRUE(level);
        std::string error;
        auto tape = platform::InputTape::load(path.string(), &error);
        ASSERT_TRUE(tape) << error;
        // createScene takes no level, so the indices must be set in the manager first, and after
        // its reset.
        GameManager::shared()->setCurrentWorldIndex(level->worldIndex);
        GameManager::shared()->setCurrentLevelIndex(level->levelIndex);
        h.run(NewPlayInterfaceLayer::createScene());
        const TapeRunResult result = playTape(*tape, tape->lastFrame() + 60 * 60);
        // A prefix test: the space after the 3 keeps a count such as 30 from matching. It also
        // catches a header that itself recorded fewer diamonds.
        EXPECT_EQ(result.outcome.rfind("result: finish diamonds: 3 ", 0), 0u) << result.outcome;
        EXPECT_EQ(result.outcome, recordedResult(path));

        h.resetEngine({960, 540.85f});
        GameManager::resetSharedForTests();
        // The writable path leaves the directory before the directory is deleted.
        fu->setWritablePath("");
        fs::remove_all(data);
    }
}

} // namespace
