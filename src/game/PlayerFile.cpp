/*
 * Loads and saves dictionaries by file name in the writable directory. A failed write leaves a
 * copy of the map in a table keyed by full path, and each later save tries those copies again
 * before its own file.
 */
#include "game/PlayerFile.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SafeLoad.h"

#include <filesystem>
#include <iterator>
#include <map>

using namespace engine;

namespace playerfile {

std::string pathFor(const std::string& fileName) {
    return FileUtils::getInstance()->getWritablePath() + fileName;
}

ValueMap loadOrCreate(const std::string& fileName, const std::string& assetPath,
                      const std::string& arrayKey) {
    const std::string path = pathFor(fileName);
    std::error_code ec;
    // Asked before the load, which may move a damaged file aside; it only decides whether the
    // warning below is logged.
    const bool existed = std::filesystem::exists(path, ec);
    // The check returns an empty text to accept the dictionary, otherwise the reason to reject it.
    SafeLoadResult r = loadValueMapSafely(path, [&](const ValueMap& m) {
        const Value* arr = m.find(arrayKey);
        return arr && arr->getType() == Value::Type::VECTOR ? std::string() : "no \"" + arrayKey + "\" array";
    });
    if (r.source != LoadSource::Missing) return std::move(r.map);

    ValueMap asset = FileUtils::getInstance()->getValueMapFromFile(assetPath);
    if (asset.at(arrayKey).getType() != Value::Type::VECTOR) {
        logf(LogLevel::Error, "%s has no \"%s\" array; starting with none", assetPath.c_str(),
             arrayKey.c_str());
    }
    if (existed) logf(LogLevel::Warning, "%s: starting again from %s", path.c_str(), assetPath.c_str());
    save(asset, fileName);
    return asset;
}

namespace {

// Full path -> what it should hold.
std::map<std::string, ValueMap>& pending() {
    static std::map<std::string, ValueMap> files;
    return files;
}

} // namespace

bool save(const ValueMap& map, const std::string& fileName) {
    const std::string path = pathFor(fileName);
    // The waiting copy of this file is older than `map`, so it is dropped before the retries. The
    // result tells only of `map`, not of the retried files.
    pending().erase(path);
    for (auto it = pending().begin(); it != pending().end();)
        it = FileUtils::getInstance()->writeValueMapToFile(it->second, it->first) ? pending().erase(it)
                                                                                  : std::next(it);
    if (FileUtils::getInstance()->writeValueMapToFile(map, path)) return true;
    pending()[path] = map;
    return false;
}

void forgetPending() {
    pending().clear();
}

} // namespace playerfile
