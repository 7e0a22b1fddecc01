/*
 * Runs a command through the shell with both streams redirected to files, then reads those back
 * into a ToolRun. runTool finds the program under KORVO_BINARY_DIR and hands over to runProgram,
 * which quotes each argument. The runs of a process share one pair of files, so they must follow
 * one another, not overlap.
 */
#pragma once
// Runs the built korvo-tool (or another program) with arguments and captures what it prints.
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

// A single quote cannot be escaped inside single quotes, so it closes them, adds an escaped one
// and reopens: it's becomes 'it'\''s'.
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

// Runs `program` with `args`, capturing its exit code and both streams.
inline ToolRun runProgram(const std::string& program, const std::vector<std::string>& args) {
    static const std::string dir = scratchDir();
    std::string cmd = shellQuote(program);
    for (const std::string& a : args)
        cmd += " " + shellQuote(a);
    cmd += " >" + shellQuote(dir + "out") + " 2>" + shellQuote(dir + "err");
    int raw = std::system(cmd.c_str());
    ToolRun r;
    // std::system returns a wait status, not the exit code; -1 stands for a shell that a signal
    // ended.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir + "out");
    r.err = slurp(dir + "err");
    return r;
}

inline ToolRun runTool(const std::vector<std::string>& args) {
    const std::string tool = std::string(KORVO_BINARY_DIR) + "/korvo-tool";
    if (!std::filesystem::exists(tool)) {
        ADD_FAILURE() << "build korvo-tool first: " << tool << " is missing";
        // The default ToolRun has status -1, so a caller's check of the status fails too.
        return {};
    }
    return runProgram(tool, args);
}

} // namespace tooltest
