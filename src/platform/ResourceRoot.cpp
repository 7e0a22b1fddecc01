/*
 * Picks the resource folder from an explicit choice, the installed layout beside the program, or
 * the build's own tree, in that order.
 */
#include "platform/ResourceRoot.h"

#include <SDL.h>

#include <filesystem>

namespace platform {

std::string chooseResourceRoot(const std::string& given, const std::string& programDir,
                               const std::string& builtIn) {
    if (!given.empty()) return given;
    if (!programDir.empty()) {
        std::error_code ec;
        // The ".." is folded as text: /opt/bin/ gives /opt/share/korvo.
        const auto installed =
            (std::filesystem::path(programDir) / ".." / "share" / "korvo").lexically_normal();
        if (std::filesystem::is_directory(installed / "res", ec)) return installed.string();
    }
    return builtIn;
}

std::string programFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string dir = base;
    SDL_free(base);
    return dir;
}

} // namespace platform
