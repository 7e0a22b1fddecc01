#include "ForkFootprint.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace korvotool {

bool unusedInSearch(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Sound output and decoding, the window system and the desktop's buses: the search plays
    // silently in no window. Image and font decoding stay (a child may load a texture).
    static const char* const kPrefixes[] = {
        "libSDL2_mixer", "libpulse",    "libasound",     "libjack",    "libfluidsynth", "libinstpatch",
        "libsndfile",    "libFLAC",     "libvorbis",     "libogg",     "libopus",       "libmpg123",
        "libmp3lame",    "libmodplug",  "libsamplerate", "libX",       "libxcb",        "libwayland",
        "libxkbcommon",  "libdecor",    "libgbm",        "libdrm",     "libdbus",       "libsystemd",
        "libdb-",        "libreadline", "libtinfo",      "libasyncns", "libcap.",       "libgcrypt",
        "libgpg-error",  "libgomp",     "libgmodule",    "libgobject", "libffi",        "liblz4",
        "libbsd",        "libmd.",
    };
    for (const char* prefix : kPrefixes) {
        if (name.compare(0, std::strlen(prefix), prefix) == 0) return true;
    }
    return false;
}

namespace {

struct Mapping {
    uintptr_t from = 0, to = 0;
    std::string perms, path;
    std::size_t anonymousKb = 0; // pages of its own (copied on write), from smaps
};

// The process's mappings; with `smaps` also how much of each holds pages of its own.
std::vector<Mapping> readMappings(bool smaps) {
    std::vector<Mapping> out;
    std::FILE* f = std::fopen(smaps ? "/proc/self/smaps" : "/proc/self/maps", "r");
    if (!f) return out;
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long from = 0, to = 0;
        char perms[8] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &from, &to, perms, &pathAt) >= 3 && pathAt > 0) {
            Mapping m;
            m.from = from;
            m.to = to;
            m.perms = perms;
            m.path = line + pathAt;
            while (!m.path.empty() && (m.path.back() == '\n' || m.path.back() == ' '))
                m.path.pop_back();
            out.push_back(std::move(m));
            continue;
        }
        std::size_t kb = 0;
        if (!out.empty() && std::sscanf(line, "Anonymous: %zu kB", &kb) == 1) out.back().anonymousKb = kb;
    }
    std::fclose(f);
    return out;
}

} // namespace

int leaveUnusedLibrariesOutOfForks() {
    const std::vector<Mapping> maps = readMappings(false);
    int left = 0;
    for (const Mapping& m : maps) {
        // The code and the writable data go. The headers, symbol tables and relocated
        // read-only part stay: the loader reads them whenever any library binds a function
        // for the first time. (The zeroed data after a library's own is an unnamed mapping
        // that cannot be told apart from the memory others place there: it stays too.)
        const bool drop = !m.path.empty() && m.path[0] == '/' && (m.perms == "rw-p" || m.perms == "r-xp") &&
                          unusedInSearch(m.path);
        if (drop && madvise(reinterpret_cast<void*>(m.from), m.to - m.from, MADV_DONTFORK) == 0) ++left;
    }
    return left;
}

int shareRelocatedReadOnlyData() {
#if defined(__SANITIZE_ADDRESS__)
    // Copying whole pages reads the padding the address sanitizer keeps between globals,
    // which it reports as an overflow; the sharing only saves fork time, so it is left out.
    return 0;
#else
    int moved = 0;
    for (const Mapping& m : readMappings(true)) {
        // Read-only, from a file, yet with pages of its own: what the loader relocated and then
        // made read-only. Nothing writes it again, so every process can share one copy.
        if (m.perms != "r--p" || m.path.empty() || m.path[0] != '/' || m.anonymousKb == 0) continue;
        const std::size_t bytes = m.to - m.from;
        void* at = reinterpret_cast<void*>(m.from);
        const int fd = memfd_create("korvo-relro", MFD_CLOEXEC);
        if (fd < 0) break;
        bool ok = ftruncate(fd, off_t(bytes)) == 0;
        for (std::size_t done = 0; ok && done < bytes;) {
            const ssize_t n = pwrite(fd, static_cast<const char*>(at) + done, bytes - done, off_t(done));
            if (n <= 0) ok = false;
            done += n > 0 ? std::size_t(n) : 0;
        }
        // The new mapping takes the old one's place in one step, with the same bytes.
        if (ok && mmap(at, bytes, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0) == at) ++moved;
        close(fd);
    }
    return moved;
#endif
}

} // namespace korvotool
