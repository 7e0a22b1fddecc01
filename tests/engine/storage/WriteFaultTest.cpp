// Every step of a file replacement failing as a player's machine makes it fail: the file is
// exactly its old or its new contents, nothing is left beside it, the player reads of it once
// in the log, and the next write that can succeed does.
#include "support/Sandbox.h"

#include "engine/base/Log.h"
#include "engine/storage/FaultPoints.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using engine::faultpoints::Step;
using korvo::test::Sandbox;

namespace {

class WriteFaultTest : public Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        engine::setLogSink(
            [this](engine::LogLevel level, const std::string& line) {
                if (level == engine::LogLevel::Error) errors.push_back(line);
                if (level == engine::LogLevel::Info) notes.push_back(line);
            },
            false);
    }
    void TearDown() override {
        engine::faultpoints::setHookForTests({});
        Sandbox::TearDown();
    }
    std::vector<std::string> errors, notes;
};

struct Fault {
    const char* what;
    Step step;
    int error;
    const char* says; // the reason as the log line gives it
};

const Fault kFaults[] = {
    {"read-only folder", Step::CreateTemporary, EROFS, "Read-only file system"},
    {"folder without permission", Step::CreateTemporary, EACCES, "Permission denied"},
    {"no space left", Step::Write, ENOSPC, "No space left on device"},
    {"short write", Step::ShortWrite, ENOSPC, "No space left on device"},
    {"failed fsync", Step::Sync, EIO, "Input/output error"},
    {"failed flush on close", Step::Close, EDQUOT, "Disk quota exceeded"},
    {"failed rename", Step::Rename, EXDEV, "Invalid cross-device link"},
};

} // namespace

TEST_F(WriteFaultTest, EachFailingStepLeavesTheOldFileAndIsToldOnce) {
    auto* fu = engine::FileUtils::getInstance();
    // Large enough that a short write stores a part that would be readable.
    const std::string oldText = std::string(5000, 'o'), newText = std::string(8000, 'n');
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.what);
        const std::string path = dir + "save.plist";
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".bak");
        ASSERT_TRUE(fu->writeStringToFile(oldText, path));
        ASSERT_TRUE(fu->writeStringToFile(oldText, path)); // and its backup
        errors.clear();
        notes.clear();
        int injected = 0;
        engine::faultpoints::setHookForTests([&](Step step) {
            if (step != f.step) return 0;
            ++injected;
            return f.error;
        });
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_FALSE(fu->writeStringToFile(newText, path)) << "a failure is reported, not hidden";
        EXPECT_EQ(injected, 3);
        EXPECT_EQ(readRaw(path), oldText);
        EXPECT_EQ(readRaw(path + ".bak"), oldText);
        EXPECT_EQ(filesIn(), (std::vector<std::string>{"save.plist", "save.plist.bak"}))
            << "no temporary is left behind";
        ASSERT_EQ(errors.size(), 1u) << "three failed saves, one message";
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(f.says), std::string::npos) << errors[0];

        engine::faultpoints::setHookForTests({});
        EXPECT_TRUE(fu->writeStringToFile(newText, path));
        EXPECT_EQ(readRaw(path), newText);
        EXPECT_EQ(readRaw(path + ".bak"), oldText);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("written again"), std::string::npos) << notes[0];
    }
}
