#pragma once
// Every korvo-tool command is a function taking the arguments after its name and returning
// the process exit code. The table in main.cpp lists them; a new command is its own source
// file plus one row there.
#include <string>
#include <vector>

namespace korvotool {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(const Args& args);
};

int runPlist(const Args& args);
int runStrings(const Args& args);
int runContactSheet(const Args& args);
int runAtlas(const Args& args);
int runSkeleton(const Args& args);
int runSpritesheet(const Args& args);
int runAutopilot(const Args& args);
int runReplay(const Args& args);
int runLevels(const Args& args);
int runSolve(const Args& args);
int runDifficulty(const Args& args);
int runLint(const Args& args);
int runRuns(const Args& args);

// Shared argument readers: a whole number in [low, high]; seconds above zero.
bool parseCount(const std::string& text, int low, int high, int& out);
bool parseSeconds(const std::string& text, double& out);
// The processes the search commands run at once unless told (the machine's cores).
int defaultJobs();

} // namespace korvotool
