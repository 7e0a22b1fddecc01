// korvo-tool strings FILE: a localisation table as the game reads it, to check a translation.
#include "Commands.h"

#include "engine/storage/FileRead.h"

#include "services/LocalizedString.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace korvotool {

int runStrings(const Args& args) {
    if (args.size() != 1 || args[0].empty() || (args[0][0] == '-' && args[0] != "-")) {
        std::fprintf(stderr, "usage: korvo-tool strings FILE\n");
        return 2;
    }
    const std::string& file = args[0];
    engine::fileread::Result read = engine::fileread::readAll(file);
    if (!read.ok) {
        std::fprintf(stderr, "korvo-tool strings: %s: %s\n", file.c_str(), read.error.c_str());
        return 1;
    }
    const std::string contents(read.bytes.begin(), read.bytes.end());
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, text] : localized::parseTable(contents))
        out[key] = text;
    // Invalid UTF-8 in a table shows as replacement characters instead of breaking the JSON.
    std::printf("%s\n", out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace korvotool
