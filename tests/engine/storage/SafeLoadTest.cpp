// Loading a player's file: damage is set aside for the player and the last good copy used.
#include "support/Sandbox.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Plist.h"
#include "engine/storage/SafeLoad.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using korvo::test::Sandbox;

namespace {

class SafeLoadTest : public Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        path = dir + "save.plist";
        recordLog();
    }
    static ValueMap saveWith(int n) {
        ValueMap m;
        m.insert("levels", Value(ValueVector{Value(n)}));
        return m;
    }
    std::string path;
};

std::string needsLevels(const ValueMap& m) {
    return m.at("levels").getType() == Value::Type::VECTOR ? "" : "no \"levels\" array";
}

} // namespace

TEST_F(SafeLoadTest, AGoodFileIsUsedAsItIs) {
    FileUtils::getInstance()->writeValueMapToFile(saveWith(1), path);
    SafeLoadResult r = loadValueMapSafely(path, needsLevels);
    EXPECT_EQ(r.source, LoadSource::File);
    EXPECT_EQ(r.map, saveWith(1));
    EXPECT_EQ(logText, "");
}

TEST_F(SafeLoadTest, ADamagedFileIsMovedAsideAndTheBackupRestored) {
    const std::string wrongType = plist::toXml(Value(ValueVector{Value(1)}));
    ValueMap noLevels;
    noLevels.insert("levels", Value("not an array"));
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
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        FileUtils::getInstance()->writeValueMapToFile(saveWith(1), path);
        FileUtils::getInstance()->writeValueMapToFile(saveWith(2), path); // .bak now holds 1
        writeRaw(path, c.bytes);
        logText.clear();

        SafeLoadResult r = loadValueMapSafely(path, needsLevels);
        EXPECT_EQ(r.source, LoadSource::Backup);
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

    writeRaw(path, "junk again");
    writeRaw(path + ".bak", "junk backup");
    r = loadValueMapSafely(path);
    EXPECT_EQ(r.source, LoadSource::Missing);
    EXPECT_TRUE(exists(path + ".corrupt-1"));
    EXPECT_NE(logText.find("backup is unusable"), std::string::npos) << logText;
}

TEST_F(SafeLoadTest, AMissingFileIsNotDamageAndLeavesTheBackupAlone) {
    writeRaw(path + ".bak", plist::toXml(Value(saveWith(5))));
    SafeLoadResult r = loadValueMapSafely(path);
    EXPECT_EQ(r.source, LoadSource::Missing);
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(logText, "");
}
