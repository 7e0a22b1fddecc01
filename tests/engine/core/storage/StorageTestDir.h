#pragma once
// A fresh writable folder for each storage test, removed afterwards, so tests never see each
// other's files. The engine's writable path points at it while the test runs.
#include "engine/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace storagetest {

class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* base = std::getenv("KORVO_DATA_DIR");
        std::string tmpl = std::string(base ? base : "/tmp") + "/storage-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl + "/";
        engine::FileUtils::getInstance()->setWritablePath(dir);
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setWritablePath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static void writeRaw(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string readRaw(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
    // Every name in the folder, sorted; shows stray temporaries and backups.
    std::vector<std::string> filesIn() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

} // namespace storagetest
