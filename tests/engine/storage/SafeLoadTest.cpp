// Loading a player's file: damage is set aside for the player and the last good copy used.
#include "support/Sandbox.h"

#include "engine/base/Log.h"
#include "engine/storage/CrashPoints.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Plist.h"
#include "engine/storage/SafeLoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using korvo::test::Sandbox;

namespace {

// Each test works on one save path inside the sandbox folder. The number stored in a save tells
// which copy was loaded, and the recorded log shows what the player's files went through.
class SafeLoadTest : public Sandbox {
  protected:
    void SetUp() override {
        // The base set-up runs first because the path is built from the sandbox's folder.
        Sandbox::SetUp();
        path = dir + "save.plist";
        recordLog();
    }
    // The number marks the copy: comparing a loaded map with saveWith(1) or saveWith(2) tells the
    // backup from the newer save.
    static ValueMap saveWith(int n) {
        ValueMap m;
        m.insert("levels", Value(ValueVector{Value(n)}));
        return m;
    }
    // An empty folder with the save holding 2 and its backup 1.
    void startWithGoodBackup() {
        // Wiping the folder also removes an earlier round's .corrupt file; otherwise the next
        // damaged file would be set aside under a numbered name and the checks would look at the
        // old one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        FileUtils::getInstance()->writeValueMapToFile(saveWith(1), path);
        // The second write turns the first save into the backup, so the order of these two calls
        // decides which number ends up where.
        FileUtils::getInstance()->writeValueMapToFile(saveWith(2), path);
    }
    std::string path;
};

// The loader's check answers with text: an empty string accepts the map, and anything else is the
// reason for refusing it.
std::string needsLevels(const ValueMap& m) {
    return m.at("levels").getType() == Value::Type::VECTOR ? "" : "no \"levels\" array";
}

} // namespace

TEST_F(SafeLoadTest, AGoodFileIsUsedAsItIs) {
    FileUtils::getInstance()->writeValueMapToFile(saveWith(1), path);
    SafeLoadResult r = loadValueMapSafely(path, needsLevels);
    EXPECT_EQ(r.source, LoadSource::File);
    EXPECT_EQ(r.map, saveWith(1));
    // An empty log shows that an intact file is loaded without any recovery being reported.
    EXPECT_EQ(logText, "");
}

TEST_F(SafeLoadTest, ADamagedFileIsMovedAsideAndTheBackupRestored) {
    const std::string wrongType = plist::toXml(Value(ValueVector{Value(1)}));
    ValueMap noLevels;
    noLevels.insert("levels", Value("not an array"));
    // The first three rows fail as property lists. The last two parse correctly but have the wrong
    // shape, one at the top level and one by the caller's check, and are treated as damage all the
    // same.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated", plist::toXml(Value(saveWith(9))).substr(0, 80)},
        {"garbage", "\x7f"
                    "ELF garbage"},
        {"array at the top", wrongType},
        {"fails the caller's check", plist::toXml(Value(noLevels))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startWithGoodBackup();
        writeRaw(path, c.bytes);
        // Cleared after the set-up, so the messages found below can only come from this load.
        logText.clear();

        SafeLoadResult r = loadValueMapSafely(path, needsLevels);
        EXPECT_EQ(r.source, LoadSource::Backup);
        // The result is 1 and not 2, because the damage overwrote the newer save and only the
        // backup is left.
        EXPECT_EQ(r.map, saveWith(1));
        EXPECT_EQ(readRaw(path + ".corrupt"), c.bytes) << "the damaged file is kept for the player";
        EXPECT_EQ(FileUtils::getInstance()->getValueMapFromFile(path), saveWith(1))
            << "the backup is put back";
        EXPECT_NE(logText.find("moved aside"), std::string::npos) << logText;
        EXPECT_NE(logText.find("restored from its backup"), std::string::npos) << logText;
    }
}

TEST_F(SafeLoadTest, WithoutAUsableBackupTheCallerStartsAfresh) {
    writeRaw(path, "junk");
    SafeLoadResult r = loadValueMapSafely(path);
    EXPECT_EQ(r.source, LoadSource::Missing);
    EXPECT_TRUE(r.map.empty());
    EXPECT_TRUE(exists(path + ".corrupt"));
    EXPECT_NE(logText.find("no backup"), std::string::npos) << logText;

    // The second round leaves the first .corrupt file in place, so the new damaged file has to
    // take the name .corrupt-1 rather than replace the one already kept.
    writeRaw(path, "junk again");
    writeRaw(path + ".bak", "junk backup");
    r = loadValueMapSafely(path);
    EXPECT_EQ(r.source, LoadSource::Missing);
    EXPECT_TRUE(exists(path + ".corrupt-1"));
    EXPECT_NE(logText.find("backup is unusable"), std::string::npos) << logText;
}

TEST_F(SafeLoadTest, AMissingFileWithAGoodBackupIsRestoredFromIt) {
    // A kill between setting a file aside and writing it again leaves just the backup.
    writeRaw(path + ".bak", plist::toXml(Value(saveWith(5))));
    SafeLoadResult r = loadValueMapSafely(path, needsLevels);
    EXPECT_EQ(r.source, LoadSource::Backup);
    EXPECT_EQ(r.map, saveWith(5));
    EXPECT_EQ(FileUtils::getInstance()->getValueMapFromFile(path), saveWith(5));
    EXPECT_EQ(FileUtils::getInstance()->getValueMapFromFile(path + ".bak"), saveWith(5)) << "left as it was";

    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bak");
    r = loadValueMapSafely(path, needsLevels);
    EXPECT_EQ(r.source, LoadSource::Missing) << "a first launch";
    // Looking for a save that never existed must not leave files behind.
    EXPECT_EQ(filesIn(), std::vector<std::string>{});
}

TEST_F(SafeLoadTest, FilesThatCannotBeReadCountAsDamaged) {
    // Each maker puts something at the save path that cannot be loaded, and the reason has to
    // appear in the log, so a row cannot pass by failing for some other cause.
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); },
         "is a folder"},
        // Reading this file fails with an I/O error at its first byte.
        {"an I/O error", [](const std::string& p) { std::filesystem::create_symlink("/proc/self/mem", p); },
         "read error"},
        {"far too large",
         [](const std::string& p) {
             std::string huge = plist::toXml(Value(saveWith(9)));
             // Spaces between elements are legal XML, so the list stays valid and its size is the
             // only ground for refusal.
             huge.insert(huge.find("<dict>"), kPlayerFileLimit, ' ');
             writeRaw(p, huge);
         },
         "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startWithGoodBackup();
        // The path has to be free first, as a folder or a symlink cannot be created over the
        // existing save.
        std::filesystem::remove(path);
        c.make(path);
        logText.clear();

        SafeLoadResult r = loadValueMapSafely(path, needsLevels);
        EXPECT_EQ(r.source, LoadSource::Backup);
        EXPECT_EQ(r.map, saveWith(1));
        EXPECT_NE(logText.find(c.reason), std::string::npos) << logText;
        EXPECT_EQ(FileUtils::getInstance()->getValueMapFromFile(path), saveWith(1));
        // Looks at the entry itself and does not follow a link, since what was moved aside may be
        // a symlink.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".corrupt")));
    }
}

// A child process recovers the damaged file and is killed at one step of the recovery; each
// step in turn. Whatever the step, the next start recovers the good copy and the damaged one
// is kept.
TEST_F(SafeLoadTest, AKillAtAnyStepOfTheRestoreLosesNothing) {
    // These names have to match the crash points exactly. A misspelt one would never be reached,
    // the child would exit with 0, and the status check below would fail.
    const std::vector<std::string> steps = {"restore: damaged copy kept", "atomic write: temporary written",
                                            "atomic write: backup kept", "atomic write: renamed",
                                            "restore: backup written back"};
    // The empty string stands for a missing file, not for a file without content.
    for (const std::string& damage : {std::string("garbage"), std::string()}) {
        for (const std::string& step : steps) {
            SCOPED_TRACE((damage.empty() ? "missing file, kill at " : "damaged file, kill at ") + step);
            startWithGoodBackup();
            if (damage.empty()) {
                std::filesystem::remove(path);
            } else {
                writeRaw(path, damage);
            }
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                setLogSink([](LogLevel, const std::string&) {}, false);
                // Installed after the fork, so only the child is killed and the parent's own
                // recovery runs to the end.
                crashpoints::setHookForTests([&](const std::string& reached) {
                    // _exit skips destructors and buffered output, much as a kill would, and
                    // leaves 9 as proof that the step was reached.
                    if (reached == step) _exit(9);
                });
                loadValueMapSafely(path, needsLevels);
                // The child has to end here; returning would let it carry on with the test run in
                // the parent's folder.
                _exit(0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            // With no file there is nothing to set aside, so that one step is not reached and the
            // child finishes with 0.
            const bool stepRuns = !(damage.empty() && step == "restore: damaged copy kept");
            EXPECT_EQ(WEXITSTATUS(status), stepRuns ? 9 : 0) << "the kill came at that step";

            SafeLoadResult r = loadValueMapSafely(path, needsLevels);
            // Either File or Backup is right, depending on whether the child died before or after
            // the restored save was in place.
            EXPECT_NE(r.source, LoadSource::Missing);
            EXPECT_EQ(r.map, saveWith(1));
            EXPECT_EQ(FileUtils::getInstance()->getValueMapFromFile(path), saveWith(1));
            EXPECT_EQ(FileUtils::getInstance()->getValueMapFromFile(path + ".bak"), saveWith(1));
            if (!damage.empty()) EXPECT_EQ(readRaw(path + ".corrupt"), damage);
        }
    }
}
