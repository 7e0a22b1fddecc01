#include "engine/storage/AtomicFile.h"

#include "engine/base/Log.h"
#include "engine/storage/CrashPoints.h"
#include "engine/storage/FaultPoints.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine::atomicfile {

namespace {

WrittenListener& writtenListener() {
    static WrittenListener listener;
    return listener;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        std::size_t chunk = size;
        const int shortBy = faultpoints::inject(faultpoints::Step::ShortWrite);
        if (shortBy) chunk = size / 2;
        if (const int e = faultpoints::inject(faultpoints::Step::Write)) {
            errno = e;
            return false;
        }
        ssize_t n = ::write(fd, data, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (shortBy) {
            errno = shortBy;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The result of a system call of the replacement, or a failure when a test asks for one.
int failOr(faultpoints::Step step, int result) {
    if (const int e = faultpoints::inject(step)) {
        errno = e;
        return -1;
    }
    return result;
}

// A folder that cannot be written stays so for a while, and the game saves after every
// level: the player hears of a file once, at its first failure, and again when it is written.
std::set<std::string>& failingFiles() {
    static std::set<std::string> files;
    return files;
}

FailureListener& failureListener() {
    static FailureListener listener;
    return listener;
}

void reportFailure(const std::string& fullPath, const std::string& message) {
    const bool first = failingFiles().insert(fullPath).second;
    log(first ? LogLevel::Error : LogLevel::Debug, message);
    if (first && failureListener()) failureListener()(fullPath, message);
}

void reportSuccess(const std::string& fullPath) {
    if (failingFiles().erase(fullPath))
        logf(LogLevel::Info, "%s is written again; nothing recorded meanwhile was lost", fullPath.c_str());
}

void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temporaries carry the writing process's id: two games (or a tool's worker processes) may
// write the same file at once, and one must not take away the other's half-written copy.
std::string temporaryPrefix(const std::string& name) {
    return name + "-" + std::to_string(::getpid()) + "-";
}

// Whether the temporary `name` (starting with `prefix`) belongs to another process that still
// runs. One left by a process killed mid-write is nobody's; ours can only be left over from an
// earlier process that had our id, since this process writes a file from one place at a time.
bool belongsToLiveWriter(std::string_view name, const std::string& prefix) {
    std::size_t at = prefix.size();
    if (at >= name.size()) return false;
    long pid = 0;
    for (++at; at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < 1'000'000'000; ++at)
        pid = pid * 10 + (name[at] - '0');
    if (at >= name.size() || name[at] != '-' || pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Nobody will ever pick up a dead writer's temporary, so the next write of the same file
// clears it away: the file's own (NAME.tmp-...) and, when it keeps a backup, the backup's
// (NAME.bak.tmp-...), found in one look through the folder.
void removeStaleTemporaries(const fs::path& dir, const std::string& name, bool withBackup) {
    const std::string prefixes[] = {name + ".tmp", name + ".bak.tmp"};
    const std::size_t kinds = withBackup ? 2 : 1;
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view file(entry->d_name);
        for (std::size_t k = 0; k < kinds; ++k) {
            const std::string& prefix = prefixes[k];
            const bool temporary =
                file.starts_with(prefix) && (file.size() == prefix.size() || file[prefix.size()] == '-');
            if (!temporary || belongsToLiveWriter(file, prefix)) continue;
            std::error_code ec;
            fs::remove(dir / file, ec);
        }
    }
    ::closedir(folder);
}

bool copyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    int fd = ::open(to.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

// The current file becomes NAME.bak. A hard link costs nothing and shares the old contents;
// where links are not supported the file is copied.
void keepBackup(const std::string& fullPath) {
    std::error_code ec;
    if (!fs::is_regular_file(fullPath, ec)) return;
    const std::string bak = fullPath + ".bak";
    const std::string bakTmp = temporaryPrefix(bak + ".tmp") + "link";
    ::unlink(bakTmp.c_str());
    bool made = ::link(fullPath.c_str(), bakTmp.c_str()) == 0 || copyFile(fullPath, bakTmp);
    if (!made || ::rename(bakTmp.c_str(), bak.c_str()) != 0)
        logf(LogLevel::Warning, "could not keep a backup of %s: %s", fullPath.c_str(), std::strerror(errno));
    // A rename between two links of one file (another writer kept the same backup a moment
    // ago, or the last replacement failed at its rename) succeeds without taking the link away.
    ::unlink(bakTmp.c_str());
}

} // namespace

bool write(const char* data, std::size_t size, const std::string& fullPath, Backup backup) {
    if (fullPath.empty()) {
        log(LogLevel::Error, "write: no file name given");
        return false;
    }
    fs::path target(fullPath);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    removeStaleTemporaries(dir, name, backup == Backup::Keep);

    std::string tmp = (dir / (temporaryPrefix(name + ".tmp") + "XXXXXX")).string();
    int fd = failOr(faultpoints::Step::CreateTemporary, 0);
    if (fd == 0) fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        const int err = errno;
        std::error_code ec;
        if (err == ENOENT && !fs::is_directory(dir, ec)) {
            reportFailure(fullPath,
                          "cannot write " + fullPath + ": its folder " + dir.string() + " does not exist");
        } else {
            reportFailure(fullPath, "cannot write " + fullPath + ": " + std::strerror(err));
        }
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, data, size) && failOr(faultpoints::Step::Sync, ::fsync(fd)) == 0;
    int err = errno;
    if (failOr(faultpoints::Step::Close, ::close(fd)) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        reportFailure(fullPath, "cannot write " + fullPath + ": " + std::strerror(err) +
                                    "; the previous copy is unchanged");
        return false;
    }
    crashpoints::reach("atomic write: temporary written");
    if (backup == Backup::Keep) keepBackup(fullPath);
    crashpoints::reach("atomic write: backup kept");
    if (failOr(faultpoints::Step::Rename, 0) != 0 || ::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        reportFailure(fullPath, "cannot replace " + fullPath + ": " + std::strerror(err) +
                                    "; the previous copy is unchanged");
        return false;
    }
    syncDirectory(dir.string());
    crashpoints::reach("atomic write: renamed");
    reportSuccess(fullPath);
    if (writtenListener()) writtenListener()(fullPath);
    return true;
}

void setWrittenListener(WrittenListener listener) {
    writtenListener() = std::move(listener);
}

void setFailureListener(FailureListener listener) {
    failureListener() = std::move(listener);
}

} // namespace engine::atomicfile
