#include "TapeWindows.h"

#include "LevelProbe.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <new>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvotool {
namespace {

using platform::InputTape;
using platform::TapeEvent;

// A replay keeps going this long after the tape's last event for the level to end.
constexpr uint64_t kGraceFrames = 60 * 60;
// A moved tap may end the run later than the tape does, but not this much later.
constexpr uint64_t kLateFrames = 60 * 20;

// How a run ended, as "the same way" compares it.
struct Ending {
    int kind = 0;   // 0 unfinished, 1 finish, 2 dead
    int detail = 0; // diamonds at the finish, or the death's kind
    bool operator==(const Ending&) const = default;
};

enum : int8_t { kUnknown = 0, kSame = 1, kOther = 2 };

struct Shared {
    sem_t tokens;
    std::atomic<uint64_t> frames;
    Ending reference;
    uint64_t refLength; // frames of the tape's own run
    float x[1], y[1];   // placeholders; the real arrays follow in the same map
};

// One map for the whole measurement: the fixed part, then the tape run's state key at every
// frame, the hero's place at each press, and a verdict per (tap, shift) for presses and
// releases.
struct Layout {
    std::size_t taps = 0, frames = 0, shifts = 0;
    std::size_t keysAt = 0, placeAt = 0, pressAt = 0, releaseAt = 0, bytes = 0;
    Layout(std::size_t t, std::size_t f, int reach) : taps(t), frames(f), shifts(std::size_t(2 * reach + 1)) {
        keysAt = (sizeof(Shared) + 63) / 64 * 64;
        placeAt = keysAt + frames * sizeof(uint64_t);
        pressAt = placeAt + taps * 2 * sizeof(float);
        releaseAt = pressAt + taps * shifts;
        bytes = releaseAt + taps * shifts;
    }
};

struct Measure {
    Shared* shared = nullptr;
    char* base = nullptr;
    Layout layout{0, 0, 0};
    const InputTape* tape = nullptr;
    std::vector<std::size_t> presses; // event index of each press
    int reach = 0;
    uint64_t limit = 0;
    LevelProbe* probe = nullptr;
    uint64_t frames = 0;

    uint64_t* keys() { return reinterpret_cast<uint64_t*>(base + layout.keysAt); }
    float* place() { return reinterpret_cast<float*>(base + layout.placeAt); }
    int8_t* verdict(bool release, std::size_t tap, int shift) {
        return reinterpret_cast<int8_t*>(base + (release ? layout.releaseAt : layout.pressAt)) +
               tap * layout.shifts + std::size_t(shift + reach);
    }
};

Measure gM;

Ending endingNow(const LevelProbe& p) {
    if (p.finished()) return {1, p.diamonds()};
    if (p.dead()) return {2, 0};
    return {};
}

void waitToken() {
    while (sem_wait(&gM.shared->tokens) != 0 && errno == EINTR) {
    }
}

[[noreturn]] void leave() {
    gM.shared->frames.fetch_add(gM.frames);
    sem_post(&gM.shared->tokens);
    _exit(0);
}

// Forks a child that carries on with this process's token; the parent waits for a new one.
bool forkWithToken() {
    const pid_t pid = fork();
    if (pid == 0) {
        gM.frames = 0;
        return true;
    }
    if (pid > 0) waitToken();
    return false;
}

// Plays `events` from the probe's frame on (applying those due), to the end of the run or the
// limit. With `meetFrom`, a state equal to the tape run's at the same frame (from that frame
// on) means the rest is the tape run's too.
Ending playOn(const std::vector<TapeEvent>& events, std::size_t next, uint64_t meetFrom) {
    LevelProbe& p = *gM.probe;
    bool down = p.held();
    while (p.frame() < gM.limit) {
        const uint64_t f = p.frame();
        if (f >= meetFrom && f < gM.layout.frames && p.stateKey() == gM.keys()[f])
            return gM.shared->reference;
        while (next < events.size() && events[next].frame <= f)
            down = events[next++].down;
        p.step(down);
        ++gM.frames;
        const Ending e = endingNow(p);
        if (e.kind != 0) return e;
    }
    return {};
}

// The tape with tap `k`'s press (or release) moved to `frame`.
std::vector<TapeEvent> movedTap(std::size_t k, bool release, uint64_t frame) {
    std::vector<TapeEvent> events = gM.tape->events;
    const std::size_t i = gM.presses[k];
    if (release) {
        events[i + 1].frame = frame;
    } else {
        const uint64_t held = events[i + 1].frame - events[i].frame;
        events[i].frame = frame;
        events[i + 1].frame = frame + held;
    }
    return events;
}

// Tries tap `k` with its press (or release) at every frame of [from, to], one child each,
// from this process, which stands before `from` with the tap not yet played.
[[noreturn]] void explore(std::size_t k, bool release, uint64_t from, uint64_t to) {
    LevelProbe& p = *gM.probe;
    const std::size_t i = gM.presses[k];
    const uint64_t original = gM.tape->events[i + (release ? 1 : 0)].frame;
    // Held from the press on when the release is what moves.
    const bool down = release;
    while (p.frame() < from)
        p.step(down), ++gM.frames;
    for (uint64_t f = from; f <= to; ++f) {
        if (f != original && forkWithToken()) {
            const std::vector<TapeEvent> events = movedTap(k, release, f);
            // Both the tape's and the tried tap are behind us from here on.
            const uint64_t meetFrom = std::max(events[i + 1].frame, gM.tape->events[i + 1].frame) + 1;
            const Ending e = playOn(events, i + (release ? 1 : 0), meetFrom);
            *gM.verdict(release, k, int(int64_t(f) - int64_t(original))) =
                e == gM.shared->reference ? kSame : kOther;
            leave();
        }
        if (f == to) break;
        p.step(down);
        ++gM.frames;
        if (endingNow(p).kind != 0) break;
    }
    leave();
}

// Plays the tape once, recording its state at every frame, where the hero is at each press
// and how it ends.
[[noreturn]] void referenceRun() {
    LevelProbe& p = *gM.probe;
    std::size_t next = 0, press = 0;
    bool down = false;
    const std::vector<TapeEvent>& events = gM.tape->events;
    while (p.frame() < gM.limit) {
        const uint64_t f = p.frame();
        if (f < gM.layout.frames) gM.keys()[f] = p.stateKey();
        while (next < events.size() && events[next].frame <= f) {
            if (events[next].down && press < gM.presses.size()) {
                gM.place()[2 * press] = p.heroX();
                gM.place()[2 * press + 1] = p.heroY();
                ++press;
            }
            down = events[next++].down;
        }
        p.step(down);
        ++gM.frames;
        if (endingNow(p).kind != 0) break;
    }
    gM.shared->reference = endingNow(p);
    gM.shared->refLength = p.frame();
    leave();
}

// Walks the tape and, at the first frame each tap could move to, leaves a child to try them.
[[noreturn]] void walk(const std::vector<std::pair<uint64_t, uint64_t>>& pressRange,
                       const std::vector<std::pair<uint64_t, uint64_t>>& releaseRange) {
    LevelProbe& p = *gM.probe;
    const std::vector<TapeEvent>& events = gM.tape->events;
    std::size_t next = 0;
    bool down = false;
    for (;;) {
        const uint64_t f = p.frame();
        for (std::size_t k = 0; k < gM.presses.size(); ++k) {
            // A press is tried from the frame before its earliest candidate is due, before the
            // tape's own events of this frame; a release from just after its press.
            if (pressRange[k].first == f && forkWithToken())
                explore(k, false, pressRange[k].first, pressRange[k].second);
            if (releaseRange[k].first != 0 && releaseRange[k].first == f && forkWithToken())
                explore(k, true, releaseRange[k].first, releaseRange[k].second);
        }
        if (f >= gM.limit || next >= events.size()) break;
        while (next < events.size() && events[next].frame <= f)
            down = events[next++].down;
        p.step(down);
        ++gM.frames;
        if (endingNow(p).kind != 0) break;
    }
    leave();
}

void waitAll() {
    int status = 0;
    while (wait(&status) > 0 || errno == EINTR) {
    }
}

} // namespace

double difficultyScore(const std::vector<TapWindow>& taps) {
    double score = 0;
    for (const TapWindow& t : taps) {
        score += 10.0 / std::max(1, t.width());
        if (t.held) score += 10.0 / std::max(1, t.releaseWidth());
    }
    return score;
}

WindowReport measureWindows(const InputTape& tape, const WindowSettings& settings) {
    const auto start = std::chrono::steady_clock::now();
    WindowReport report;
    // Every press needs its release: a tape that ends held is let go at its last frame.
    std::vector<std::size_t> presses;
    for (std::size_t i = 0; i < tape.events.size(); ++i) {
        if (!tape.events[i].down) continue;
        if (i + 1 >= tape.events.size() || tape.events[i + 1].down) {
            report.error = "press at frame " + std::to_string(tape.events[i].frame) + " has no release";
            return report;
        }
        presses.push_back(i);
    }
    LevelProbe probe;
    if (!probe.hasHero()) {
        report.error = "the level has no hero";
        return report;
    }
    const int reach = std::max(1, settings.reach);
    const uint64_t limit = tape.lastFrame() + kGraceFrames;
    const Layout layout(presses.size(), std::size_t(limit + 1), reach);
    void* map = mmap(nullptr, layout.bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) {
        report.error = "no shared memory for the measurement";
        return report;
    }
    gM = Measure{};
    gM.shared = new (map) Shared();
    gM.base = static_cast<char*>(map);
    gM.layout = layout;
    gM.tape = &tape;
    gM.presses = presses;
    gM.reach = reach;
    gM.limit = limit;
    gM.probe = &probe;
    sem_init(&gM.shared->tokens, 1, unsigned(std::max(1, settings.jobs)));
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::fflush(stdout);
    std::fflush(stderr);
    const engine::LogLevel logLevel = engine::getLogLevel();
    engine::setLogLevel(engine::LogLevel::Error);

    waitToken();
    if (fork() == 0) referenceRun();
    waitAll();
    waitToken();

    // Room to move each tap: after the previous release, before the next press (keeping the
    // hold), and no further than `reach`.
    std::vector<std::pair<uint64_t, uint64_t>> pressRange(presses.size()), releaseRange(presses.size());
    const uint64_t end = gM.shared->refLength;
    for (std::size_t k = 0; k < presses.size(); ++k) {
        const TapeEvent& down = tape.events[presses[k]];
        const TapeEvent& up = tape.events[presses[k] + 1];
        const uint64_t held = up.frame - down.frame;
        const int64_t low = k == 0 ? 0 : int64_t(tape.events[presses[k] - 1].frame) + 1;
        const int64_t high =
            k + 1 < presses.size() ? int64_t(tape.events[presses[k + 1]].frame) - 1 : int64_t(end);
        const int64_t from = std::max(low, int64_t(down.frame) - reach);
        const int64_t to = std::min(high - int64_t(held), int64_t(down.frame) + reach);
        pressRange[k] = {uint64_t(from), uint64_t(std::max(from, to))};
        if (held >= uint64_t(kHeldFrames)) {
            const int64_t rFrom = std::max(int64_t(down.frame) + 1, int64_t(up.frame) - reach);
            const int64_t rTo = std::min(high, int64_t(up.frame) + reach);
            releaseRange[k] = {uint64_t(rFrom), uint64_t(std::max(rFrom, rTo))};
        }
    }
    // A tried run still going this long after the tape's run ended is not ending the same way.
    gM.limit = std::min(limit, end + kLateFrames);
    if (fork() == 0) walk(pressRange, releaseRange);
    waitAll();
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    engine::setLogLevel(logLevel);

    const Ending ref = gM.shared->reference;
    report.outcome = ref.kind == 1   ? "finish diamonds: " + std::to_string(ref.detail)
                     : ref.kind == 2 ? "dead"
                                     : "unfinished";
    for (std::size_t k = 0; k < presses.size(); ++k) {
        TapWindow w;
        w.press = tape.events[presses[k]].frame;
        w.release = tape.events[presses[k] + 1].frame;
        w.x = gM.place()[2 * k];
        w.y = gM.place()[2 * k + 1];
        auto widen = [&](bool release, uint64_t original, int& earliest, int& latest) {
            int lo = 0, hi = 0;
            while (lo > -reach && *gM.verdict(release, k, lo - 1) == kSame)
                --lo;
            while (hi < reach && *gM.verdict(release, k, hi + 1) == kSame)
                ++hi;
            earliest = int(int64_t(original) + lo);
            latest = int(int64_t(original) + hi);
        };
        widen(false, w.press, w.earliest, w.latest);
        w.held = releaseRange[k].first != 0;
        if (w.held) widen(true, w.release, w.releaseEarliest, w.releaseLatest);
        report.taps.push_back(w);
    }
    report.frames = gM.shared->frames.load();
    sem_destroy(&gM.shared->tokens);
    munmap(map, layout.bytes);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

} // namespace korvotool
