#pragma once
// The web page's address query ("?level=1-1&replay=tapes/W01L01.tape") as the command line
// the desktop host understands, so both hosts share one set of options and one parser.
#include <string>
#include <vector>

namespace platform {

struct PageArguments {
    std::vector<std::string> args;    // e.g. {"--level", "1-1", "--replay", "tapes/W01L01.tape"}
    std::vector<std::string> ignored; // keys a page does not take (tracking tags and the like)
};

// `query` with or without its leading '?'. Values are percent-decoded, '+' is a space.
PageArguments argumentsFromQuery(const std::string& query);

} // namespace platform
