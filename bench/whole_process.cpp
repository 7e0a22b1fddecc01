// The game as a whole process, the way CI, scripts, the solver and a player's shell start it,
// each figure the median of several runs and paired with a minimal SDL2 program (built with
// the benchmarks) doing the least the same job needs:
//   - headless start into a level (`korvo --headless --level 1-1 --frames 1`) against the
//     baseline loading one picture and drawing one software frame;
//   - every shipped tape replayed by `korvo --headless --replay` (multiple of real time), and
//     all of them in one `korvo-tool replay --all`;
//   - with a display (DISPLAY set): exec to exit of a window showing the first frame of a
//     level against the baseline opening the same window, and the peak resident memory;
//   - the number of shared libraries each program loads at start.
// Prints figures; never fails a build. bench_process [RUNS] (default 7).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    double seconds = 0;
    long maxRssKb = 0;
    int status = -1;
    std::string out;
};

// Runs `args` with `extraEnv`, standard output captured, standard error dropped.
Run spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    Run r;
    const std::string outFile =
        (fs::temp_directory_path() / ("korvo-process-" + std::to_string(getpid()))).string();
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        envStore.emplace_back(*e);
    for (const std::string& e : extraEnv)
        envStore.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return r;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.maxRssKb = usage.ru_maxrss;
    std::ifstream in(outFile);
    r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(outFile);
    return r;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Timing {
    double seconds = 0;
    long maxRssKb = 0;
    bool ok = true;
    std::string out;
};

Timing timed(int runs, const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<double> times;
    Timing t;
    spawn(args, env); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        Run r = spawn(args, env);
        t.ok = t.ok && r.status == 0;
        t.maxRssKb = std::max(t.maxRssKb, r.maxRssKb);
        t.out = r.out;
        times.push_back(r.seconds);
    }
    t.seconds = median(times);
    return t;
}

// Shared libraries the dynamic linker loads to start `program`.
int sharedLibraries(const std::string& program) {
    Run r = spawn({program}, {"LD_TRACE_LOADED_OBJECTS=1"});
    int n = 0;
    for (char c : r.out)
        n += c == '\n';
    return n;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path benchDir = fs::canonical("/proc/self/exe").parent_path();
    const fs::path build = benchDir.parent_path();
    const std::string korvo = (build / "korvo").string(), tool = (build / "korvo-tool").string();
    const std::string baseline = (benchDir / "baseline_sdl").string();
    const std::string picture = (build / "res/ipad/newThemes/gamma_00/tile.png").string();
    const fs::path tapes = fs::path(KORVO_SOURCE_DIR) / "tapes";
    // Saves go to memory: a replay finishing a level writes its progress with fsync, and a
    // busy disk would be measured instead of the game.
    const fs::path data = fs::exists("/dev/shm") ? fs::path("/dev/shm/korvo-process-bench")
                                                 : fs::temp_directory_path() / "korvo-process-bench";
    const std::string dataArg = data.string();
    const std::vector<std::string> headlessEnv{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

    std::printf("whole-process figures, median of %d runs\n", runs);
    std::printf("shared libraries loaded at start: korvo %d, korvo-tool %d, baseline %d\n",
                sharedLibraries(korvo), sharedLibraries(tool), sharedLibraries(baseline));

    const Timing base = timed(runs, {baseline, "--headless", picture}, headlessEnv);
    const Timing start = timed(
        runs, {korvo, "--headless", "--level", "1-1", "--frames", "1", "--data-dir", dataArg}, headlessEnv);
    std::printf("headless start into a level: %.1f ms, baseline %.1f ms: %.2fx\n", start.seconds * 1e3,
                base.seconds * 1e3, start.seconds / base.seconds);

    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(tapes))
        if (e.path().extension() == ".tape") found.push_back(e.path());
    std::sort(found.begin(), found.end());
    const std::regex framesOf("frames: ([0-9]+)");
    double worst = 1e9, best = 0, totalFrames = 0;
    for (const fs::path& tape : found) {
        const Timing t = timed(runs,
                               {korvo, "--headless", "--level", tape.stem().string(), "--replay",
                                tape.string(), "--data-dir", dataArg},
                               headlessEnv);
        std::smatch m;
        const double frames = std::regex_search(t.out, m, framesOf) ? std::stod(m[1]) : 0;
        totalFrames += frames;
        const double x = frames / 60 / t.seconds;
        worst = std::min(worst, x);
        best = std::max(best, x);
        std::printf("  %s: %.0f frames in %.1f ms: %.0fx real time%s\n", tape.stem().c_str(), frames,
                    t.seconds * 1e3, x, t.ok ? "" : " (failed)");
    }
    std::printf("tapes as separate processes: %.0f-%.0fx real time\n", worst, best);
    const Timing all = timed(runs, {tool, "replay", "--all", "--tapes", tapes.string()}, headlessEnv);
    std::printf("korvo-tool replay --all (%zu tapes, one process): %.1f ms: %.0fx real time\n", found.size(),
                all.seconds * 1e3, totalFrames / 60 / all.seconds);

    if (std::getenv("DISPLAY")) {
        const Timing baseWindow = timed(runs, {baseline, picture});
        const Timing window = timed(runs, {korvo, "--level", "1-1", "--frames", "1", "--data-dir", dataArg});
        std::printf(
            "window, exec to exit after the first frame of a level: %.1f ms, baseline %.1f ms: %.2fx\n",
            window.seconds * 1e3, baseWindow.seconds * 1e3, window.seconds / baseWindow.seconds);
        const Timing second =
            timed(std::max(1, runs / 3), {korvo, "--level", "1-5", "--frames", "600", "--data-dir", dataArg});
        std::printf("window, peak resident memory over ten seconds of a level: %.1f MB\n",
                    second.maxRssKb / 1024.0);
    } else {
        std::printf("window figures skipped: no DISPLAY\n");
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}
