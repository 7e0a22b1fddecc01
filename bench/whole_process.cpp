// The game as a whole process, the way CI, scripts, the solver and a player's shell start it,
// each figure the median of several runs and paired with a minimal SDL2 program (built with
// the benchmarks) doing the least the same job needs:
//   - headless start into a level (`korvo --headless --level 1-1 --frames 1`) against the
//     baseline loading one picture and drawing one software frame;
//   - every shipped tape replayed by `korvo --headless --replay` (multiple of real time), and
//     all of them in one `korvo-tool replay --all`;
//   - with a display (DISPLAY set): exec to the first presented frame of a level against the
//     baseline presenting its first frame in the same window, both read from the monotonic
//     time each program notes once its first present returns, as the median of the ratios of
//     alternating pairs (a machine whose load drifts moves both halves of a pair alike);
//     and the peak resident memory of a level alone and of a visit from the title through the
//     menus into a level;
//   - the work of each frame (step and drawing, not the wait for the display) in the first
//     second of every level, in a window and headless: per level the median frame and the
//     largest excess over it, each frame's figure the median of a few runs;
//   - the number of shared libraries each program loads at start.
// Prints figures; never fails a build. bench_process [RUNS] [SECTION...] (default 7 runs; the
// sections are libraries, headless, tapes, window and first-second, all of them by default).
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

using Clock = std::chrono::steady_clock;

struct Run {
    Clock::time_point started{};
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
    const auto start = Clock::now();
    r.started = start;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return r;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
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

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const std::size_t i = std::size_t(at);
    return i + 1 < v.size() ? v[i] + (v[i + 1] - v[i]) * (at - double(i)) : v[i];
}

// A monotonic-clock time in microseconds, as both programs note their first present.
Clock::time_point fromMicroseconds(long long us) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::microseconds(us)));
}

struct FrameWork {
    uint64_t frame = 0;
    double seconds = 0; // step and drawing
    Clock::time_point shown{};
};

// The game's --frame-work file: "frame step_us draw_us shown_us" a line.
std::vector<FrameWork> readFrameWork(const fs::path& path) {
    std::vector<FrameWork> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        unsigned long long frame = 0;
        double step = 0, draw = 0;
        long long shown = 0;
        if (line.empty() || line[0] == '#' ||
            std::sscanf(line.c_str(), "%llu %lf %lf %lld", &frame, &step, &draw, &shown) != 4)
            continue;
        frames.push_back({frame, (step + draw) * 1e-6, fromMicroseconds(shown)});
    }
    return frames;
}

// Shared libraries the dynamic linker loads to start `program`.
int sharedLibraries(const std::string& program) {
    Run r = spawn({program}, {"LD_TRACE_LOADED_OBJECTS=1"});
    int n = 0;
    for (char c : r.out)
        n += c == '\n';
    return n;
}

struct Programs {
    std::string korvo, baseline, picture, dataArg;
};

// Exec to the first presented frame: the baseline prints the time its present returned, the
// game writes it as its first frame's in --frame-work. Pairs alternate which goes first.
void windowFirstFrame(int runs, const Programs& p) {
    const int pairs = std::max(31, runs);
    const std::string work = p.dataArg + "/first-frame.work";
    const std::vector<std::string> game{p.korvo,      "--level", "1-1",          "--frames", "1",
                                        "--data-dir", p.dataArg, "--frame-work", work};
    auto baselineRun = [&]() -> double {
        const Run r = spawn({p.baseline, "--print-present", p.picture});
        if (r.status != 0) return -1;
        return std::chrono::duration<double>(fromMicroseconds(std::atoll(r.out.c_str())) - r.started).count();
    };
    auto gameRun = [&]() -> double {
        const Run r = spawn(game);
        const std::vector<FrameWork> frames = readFrameWork(work);
        if (r.status != 0 || frames.empty()) return -1;
        return std::chrono::duration<double>(frames.front().shown - r.started).count();
    };
    baselineRun(); // the file cache warmed for both
    gameRun();
    std::vector<double> ratios, games, baselines;
    for (int i = 0; i < pairs; ++i) {
        double b = 0, g = 0;
        if (i % 2) {
            g = gameRun();
            b = baselineRun();
        } else {
            b = baselineRun();
            g = gameRun();
        }
        if (b <= 0 || g <= 0) continue;
        ratios.push_back(g / b);
        games.push_back(g);
        baselines.push_back(b);
    }
    if (ratios.empty()) {
        std::printf("window figures skipped: neither program presented a frame\n");
        return;
    }
    std::printf("window, exec to the first presented frame of a level: %.1f ms, baseline %.1f ms: %.2fx "
                "(median of %zu alternating pairs' ratios, quartiles %.2f-%.2fx)\n",
                median(games) * 1e3, median(baselines) * 1e3, median(ratios), ratios.size(),
                quantile(ratios, 0.25), quantile(ratios, 0.75));
}

// The first second of every level: each frame's work is the median of a few runs, so a stall
// that belongs to the frame stands out and one the machine caused does not.
void firstSecondOfLevels(int runs, const Programs& p, bool window) {
    constexpr int kFrames = 60;
    // Five runs at most: a busy machine can still slow one frame in two of three.
    const int repeats = std::clamp(runs, 3, 5);
    const std::string work = p.dataArg + "/level.work";
    const std::vector<std::string> env =
        window ? std::vector<std::string>{}
               : std::vector<std::string>{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    const char* how = window ? "window" : "headless (software drawing)";
    double worstExcess = -1, lowMedian = 1e9, highMedian = 0;
    std::string worstLevel;
    int measured = 0;
    for (int world = 1; world <= 4; ++world) {
        for (int level = 1; level <= 10; ++level) {
            const std::string name = std::to_string(world) + "-" + std::to_string(level);
            std::vector<std::vector<double>> perFrame(kFrames);
            for (int r = 0; r < repeats; ++r) {
                std::vector<std::string> args{
                    p.korvo,      "--level", name,           "--frames", std::to_string(kFrames),
                    "--data-dir", p.dataArg, "--frame-work", work};
                if (!window) args.insert(args.begin() + 1, "--headless");
                if (spawn(args, env).status != 0) continue;
                // Frame 0 is the level's first picture (a window draws it before any step).
                for (const FrameWork& f : readFrameWork(work))
                    if (f.frame < kFrames) perFrame[f.frame].push_back(f.seconds);
            }
            std::vector<double> frames;
            uint64_t worstFrame = 0;
            double largest = 0;
            for (int f = 0; f < kFrames; ++f) {
                if (perFrame[f].empty()) continue;
                frames.push_back(median(perFrame[f]));
                if (frames.back() > largest) {
                    largest = frames.back();
                    worstFrame = uint64_t(f);
                }
            }
            if (frames.empty()) {
                std::printf("  %s, level %s: no frames measured\n", how, name.c_str());
                continue;
            }
            ++measured;
            const double mid = median(frames), excess = largest - mid;
            std::printf("  %s, level %s: median frame %.2f ms, largest excess %.2f ms (frame %llu)\n", how,
                        name.c_str(), mid * 1e3, excess * 1e3, static_cast<unsigned long long>(worstFrame));
            lowMedian = std::min(lowMedian, mid);
            highMedian = std::max(highMedian, mid);
            if (excess > worstExcess) {
                worstExcess = excess;
                worstLevel = name;
            }
        }
    }
    if (!measured) return;
    std::printf("%s, first second of a level, largest frame work beyond the median: %.2f ms (level %s; "
                "median frames %.2f-%.2f ms, %d levels)\n",
                how, worstExcess * 1e3, worstLevel.c_str(), lowMedian * 1e3, highMedian * 1e3, measured);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<std::string> sections(argv + std::min(argc, 2), argv + argc);
    auto wanted = [&](const std::string& section) {
        return sections.empty() || std::find(sections.begin(), sections.end(), section) != sections.end();
    };
    const fs::path benchDir = fs::canonical("/proc/self/exe").parent_path();
    const fs::path build = benchDir.parent_path();
    const std::string korvo = (build / "korvo").string(), tool = (build / "korvo-tool").string();
    const std::string baseline = (benchDir / "baseline_sdl").string();
    const std::string picture = (build / "res/ipad/newThemes/gamma_00/tile.png").string();
    const fs::path tapes = fs::path(KORVO_SOURCE_DIR) / "tapes";
    // Saves go to memory: a replay finishing a level writes its progress with fsync, and a
    // busy disk would be measured instead of the game.
    // One folder per benchmark process: another one running meanwhile removes its own at the end.
    const std::string folder = "korvo-process-bench-" + std::to_string(getpid());
    const fs::path data =
        fs::exists("/dev/shm") ? fs::path("/dev/shm") / folder : fs::temp_directory_path() / folder;
    const std::string dataArg = data.string();
    const std::vector<std::string> headlessEnv{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

    const Programs programs{korvo, baseline, picture, dataArg};
    std::error_code ec;
    fs::create_directories(data, ec);

    std::printf("whole-process figures, median of %d runs\n", runs);
    if (wanted("libraries"))
        std::printf("shared libraries loaded at start: korvo %d, korvo-tool %d, baseline %d\n",
                    sharedLibraries(korvo), sharedLibraries(tool), sharedLibraries(baseline));

    if (wanted("headless")) {
        const Timing base = timed(runs, {baseline, "--headless", picture}, headlessEnv);
        const Timing start =
            timed(runs, {korvo, "--headless", "--level", "1-1", "--frames", "1", "--data-dir", dataArg},
                  headlessEnv);
        std::printf("headless start into a level: %.1f ms, baseline %.1f ms: %.2fx\n", start.seconds * 1e3,
                    base.seconds * 1e3, start.seconds / base.seconds);
    }

    if (wanted("tapes")) {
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
        std::printf("korvo-tool replay --all (%zu tapes, one process): %.1f ms: %.0fx real time\n",
                    found.size(), all.seconds * 1e3, totalFrames / 60 / all.seconds);
    }

    const bool display = std::getenv("DISPLAY") != nullptr;
    if (display && wanted("window")) {
        windowFirstFrame(runs, programs);
        const Timing second =
            timed(std::max(1, runs / 3), {korvo, "--level", "1-5", "--frames", "600", "--data-dir", dataArg});
        std::printf("window, peak resident memory over ten seconds of a level: %.1f MB\n",
                    second.maxRssKb / 1024.0);
        // The menus hold the largest pictures (a full-screen background per world), so the
        // peak of a visit is the carousel's, not the level's. A fresh folder each time: the
        // tape's keys expect only the first level open.
        const fs::path visitData = data / "visit";
        std::vector<double> visitPeaks;
        for (int i = 0; i < std::max(1, runs / 3); ++i) {
            std::error_code gone;
            fs::remove_all(visitData, gone);
            visitPeaks.push_back(
                spawn({korvo, "--scene", "logo", "--replay",
                       (fs::path(KORVO_SOURCE_DIR) / "bench/visit-menus-into-a-level.tape").string(),
                       "--frames", "1190", "--data-dir", visitData.string()})
                    .maxRssKb /
                1024.0);
        }
        std::printf(
            "window, peak resident memory through the title, the world carousel and the level grid into "
            "ten seconds of a level: %.1f MB\n",
            *std::max_element(visitPeaks.begin(), visitPeaks.end()));
    } else if (wanted("window")) {
        std::printf("window figures skipped: no DISPLAY\n");
    }
    if (wanted("first-second")) {
        if (display) firstSecondOfLevels(runs, programs, true);
        firstSecondOfLevels(runs, programs, false);
    }
    fs::remove_all(data, ec);
    return 0;
}
