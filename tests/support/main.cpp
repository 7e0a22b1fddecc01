// Test entry point shared by every test program: each run gets its own writable directory
// and SDL's dummy drivers, so tests never touch a player's saves, a display or a sound card.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class TempDataDir : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvo-test-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) {
            _dir = made;
            setenv("KORVO_DATA_DIR", _dir.c_str(), 1);
        }
    }
    void TearDown() override {
        if (!_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(_dir, ec);
        }
    }

  private:
    std::string _dir;
};

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("KORVO_LANG", "en", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TempDataDir);
    return RUN_ALL_TESTS();
}
