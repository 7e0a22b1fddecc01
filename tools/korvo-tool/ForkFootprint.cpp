#include "ForkFootprint.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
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

int leaveUnusedLibrariesOutOfForks() {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return 0;
    struct Range {
        uintptr_t from, to;
    };
    std::vector<Range> ranges;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0, to = 0;
        char perms[8] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &from, &to, perms, &pathAt) < 3 || pathAt <= 0)
            continue;
        // Only the writable data: the code, the symbol tables and the relocated read-only part
        // stay, since the loader reads them when any library binds a function for the first time.
        if (std::strcmp(perms, "rw-p") != 0) continue;
        std::string path(line + pathAt);
        while (!path.empty() && (path.back() == '\n' || path.back() == ' '))
            path.pop_back();
        if (!path.empty() && path[0] == '/' && unusedInSearch(path)) ranges.push_back({from, to});
    }
    std::fclose(maps);
    int left = 0;
    for (const Range& r : ranges) {
        if (madvise(reinterpret_cast<void*>(r.from), r.to - r.from, MADV_DONTFORK) == 0) ++left;
    }
    return left;
}

} // namespace korvotool
