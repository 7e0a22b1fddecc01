#include "engine/storage/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::fileread {

namespace {

std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20)) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

Result readAll(const std::string& path, std::size_t limit) {
    Result r;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.error = std::string("cannot open: ") + std::strerror(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = std::string("cannot inspect: ") + std::strerror(errno);
        ::close(fd);
        return r;
    }
    if (S_ISDIR(st.st_mode)) {
        r.error = "is a folder, not a file";
        ::close(fd);
        return r;
    }
    if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > limit) {
        r.tooLarge = true;
        r.error = "larger than " + sizeText(limit);
        ::close(fd);
        return r;
    }
    // Some files report no size (pipes, /proc); they are read until the end or the limit.
    if (st.st_size > 0) r.bytes.reserve(static_cast<std::size_t>(st.st_size));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = std::string("read error: ") + std::strerror(errno);
            r.bytes.clear();
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        if (r.bytes.size() + static_cast<std::size_t>(n) > limit) {
            r.tooLarge = true;
            r.error = "larger than " + sizeText(limit);
            r.bytes.clear();
            ::close(fd);
            return r;
        }
        r.bytes.insert(r.bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    r.ok = true;
    return r;
}

} // namespace engine::fileread
