// korvo-tool strings FILE: a localisation table as the game reads it, to check a translation.
#include "Commands.h"

#include "services/LocalizedString.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace korvotool {

int runStrings(const Args& args) {
    if (args.size() != 1 || args[0].empty() || (args[0][0] == '-' && args[0] != "-")) {
        std::fprintf(stderr, "usage: korvo-tool strings FILE\n");
        return 2;
    }
    const std::string& file = args[0];
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "korvo-tool strings: %s: cannot open: %s\n", file.c_str(), std::strerror(errno));
        return 1;
    }
    const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, text] : localized::parseTable(contents))
        out[key] = text;
    // Invalid UTF-8 in a table shows as replacement characters instead of breaking the JSON.
    std::printf("%s\n", out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace korvotool
