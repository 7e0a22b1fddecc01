// korvo-tool replay: plays levels from tapes and prints each result line. Many tapes run in
// one process (each starting from the state a new process has), which is how the shipped
// tapes are checked: starting the game once per tape costs more than playing it.
#include "Commands.h"

#include "HeadlessGame.h"
#include "app/DeveloperStart.h"
#include "app/TapePlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace korvotool {
namespace {

namespace fs = std::filesystem;

// A replay keeps going this long after the tape's last event for the level to end.
constexpr uint64_t kGraceFrames = 60 * 60;

struct Job {
    std::string path;
    LevelChoice level;
    platform::InputTape tape;
};

// Every "*.tape" of `dir`, in name order; the level comes from the name ("W01L03.tape").
bool collectAll(const std::string& dir,
                std::vector<std::pair<std::string, std::optional<LevelChoice>>>& out) {
    std::error_code ec;
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".tape") found.push_back(e.path());
    if (ec) {
        std::fprintf(stderr, "korvo-tool replay: cannot read %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    for (const fs::path& p : found)
        out.emplace_back(p.string(), parseLevelArgument(p.stem().string()));
    return true;
}

} // namespace

int runReplay(const Args& args) {
    PlayOptions play;
    std::string level, tapesDir = KORVO_DEFAULT_TAPES_DIR;
    bool all = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takePlayOption(args, i, play)) {
            continue;
        } else if (args[i] == "--level" && i + 1 < args.size()) {
            level = args[++i];
        } else if (args[i] == "--tapes" && i + 1 < args.size()) {
            tapesDir = args[++i];
        } else if (args[i] == "--all") {
            all = true;
        } else {
            files.push_back(args[i]);
        }
    }
    std::vector<std::pair<std::string, std::optional<LevelChoice>>> named;
    if (all) {
        if (!files.empty() || !level.empty()) {
            std::fprintf(stderr, "korvo-tool replay: --all takes no --level and no tapes\n");
            return 2;
        }
        if (!collectAll(tapesDir, named)) return 2;
        if (named.empty()) {
            std::fprintf(stderr, "korvo-tool replay: no tapes in %s\n", tapesDir.c_str());
            return 2;
        }
    } else {
        const auto choice = parseLevelArgument(level);
        if (!choice || files.empty()) {
            std::fprintf(stderr, "korvo-tool replay: want --level L TAPE... (L e.g. \"W01 L02\") or --all\n");
            return 2;
        }
        for (const std::string& f : files)
            named.emplace_back(f, choice);
    }

    // Every tape is read before any is played, so a typo does not wait for the others.
    std::vector<Job> jobs;
    for (auto& [path, choice] : named) {
        std::string error;
        auto tape = platform::InputTape::load(path, &error);
        if (!tape || !choice) {
            std::fprintf(stderr, "korvo-tool replay: %s: %s\n", path.c_str(),
                         !tape ? error.c_str() : "the file name names no level (want e.g. W01L02.tape)");
            return 2;
        }
        jobs.push_back({path, *choice, std::move(*tape)});
    }

    // One tape named alone prints its result line and nothing else, as scripts expect.
    const bool many = all || jobs.size() > 1;
    HeadlessGame game(play);
    if (!game.ok()) return 2;
    uint64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Job& job : jobs) {
        // The seed `korvo --replay` uses, so both give the same result.
        game.beginRun(job.tape.seed());
        game.startLevel(job.level.worldIndex, job.level.levelIndex);
        const TapeRunResult result = playTape(job.tape, job.tape.lastFrame() + kGraceFrames);
        frames += result.frames;
        if (many) {
            std::printf("%s: %s\n", fs::path(job.path).filename().c_str(), result.outcome.c_str());
        } else {
            std::printf("%s\n", result.outcome.c_str());
        }
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (many) {
        std::printf("total: %zu tapes, %llu frames in %.3f s: %.0f frames/s, %.0fx real time\n", jobs.size(),
                    static_cast<unsigned long long>(frames), seconds,
                    seconds > 0 ? double(frames) / seconds : 0.0,
                    seconds > 0 ? double(frames) / 60.0 / seconds : 0.0);
    }
    return 0;
}

} // namespace korvotool
