#pragma once
// The one sandbox every test that touches files runs in: a fresh writable folder of its own,
// whatever resource root and search paths it sets, settings read afresh, and all of it put
// back afterwards, so no test sees another's files, settings or shared objects.
//
//   class MyTest : public korvo::test::Sandbox {
//       void resetShared() override { GameManager::resetSharedForTests(); }
//   };
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvo::test {

class Sandbox : public ::testing::Test {
  protected:
    // Makes `dir` (ends in '/') and points the writable folder at it.
    void SetUp() override;
    // Puts back the resource root, search paths and writable folder, removes every folder
    // made, forgets the settings read and stops recording the log.
    void TearDown() override;
    // Forgets shared objects a test may have made; called before the test, and after it
    // while the test's files still exist.
    virtual void resetShared() {}

    // A new, empty folder (ends in '/') removed at tear-down. Under KORVO_DATA_DIR when set.
    std::string makeTempDir(const char* what);
    // Keeps every log line in logLines and logText from now until tear-down.
    void recordLog();
    bool logged(const std::string& line) const;
    // Forgets settings read so far, as a new launch would.
    static void reloadSettings();

    static void writeRaw(const std::string& path, const std::string& bytes);
    static std::string readRaw(const std::string& path);
    static bool exists(const std::string& path);
    // Every name in `dir`, sorted; shows stray temporaries and backups.
    std::vector<std::string> filesIn() const;

    std::string dir;
    std::string logText;
    std::vector<std::string> logLines;

  private:
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
    std::vector<std::string> _tempDirs;
};

} // namespace korvo::test
