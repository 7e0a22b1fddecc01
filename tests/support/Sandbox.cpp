/*
 * Gives a test a private folder as its writable location and restores the engine's global file
 * state afterwards. SetUp saves the resource root and search paths; TearDown puts them back and
 * deletes the folders that makeTempDir listed. A test may change paths, settings or the log sink
 * in between, because tear-down resets them.
 */
#include "support/Sandbox.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace korvo::test {

void Sandbox::SetUp() {
    auto* fu = engine::FileUtils::getInstance();
    _savedRoot = fu->getResourceRoot();
    _savedPaths = fu->getSearchPaths();
    dir = makeTempDir("sandbox");
    // Set before the two resets below, so whatever they read or create finds this test's folder
    // and not the previous location.
    fu->setWritablePath(dir);
    reloadSettings();
    resetShared();
}

void Sandbox::TearDown() {
    resetShared();
    // The recording sink captures `this`, so it has to go before the fixture object is destroyed.
    engine::setLogSink({});
    reloadSettings();
    auto* fu = engine::FileUtils::getInstance();
    fu->setWritablePath("");
    fu->setResourceRoot(_savedRoot);
    fu->setSearchPaths(_savedPaths);
    std::error_code ec;
    for (const std::string& d : _tempDirs)
        std::filesystem::remove_all(d, ec);
    _tempDirs.clear();
}

std::string Sandbox::makeTempDir(const char* what) {
    const char* base = std::getenv("KORVO_DATA_DIR");
    std::string root = base ? base : std::filesystem::temp_directory_path().string();
    std::string tmpl = root + "/" + what + "-XXXXXX";
    // mkdtemp replaces the six X's in place, so tmpl then holds the real name.
    if (!mkdtemp(tmpl.data())) {
        ADD_FAILURE() << "cannot make a folder under " << root;
        // The shared root is not added to _tempDirs, so tear-down leaves it alone.
        return root + "/";
    }
    _tempDirs.push_back(tmpl + "/");
    return _tempDirs.back();
}

void Sandbox::recordLog() {
    engine::setLogSink(
        [this](engine::LogLevel, const std::string& l) {
            logLines.push_back(l);
            logText += l + "\n";
        },
        false);
}

bool Sandbox::logged(const std::string& line) const {
    return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
}

void Sandbox::reloadSettings() {
    engine::UserDefault::getInstance()->reload();
}

void Sandbox::writeRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Sandbox::readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Sandbox::exists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::vector<std::string> Sandbox::filesIn() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace korvo::test
