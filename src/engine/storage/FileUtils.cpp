/*
 * Turns asset names into full paths, loads files and property lists from them, and picks the
 * folder that saves go to. Name lookups end in fullPathForFilename, which tries the search paths
 * in order; the bytes then come from fileread, or the parsed list from plistcache. Saving ends in
 * atomicfile, but the map and vector writers first compare the new text with what the file holds.
 * getWritablePath works its folder out once and remembers it, so the application folder has to be
 * named before the first call.
 */
#include "engine/storage/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileRead.h"
#include "engine/storage/Plist.h"
#include "engine/storage/PlistCache.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

// The error-code overload turns a missing file or a folder that cannot be searched into false
// instead of an exception.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// An empty folder stays empty: adding a slash would turn it into the root of the file system.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// An empty side adds no slash. The default search path "" therefore leaves the root as it is:
// "/game", "" and "a.plist" give "/game/a.plist".
std::string joinPath(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return withSlash(a) + b;
}

// The fallback when SDL cannot name a folder: the XDG data home, then the current folder.
std::string xdgDataDir(const std::string& app) {
    // A variable that is set but empty counts as unset; joined as it is, it would give a path
    // relative to the current folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return joinPath(xdg, app);
    if (const char* home = std::getenv("HOME"); home && *home) return joinPath(home, ".local/share/" + app);
    return ".";
}

// The dictionary at the top of `path`, or an empty one (with a log line saying why).
std::shared_ptr<const ValueMap> sharedMapOrEmpty(const std::string& name, const std::string& path) {
    // All failures share this one empty map, so the result is never null and callers may
    // dereference it untested.
    static const auto kEmpty = std::make_shared<const ValueMap>();
    if (path.empty()) {
        logf(LogLevel::Warning, "plist %s: file not found", name.c_str());
        return kEmpty;
    }
    plistcache::Parsed r = plistcache::read(path);
    if (!r.root) {
        logf(LogLevel::Warning, "plist %s: %s", path.c_str(), r.error.c_str());
        return kEmpty;
    }
    if (r.root->getType() != Value::Type::MAP) {
        logf(LogLevel::Warning, "plist %s: top level is not a dictionary", path.c_str());
        return kEmpty;
    }
    // Shares the parsed root's ownership while pointing at its dictionary.
    return std::shared_ptr<const ValueMap>(r.root, &r.root->asValueMap());
}

// Said once, where it happens: every later write would only report a missing folder.
void makeDataFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        logf(LogLevel::Error, "cannot create the data folder %s: %s; nothing can be saved there", dir.c_str(),
             ec.message().c_str());
    }
}

// Earlier damaged copies are kept too: each one may hold something the player wants back.
std::string freeCorruptName(const std::string& fullPath) {
    // Asks for the status of the link itself, so that a dangling symbolic link also counts as a
    // taken name. With NAME.corrupt and NAME.corrupt-1 present, the loop stops at NAME.corrupt-2.
    std::error_code ec;
    std::string target = fullPath + ".corrupt";
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)) && n < 1000; ++n)
        target = fullPath + ".corrupt-" + std::to_string(n);
    return target;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() = default;

void FileUtils::setResourceRoot(const std::string& root) {
    // Kept absolute: a found path is often looked up again (an atlas, then its pages), and a
    // relative root would be put in front of it a second time.
    std::error_code ec;
    fs::path absolute = fs::absolute(root.empty() ? "." : root, ec);
    _root = ec ? (root.empty() ? "." : root) : absolute.lexically_normal().string();
    // Normalising "/game/." leaves "/game/", so the slash is dropped here; a root of "/" alone
    // must keep it.
    if (_root.size() > 1 && _root.back() == '/') _root.pop_back();
    ++_searchGeneration;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths = paths;
    ++_searchGeneration;
}

// A path already in the list keeps its place, even when the front is asked for, and the generation
// then stays the same because no lookup can change.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    for (const std::string& p : _searchPaths) {
        if (p == path) return;
    }
    ++_searchGeneration;
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolutePath(name)) return isRegularFile(name) ? name : std::string();
    for (const std::string& sp : _searchPaths) {
        // A relative search path hangs under the root, while an absolute one stands alone. With
        // root "/game", search path "res" and name "a.plist" the candidate is "/game/res/a.plist".
        std::string candidate = isAbsolutePath(sp) ? joinPath(sp, name) : joinPath(joinPath(_root, sp), name);
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

// A missing file and an empty one both give "". Callers that must tell them apart use
// getDataFromFile, which gives nullopt only for a file that is missing or cannot be read.
std::string FileUtils::getStringFromFile(const std::string& name) const {
    auto data = getDataFromFile(name);
    return data ? std::string(data->begin(), data->end()) : std::string();
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    // Reads under the default limit, so a file above kResourceLimit is also reported and taken as
    // missing.
    fileread::Result read = fileread::readAll(path);
    if (!read.ok) {
        logf(LogLevel::Warning, "%s: %s; taken as missing", path.c_str(), read.error.c_str());
        return std::nullopt;
    }
    return std::move(read.bytes);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    // Copies the shared map, so the caller may change the result without touching what other
    // readers hold.
    return *getSharedValueMapFromFile(name);
}

std::shared_ptr<const ValueMap> FileUtils::getSharedValueMapFromFile(const std::string& name) const {
    return sharedMapOrEmpty(name, fullPathForFilename(name));
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        logf(LogLevel::Warning, "plist %s: file not found", name.c_str());
        return {};
    }
    plistcache::Parsed r = plistcache::read(path);
    // A null root has to be tested first: the message below then comes from the reader's error,
    // otherwise from the wrong top-level type.
    if (!r.root || r.root->getType() != Value::Type::VECTOR) {
        logf(LogLevel::Warning, "plist %s: %s", path.c_str(),
             r.root ? "top level is not an array" : r.error.c_str());
        return {};
    }
    return r.root->asValueVector();
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
    return writeUnlessHeld(plist::toXml(map), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vec, const std::string& fullPath) const {
    return writeUnlessHeld(plist::toXml(Value(vec)), fullPath);
}

// Settings and catalogues are written back at every start whether or not anything changed,
// and each atomic write waits for the disk twice. A file that already holds the very bytes
// is left alone: it is as good as written, and its backup stays the last different copy.
bool FileUtils::writeUnlessHeld(const std::string& text, const std::string& fullPath) const {
    // The size is compared first because it needs no reading, and most changed files already
    // differ there. An error from file_size also leads to a normal write.
    std::error_code ec;
    if (std::filesystem::is_regular_file(fullPath, ec) &&
        std::filesystem::file_size(fullPath, ec) == text.size() && !ec) {
        // The limit is the length of the new text, so a file that has grown since it was measured
        // fails the read and is written anew.
        const fileread::Result held = fileread::readAll(fullPath, text.size());
        // Bytes are compared as unsigned values: where char is signed, 0xC3 in the text would be
        // -61 and never equal the 195 read from the file. A match returns before
        // atomicfile::write, so the written listener is not called either.
        if (held.ok && held.bytes.size() == text.size() &&
            std::equal(held.bytes.begin(), held.bytes.end(), text.begin(),
                       [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }))
            return true;
    }
    return writeStringToFile(text, fullPath);
}

std::string FileUtils::getWritablePath() const {
    // Once known, the folder is kept: later changes to KORVO_DATA_DIR or the application folder
    // have no effect until setWritablePath("") clears it. A path given to setWritablePath also
    // wins over the environment here.
    if (!_writablePath.empty()) return _writablePath;
    std::string dir;
    if (const char* env = std::getenv("KORVO_DATA_DIR"); env && *env) {
        dir = env;
    } else if (_applicationFolder.empty()) {
        // Never guess a folder of another program's: stay where we were started.
        dir = ".";
        log(LogLevel::Warning, "no application folder named; saving to the current folder");
    } else if (char* pref = SDL_GetPrefPath(_applicationFolder.c_str(), _applicationFolder.c_str())) {
        dir = pref;
        // The string belongs to SDL's allocator and is released with SDL_free after it has been
        // copied into dir.
        SDL_free(pref);
    } else {
        dir = xdgDataDir(_applicationFolder);
        logf(LogLevel::Warning, "no preferred path from SDL (%s); saving to %s", SDL_GetError(), dir.c_str());
    }
    makeDataFolder(dir);
    _writablePath = withSlash(dir);
    return _writablePath;
}

// An empty path forgets the current folder, and the next getWritablePath chooses again.
void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = path.empty() ? std::string() : withSlash(path);
    if (!_writablePath.empty()) makeDataFolder(_writablePath);
}

// Uses the default Backup::Keep, so the file being replaced becomes NAME.bak.
bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return atomicfile::write(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return atomicfile::write(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

std::string FileUtils::moveAsideCorrupt(const std::string& fullPath, const std::string& reason) const {
    std::error_code ec;
    // Looks at the link itself and not its target, so a dangling symbolic link is moved aside too.
    if (!fs::exists(fs::symlink_status(fullPath, ec))) return {};
    const std::string target = freeCorruptName(fullPath);
    // The new name lies in the same folder, so this is a plain rename and the contents are not
    // copied.
    fs::rename(fullPath, target, ec);
    if (ec) {
        logf(LogLevel::Error, "%s is damaged (%s) and could not be moved aside: %s", fullPath.c_str(),
             reason.c_str(), ec.message().c_str());
        return {};
    }
    logf(LogLevel::Warning, "%s is damaged (%s); moved aside as %s", fullPath.c_str(), reason.c_str(),
         target.c_str());
    return target;
}

std::string FileUtils::keepCorruptCopy(const std::string& fullPath, const std::string& reason) const {
    std::error_code ec;
    // Both names then share one set of contents. That holds up because atomicfile::write replaces
    // the name by a rename; writing into the file in place would change the kept copy as well.
    const std::string target = freeCorruptName(fullPath);
    // A symbolic link is not a regular file here and goes to moveAsideCorrupt, as does a file
    // whose link call fails, for instance on a file system without hard links.
    if (fs::is_regular_file(fs::symlink_status(fullPath, ec)) &&
        ::link(fullPath.c_str(), target.c_str()) == 0) {
        logf(LogLevel::Warning, "%s is damaged (%s); moved aside as %s", fullPath.c_str(), reason.c_str(),
             target.c_str());
        return target;
    }
    return moveAsideCorrupt(fullPath, reason);
}

} // namespace engine
