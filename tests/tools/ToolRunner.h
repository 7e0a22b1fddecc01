#pragma once
// Runs the built korvo-tool with arguments and captures what it prints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tooltest {

struct ToolRun {
    int status = -1; // exit code
    std::string out, err;
};

inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string scratchDir() {
    const char* base = std::getenv("KORVO_DATA_DIR");
    std::string tmpl = std::string(base ? base : "/tmp") + "/tool-XXXXXX";
    return std::string(mkdtemp(tmpl.data())) + "/";
}

inline ToolRun runTool(const std::vector<std::string>& args) {
    static const std::string dir = scratchDir();
    const std::string tool = std::string(KORVO_BINARY_DIR) + "/korvo-tool";
    ToolRun r;
    if (!std::filesystem::exists(tool)) {
        ADD_FAILURE() << "build korvo-tool first: " << tool << " is missing";
        return r;
    }
    std::string cmd = shellQuote(tool);
    for (const std::string& a : args)
        cmd += " " + shellQuote(a);
    cmd += " >" + shellQuote(dir + "out") + " 2>" + shellQuote(dir + "err");
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir + "out");
    r.err = slurp(dir + "err");
    return r;
}

} // namespace tooltest
