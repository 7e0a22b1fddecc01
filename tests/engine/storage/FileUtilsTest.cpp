// Finding assets through search paths, the writable folder, and atomic replacement of files.
#include "support/Sandbox.h"

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using korvo::test::Sandbox;

namespace {

// Adds the shared FileUtils to the sandbox. Sandbox::SetUp has to run first, as it prepares the
// folder and the writable path that the tests count on.
class FileUtilsTest : public Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        fu = FileUtils::getInstance();
    }
    FileUtils* fu = nullptr;
};

} // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderAndTheFirstMatchWins) {
    // a.plist exists in both folders and b.plist just in the base one, so a shows which path wins
    // and b shows that the search goes on after a miss.
    std::filesystem::create_directories(dir + "root/res/ipad/res/plists");
    std::filesystem::create_directories(dir + "root/res/plists");
    writeRaw(dir + "root/res/ipad/res/plists/a.plist", "hd");
    writeRaw(dir + "root/res/plists/a.plist", "base");
    writeRaw(dir + "root/res/plists/b.plist", "only base");
    fu->setResourceRoot(dir + "root");
    // The empty entry stands for the resource root itself.
    fu->setSearchPaths({"res/ipad", ""});

    EXPECT_EQ(fu->fullPathForFilename("res/plists/a.plist"), dir + "root/res/ipad/res/plists/a.plist");
    EXPECT_EQ(fu->getStringFromFile("res/plists/a.plist"), "hd");
    EXPECT_EQ(fu->getStringFromFile("res/plists/b.plist"), "only base");
    EXPECT_TRUE(fu->isFileExist("res/plists/b.plist"));
    EXPECT_FALSE(fu->isFileExist("res/plists/none.plist"));
    EXPECT_EQ(fu->fullPathForFilename("res/plists/none.plist"), "");
    EXPECT_EQ(fu->fullPathForFilename("res/plists"), "") << "a folder is not a file";
    EXPECT_FALSE(fu->getDataFromFile("res/plists/none.plist").has_value());
    // A full path is returned as it is, even though a search for the same relative name could also
    // lead to it.
    EXPECT_EQ(fu->fullPathForFilename(dir + "root/res/plists/b.plist"), dir + "root/res/plists/b.plist");

    fu->addSearchPath("res/ipad", false); // already there: order unchanged
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"res/ipad", ""}));
}

TEST_F(FileUtilsTest, WritablePathComesFromTheEnvironmentUnlessSet) {
    EXPECT_EQ(fu->getWritablePath(), dir);
    // An empty path takes back the one set before, so the environment decides again.
    fu->setWritablePath("");
    std::string fromEnv = fu->getWritablePath();
    EXPECT_EQ(fromEnv, std::string(std::getenv("KORVO_DATA_DIR")) + "/");
    fu->setWritablePath(dir + "sub");
    // The closing slash is added when the caller leaves it out, and the folder is created.
    EXPECT_EQ(fu->getWritablePath(), dir + "sub/");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "sub"));
}

TEST_F(FileUtilsTest, AtomicWriteKeepsThePreviousCopyAsBackupAndLeavesNoTemporaries) {
    const std::string path = dir + "save.plist";
    ASSERT_TRUE(fu->writeStringToFile("first", path));
    EXPECT_EQ(readRaw(path), "first");
    EXPECT_FALSE(exists(path + ".bak")) << "there was nothing to back up";

    ASSERT_TRUE(fu->writeStringToFile("second", path));
    ASSERT_TRUE(fu->writeStringToFile("third", path));
    EXPECT_EQ(readRaw(path), "third");
    // One earlier copy is kept, not a history: the third write replaces "first" in the backup with
    // "second".
    EXPECT_EQ(readRaw(path + ".bak"), "second");
    EXPECT_EQ(filesIn(), (std::vector<std::string>{"save.plist", "save.plist.bak"}));

    // Temporaries left by a process killed mid-write, of the file and of its backup, are
    // cleared by the next write.
    writeRaw(path + ".tmp-abc123", "half a fi");
    writeRaw(path + ".bak.tmp-abc123-link", "second");
    ASSERT_TRUE(fu->writeDataToFile({'4'}, path));
    EXPECT_EQ(filesIn(), (std::vector<std::string>{"save.plist", "save.plist.bak"}));
}

// Writing back a list the file already holds touches nothing; any other list is written,
// even one of the same length that differs in a single byte.
TEST_F(FileUtilsTest, AListTheFileHoldsAlreadyIsNotWrittenAgain) {
    const std::string path = dir + "settings.plist";
    auto listOf = [](const char* value) {
        ValueMap m;
        m.insert("skin", Value(value));
        return m;
    };
    ASSERT_TRUE(fu->writeValueMapToFile(listOf("hero1"), path));
    ASSERT_TRUE(fu->writeValueMapToFile(listOf("hero2"), path));
    // At this point the file holds hero2 and the backup hero1.
    const std::string second = readRaw(path), backup = readRaw(path + ".bak");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    ASSERT_TRUE(fu->writeValueMapToFile(listOf("hero2"), path));
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A write puts a new file in the old one's place, which would show as another inode number.
    // The same number means that no write took place.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    // Writing hero2 again would have copied hero2 over the backup and lost hero1, the last copy
    // that differs.
    EXPECT_EQ(readRaw(path + ".bak"), backup) << "the backup stays the last different copy";

    // hero3 is as long as hero2, so comparing sizes would not be enough to notice the change.
    ASSERT_TRUE(fu->writeValueMapToFile(listOf("hero3"), path));
    EXPECT_NE(readRaw(path), second);
    EXPECT_EQ(fu->getValueMapFromFile(path).at("skin").asString(), "hero3");
    EXPECT_EQ(readRaw(path + ".bak"), second);
}

TEST_F(FileUtilsTest, WritersOfTheSameFileInSeveralProcessesNeverTakeAwayEachOthersTemporaries) {
    const std::string path = dir + "save.plist";
    // Left by a writer still running (this test's parent) and by one that was killed.
    const std::string live = path + ".tmp-" + std::to_string(getppid()) + "-abc123";
    // The child ends at once and is waited for, which leaves an id that belonged to a real process
    // and no longer names a running one.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string dead = path + ".tmp-" + std::to_string(gone) + "-abc123";
    writeRaw(live, "half");
    writeRaw(dead, "half");
    ASSERT_TRUE(fu->writeStringToFile("one", path));
    EXPECT_TRUE(exists(live)) << "another process's write in progress";
    EXPECT_FALSE(exists(dead)) << "a dead writer's leftover";
    // Nobody would finish this made-up write, and the file would upset the exact folder listing at
    // the end.
    std::filesystem::remove(live);

    // Worker processes finishing at the same moment all save: every write goes through.
    std::vector<pid_t> writers;
    for (int w = 0; w < 4; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            bool all = true;
            for (int i = 0; i < 25; ++i)
                all = fu->writeStringToFile("writer " + std::to_string(w), path) && all;
            // _exit ends the child without running the exit handlers or flushing the buffers it
            // inherited from the test process. The exit code carries the result back to the
            // parent.
            _exit(all ? 0 : 1);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    // Which writer comes last is a matter of chance, so just the common beginning is checked.
    EXPECT_EQ(readRaw(path).rfind("writer ", 0), 0u);
    // After a hundred writes from four processes, one file and one backup remain, with no
    // temporaries.
    EXPECT_EQ(filesIn(), (std::vector<std::string>{"save.plist", "save.plist.bak"}));
}

TEST_F(FileUtilsTest, AWriteThatFailsHalfwayLeavesThePreviousFileIntact) {
    const std::string path = dir + "save.plist";
    ASSERT_TRUE(fu->writeStringToFile("good old contents", path));
    std::string lines;
    engine::setLogSink([&](engine::LogLevel, const std::string& l) { lines += l + "\n"; }, false);

    // The file-size limit makes the kernel refuse the write after the first bytes, as a full
    // disk would.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 64 bytes hold the 17 of the old contents but not the 10000 to be written. Just the soft
    // limit is lowered, because a process without privileges could not raise the hard one again.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    bool ok = fu->writeStringToFile(std::string(10000, 'x'), path);
    // Limit, signal handler and log sink are put back before the checks, so that a failing check
    // can still report normally.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    engine::setLogSink({});

    EXPECT_FALSE(ok);
    EXPECT_EQ(readRaw(path), "good old contents");
    // Neither a temporary nor a backup may be left: the first write had nothing to back up and the
    // second never completed.
    EXPECT_EQ(filesIn(), (std::vector<std::string>{"save.plist"}));
    EXPECT_NE(lines.find("cannot write " + path), std::string::npos) << lines;

    EXPECT_FALSE(fu->writeStringToFile("x", dir + "no/such/folder/f")) << "a failure is reported, not hidden";
}

TEST_F(FileUtilsTest, TheWrittenListenerHearsOfEveryCompletedWriteAndNoFailedOne) {
    std::vector<std::string> heard;
    // The listener writes to a local vector, so it is removed again before the test ends.
    engine::atomicfile::setWrittenListener([&heard](const std::string& p) { heard.push_back(p); });
    const std::string path = dir + "save.plist";
    EXPECT_TRUE(fu->writeStringToFile("one", path));
    EXPECT_TRUE(fu->writeStringToFile("two", path));
    EXPECT_FALSE(fu->writeStringToFile("x", dir + "no/such/folder/f"));
    engine::atomicfile::setWrittenListener({});
    EXPECT_TRUE(fu->writeStringToFile("three", path));
    // The two completed writes are reported under the path the caller gave, with no entries for
    // temporaries or the backup. "three" is missing because the listener was gone by then.
    EXPECT_EQ(heard, (std::vector<std::string>{path, path}));
}

TEST_F(FileUtilsTest, DamagedFilesAreMovedAsideWithoutLosingEarlierOnes) {
    const std::string path = dir + "s.plist";
    writeRaw(path, "first damage");
    EXPECT_EQ(fu->moveAsideCorrupt(path, "test"), path + ".corrupt");
    writeRaw(path, "second damage");
    // The plain name is taken by the first damaged copy, so a number is added instead of writing
    // over it.
    EXPECT_EQ(fu->moveAsideCorrupt(path, "test"), path + ".corrupt-1");
    EXPECT_EQ(readRaw(path + ".corrupt"), "first damage");
    EXPECT_EQ(readRaw(path + ".corrupt-1"), "second damage");
    EXPECT_FALSE(exists(path));
    // With no file left at the path, the empty result tells the caller that nothing was moved.
    EXPECT_EQ(fu->moveAsideCorrupt(path, "test"), "") << "nothing to move";
}

TEST_F(FileUtilsTest, PlistFilesReadThroughSearchPathsAndWriteBack) {
    engine::ValueMap m;
    m.insert("k", engine::Value("v"));
    ASSERT_TRUE(fu->writeValueMapToFile(m, dir + "m.plist"));
    EXPECT_EQ(fu->getValueMapFromFile(dir + "m.plist"), m);
    engine::ValueVector v{engine::Value(1), engine::Value("two")};
    ASSERT_TRUE(fu->writeValueVectorToFile(v, dir + "v.plist"));
    EXPECT_EQ(fu->getValueVectorFromFile(dir + "v.plist"), v);

    // Wrong top level, damage and absence all give an empty container.
    EXPECT_TRUE(fu->getValueMapFromFile(dir + "v.plist").empty());
    EXPECT_TRUE(fu->getValueVectorFromFile(dir + "m.plist").empty());
    writeRaw(dir + "bad.plist", "<plist><dict><key>");
    EXPECT_TRUE(fu->getValueMapFromFile(dir + "bad.plist").empty());
    EXPECT_TRUE(fu->getValueMapFromFile("res/none.plist").empty());
}

TEST_F(FileUtilsTest, APlistReadAgainIsParsedAgainExactlyWhenItsBytesChanged) {
    const std::string path = dir + "levels.plist";
    auto blockNamed = [](const std::string& name) {
        return "<plist><dict><key>name</key><string>" + name + "</string></dict></plist>";
    };
    writeRaw(path, blockNamed("W01 L01"));
    const auto first = fu->getSharedValueMapFromFile(path);
    // This compares pointers: an unchanged file must give back the same parsed object, not an
    // equal one.
    EXPECT_EQ(fu->getSharedValueMapFromFile(path), first) << "unchanged: the parsed copy is shared";
    EXPECT_EQ(first->at("name").asString(), "W01 L01");

    // Rewritten in place with the same size and its old time stamps put back: only the bytes
    // tell, as after a quick rewrite within one tick of the file system's clock.
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // "W01 L02" is as long as "W01 L01", so the file size does not give the change away.
    writeRaw(path, blockNamed("W01 L02"));
    // The times are restored to the nanosecond, so a check that trusted the modification time
    // would take the old copy for current.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(fu->getSharedValueMapFromFile(path)->at("name").asString(), "W01 L02");
    // The new contents are parsed into a new object, and the one already handed out is not
    // changed.
    EXPECT_EQ(first->at("name").asString(), "W01 L01") << "a reader holding the old copy keeps it";

    // A damaged file is not remembered as damaged: mended, it reads again.
    writeRaw(path, "<plist><dict><key>");
    // Damage gives an empty map and not a null pointer, so callers can look into the result
    // without a check.
    EXPECT_TRUE(fu->getSharedValueMapFromFile(path)->empty());
    writeRaw(path, blockNamed("W01 L03"));
    // The mended file is read through the call that returns a map by value, so that one must not
    // serve the empty result either.
    EXPECT_EQ(fu->getValueMapFromFile(path).at("name").asString(), "W01 L03");
    std::filesystem::remove(path);
    EXPECT_TRUE(fu->getSharedValueMapFromFile(path)->empty()) << "a removed file is not read from memory";
}
