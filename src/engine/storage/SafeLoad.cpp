/*
 * Loads a dictionary from the main file or, failing that, from its backup, and repairs the disk
 * for the next start. tryLoad turns a failed read, a failed parse, a top level of another type or
 * a refusal by the caller's check into one problem string, and the choice between the copies rests
 * on that string and on which files exist. A good main file returns at once, with the backup left
 * unread. A good backup is written to the main path before its map is returned.
 */
#include "engine/storage/SafeLoad.h"

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/CrashPoints.h"
#include "engine/storage/FileRead.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Plist.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace engine {

namespace {

struct Attempt {
    ValueMap map;
    std::string problem; // "" when usable
    std::string bytes;   // the file as read, to restore it verbatim
};

Attempt tryLoad(const std::string& path, const MapCheck& check) {
    Attempt a;
    fileread::Result read = fileread::readAll(path, kPlayerFileLimit);
    if (!read.ok) {
        a.problem = read.error;
        return a;
    }
    a.bytes.assign(read.bytes.begin(), read.bytes.end());
    plist::ParseResult r = plist::parse(read.bytes.data(), read.bytes.size());
    if (!r.ok) {
        a.problem = r.error;
    } else if (r.root.getType() != Value::Type::MAP) {
        a.problem = "top level is not a dictionary";
    } else {
        a.map = std::move(r.root.asValueMap());
        if (check) a.problem = check(a.map);
    }
    // The check runs on a filled map, so a refused one is emptied here: an attempt with a problem
    // carries no entries.
    if (!a.problem.empty()) a.map.clear();
    return a;
}

} // namespace

SafeLoadResult loadValueMapSafely(const std::string& fullPath, const MapCheck& check) {
    SafeLoadResult result;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to nothing counts as present and is
    // handled as damaged rather than missing.
    const bool present = fs::exists(fs::symlink_status(fullPath, ec));
    Attempt main;
    if (present) {
        main = tryLoad(fullPath, check);
        if (main.problem.empty()) {
            result.map = std::move(main.map);
            result.source = LoadSource::File;
            return result;
        }
    }

    // The main file is missing or damaged: the backup decides, and it is put back before
    // anything is moved, so a kill at any moment leaves a copy the next start recovers from.
    const std::string bak = FileUtils::backupPathFor(fullPath);
    const bool haveBackup = fs::exists(fs::symlink_status(bak, ec));
    Attempt backup;
    if (haveBackup) backup = tryLoad(bak, check);
    // An Attempt that was never run also has an empty problem, so existence must be tested too.
    const bool backupGood = haveBackup && backup.problem.empty();

    if (!backupGood) {
        if (present) FileUtils::getInstance()->moveAsideCorrupt(fullPath, main.problem);
        if (haveBackup) {
            logf(LogLevel::Warning, "%s: the backup is unusable too (%s); starting afresh", fullPath.c_str(),
                 backup.problem.c_str());
            // Set aside as well, so that the fresh file's first save cannot replace it.
            FileUtils::getInstance()->moveAsideCorrupt(bak, backup.problem);
        } else if (present) {
            logf(LogLevel::Warning, "%s: no backup to fall back on; starting afresh", fullPath.c_str());
        }
        return result;
    }

    if (present) {
        FileUtils::getInstance()->keepCorruptCopy(fullPath, main.problem);
        crashpoints::reach("restore: damaged copy kept");
    } else {
        logf(LogLevel::Warning, "%s is missing but its backup is there", fullPath.c_str());
    }
    // The bytes go back as they were read, not rebuilt from the map, so the restored file matches
    // the backup exactly. A failed write is only logged, as the map in memory is still good.
    if (!atomicfile::write(backup.bytes.data(), backup.bytes.size(), fullPath, atomicfile::Backup::Leave)) {
        logf(LogLevel::Warning, "%s: its backup is used but could not be put back", fullPath.c_str());
    } else {
        logf(LogLevel::Warning, "%s: restored from its backup %s", fullPath.c_str(), bak.c_str());
    }
    crashpoints::reach("restore: backup written back");
    result.map = std::move(backup.map);
    result.source = LoadSource::Backup;
    return result;
}

} // namespace engine
