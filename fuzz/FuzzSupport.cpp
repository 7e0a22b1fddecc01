/*
 * Gives the fuzz targets their shared setup: a silent log, a per-process scratch folder, the
 * resource root, and helpers that turn input bytes into strings and files. The scratch folder is
 * made on the first call and its path kept for the life of the process, so later calls cost
 * nothing and return the same string. A folder that cannot be made or a file that cannot be opened
 * aborts the run.
 */
#include "FuzzSupport.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fuzzsupport {

void quietLog() {
    if (std::getenv("KORVO_FUZZ_LOG")) return;
    engine::setLogSink([](engine::LogLevel, const std::string&) {}, false);
}

const std::string& scratchDir() {
    // libFuzzer ends its runs without running exit handlers, so each run clears away the
    // folders of runs whose process is gone.
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("korvo-fuzz-", 0) != 0) continue;
            // The prefix is 11 characters long, so "korvo-fuzz-4312" leaves "4312".
            const std::string pid = name.substr(11);
            // Only an all-digit rest is looked up in /proc, and a folder whose process still runs
            // stays, so parallel runs keep their files.
            if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos &&
                !fs::exists("/proc/" + pid))
                fs::remove_all(entry.path(), ec);
        }
        const fs::path mine = base / ("korvo-fuzz-" + std::to_string(getpid()));
        // Process ids are reused: the sweep spares a dead run's folder that carries this process's
        // own id, because that id is alive now. It also has to go because create_directories
        // returns false for a folder that already exists.
        fs::remove_all(mine, ec);
        if (!fs::create_directories(mine, ec)) {
            std::fprintf(stderr, "korvo fuzz: cannot make %s: %s\n", mine.c_str(), ec.message().c_str());
            std::abort();
        }
        return mine.string() + "/";
    }();
    return dir;
}

std::string resourceRoot() {
    const char* env = std::getenv("KORVO_RES_DIR");
    return env ? env : KORVO_FUZZ_RES_DIR;
}

std::string bytesAsString(const uint8_t* data, std::size_t size) {
    return size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

void writeFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace fuzzsupport
