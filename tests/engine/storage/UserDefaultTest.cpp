// The settings store: typed values with defaults, persisted by flush, robust to a damaged file.
#include "support/Sandbox.h"

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::UserDefault;
using korvo::test::Sandbox;

namespace {

// Exercises the settings store through its one shared instance. Values are set in memory, written
// by a flush and read again after a reload, which stands in for a new start of the game. The
// instance outlives each test, so the fixture reloads it before and after, once the sandbox is up
// and before it goes.
class UserDefaultTest : public Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        ud = UserDefault::getInstance();
        ud->reload();
    }
    void TearDown() override {
        // Runs before the base TearDown and drops values a test set without flushing, so they
        // can't show up in the next one.
        ud->reload();
        Sandbox::TearDown();
    }
    UserDefault* ud = nullptr;
};

} // namespace

TEST_F(UserDefaultTest, ValuesSurviveFlushAndReloadWithTheirTypes) {
    EXPECT_EQ(ud->getFilePath(), dir + "UserDefault.plist");
    EXPECT_TRUE(ud->getBoolForKey("enabledSounds", true)) << "defaults apply to absent keys";
    EXPECT_EQ(ud->getIntegerForKey("n", 7), 7);
    EXPECT_EQ(ud->getStringForKey("currentSkin", "hero1"), "hero1");

    ud->setBoolForKey("enabledSounds", false);
    ud->setIntegerForKey("n", -3);
    ud->setStringForKey("currentSkin", "hero21 & <friends>");
    ud->setStringForKey("gone", "x");
    ud->deleteValueForKey("gone");
    ud->flush();
    // Forgets the values in memory, so the checks below read what the flush wrote.
    ud->reload();

    EXPECT_FALSE(ud->getBoolForKey("enabledSounds", true));
    EXPECT_EQ(ud->getIntegerForKey("n", 7), -3);
    EXPECT_EQ(ud->getStringForKey("currentSkin", "hero1"), "hero21 & <friends>");
    EXPECT_EQ(ud->getStringForKey("gone", "default"), "default");
    // Lenient reads across types, as hand-edited settings need.
    EXPECT_EQ(ud->getStringForKey("n"), "-3");
    ud->setStringForKey("s", "12");
    EXPECT_EQ(ud->getIntegerForKey("s"), 12);
}

TEST_F(UserDefaultTest, SettersWithoutFlushDoNotReachTheFile) {
    ud->setBoolForKey("a", true);
    ud->reload();
    EXPECT_FALSE(ud->getBoolForKey("a", false));
    EXPECT_FALSE(exists(ud->getFilePath()));
}

TEST_F(UserDefaultTest, ADamagedSettingsFileIsSetAsideAndTheLastGoodCopyUsed) {
    ud->setStringForKey("currentSkin", "hero5");
    ud->flush();
    ud->setStringForKey("currentSkin", "hero6");
    ud->flush(); // the backup holds hero5
    const std::string path = ud->getFilePath();
    std::string whole = readRaw(path);
    // Half the text no longer parses, so the reload falls back to the backup: hero5 from the first
    // flush, not hero6 from the second.
    writeRaw(path, whole.substr(0, whole.size() / 2));
    ud->reload();

    EXPECT_EQ(ud->getStringForKey("currentSkin", "hero1"), "hero5");
    EXPECT_TRUE(exists(path + ".corrupt"));

    // Garbage with no backup at all: defaults, and the next flush writes a good file.
    std::filesystem::remove(path + ".bak");
    writeRaw(path, "garbage");
    ud->reload();
    // hero1 is the default passed in here, so neither stored skin came back.
    EXPECT_EQ(ud->getStringForKey("currentSkin", "hero1"), "hero1");
    ud->setIntegerForKey("k", 1);
    ud->flush();
    ud->reload();
    EXPECT_EQ(ud->getIntegerForKey("k"), 1);
}
