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
    // Read straight into the result: room for the rest of the file as measured, one byte to see
    // its end, then a block at a time for one that grew or reports no size (pipes, /proc), up
    // to one byte past the limit so that a file over it is seen. No second copy, and no large
    // buffer on the stack.
    constexpr std::size_t kBlock = 64 * 1024;
    const std::size_t measured = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    r.bytes.reserve(measured + 1);
    std::size_t have = 0;
    for (;;) {
        std::size_t room = have < measured ? measured - have : have == measured ? 1 : kBlock;
        if (room > limit - have) room = limit - have + 1;
        r.bytes.resize(have + room);
        const ssize_t n = ::read(fd, r.bytes.data() + have, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = std::string("read error: ") + std::strerror(errno);
            r.bytes.clear();
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        if (have > limit) {
            r.tooLarge = true;
            r.error = "larger than " + sizeText(limit);
            r.bytes.clear();
            ::close(fd);
            return r;
        }
    }
    r.bytes.resize(have);
    ::close(fd);
    r.ok = true;
    return r;
}

} // namespace engine::fileread
