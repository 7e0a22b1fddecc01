#include "engine/storage/SafeLoad.h"

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Plist.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

struct Attempt {
    ValueMap map;
    std::string problem; // "" when usable
    std::string bytes;   // the file as read, to restore it verbatim
};

Attempt tryLoad(const std::string& path, const MapCheck& check) {
    Attempt a;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        a.problem = "cannot be opened";
        return a;
    }
    a.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    plist::ParseResult r = plist::parse(reinterpret_cast<const uint8_t*>(a.bytes.data()), a.bytes.size());
    if (!r.ok) {
        a.problem = r.error;
    } else if (r.root.getType() != Value::Type::MAP) {
        a.problem = "top level is not a dictionary";
    } else {
        a.map = std::move(r.root.asValueMap());
        if (check) a.problem = check(a.map);
    }
    if (!a.problem.empty()) a.map.clear();
    return a;
}

} // namespace

SafeLoadResult loadValueMapSafely(const std::string& fullPath, const MapCheck& check) {
    SafeLoadResult result;
    std::error_code ec;
    if (!std::filesystem::exists(fullPath, ec)) return result;

    Attempt main = tryLoad(fullPath, check);
    if (main.problem.empty()) {
        result.map = std::move(main.map);
        result.source = LoadSource::File;
        return result;
    }
    FileUtils::getInstance()->moveAsideCorrupt(fullPath, main.problem);

    const std::string bak = FileUtils::backupPathFor(fullPath);
    if (!std::filesystem::exists(bak, ec)) {
        logf(LogLevel::Warning, "%s: no backup to fall back on; starting afresh", fullPath.c_str());
        return result;
    }
    Attempt backup = tryLoad(bak, check);
    if (!backup.problem.empty()) {
        logf(LogLevel::Warning, "%s: the backup is unusable too (%s); starting afresh", fullPath.c_str(),
             backup.problem.c_str());
        return result;
    }
    logf(LogLevel::Warning, "%s: restored from its backup %s", fullPath.c_str(), bak.c_str());
    atomicfile::write(backup.bytes.data(), backup.bytes.size(), fullPath);
    result.map = std::move(backup.map);
    result.source = LoadSource::Backup;
    return result;
}

} // namespace engine
