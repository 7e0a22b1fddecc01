// Long use in one process: scene after scene through the menus, then an hour of play from the
// shipped tapes. Resident memory stays where it was after warming up; the sanitizer build,
// which runs the same test, reports any leak or bad access along the way.
#include "HeadlessRunEnv.h"

#include "app/LogoLayer.h"
#include "menus/NewSelectLevelLayer.h"
#include "menus/NewSelectWorldLayer.h"
#include "menus/SkinsLayer.h"

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

class Soak : public apptest::HeadlessRun {};

// Resident memory in kilobytes.
long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The address sanitizer keeps freed memory aside for a while, so its build grows by design;
// there the sanitizer's own reports are the check.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif

// Grown by at most a few percent (and a little slack for the allocator's rounding).
void expectNoGrowth(long warm, long end, const char* what) {
    if (!kMeasuresMemory) return;
    EXPECT_LE(end, warm + warm / 25 + 2048)
        << what << ": " << warm << " kB after warm-up, " << end << " kB at the end";
    std::printf("%s: %ld kB resident after warm-up, %ld kB at the end\n", what, warm, end);
}

} // namespace

TEST_F(Soak, TwoHundredScreensThroughTheMenusKeepMemoryFlat) {
    freshStart(1);
    const std::vector<std::function<engine::Scene*()>> screens = {
        [] { return LogoLayer::createScene(); },
        [] { return NewSelectWorldLayer::createScene(false); },
        [] { return NewSelectLevelLayer::createScene(); },
        [] { return SkinsLayer::createScene(); },
        [] { return NewPlayInterfaceLayer::createScene(); },
    };
    engine::Director* director = engine::Director::getInstance();
    long warm = 0;
    for (int i = 0; i < 200; ++i) {
        GameManager::shared()->setCurrentWorldIndex(i / 5 % 4);
        GameManager::shared()->setCurrentLevelIndex(i % 10);
        director->replaceScene(screens[std::size_t(i) % screens.size()]());
        for (int frame = 0; frame < 20; ++frame)
            director->stepFrame();
        if (i == 49) warm = residentKb();
    }
    expectNoGrowth(warm, residentKb(), "200 screens");
}

TEST_F(Soak, AnHourOfPlayKeepsMemoryFlat) {
    const auto tapes = shippedTapes();
    ASSERT_FALSE(tapes.empty());
    constexpr uint64_t kHour = 60 * 60 * 60;
    uint64_t played = 0;
    long warm = 0;
    // Warm once every level has been played (each world brings its own pictures), then whole
    // rounds of every tape until the hour is full.
    for (int round = 0; round == 0 || played < kHour; ++round) {
        for (const apptest::ShippedTape& t : tapes) {
            const TapeRunResult r = play(t);
            ASSERT_EQ(r.outcome.rfind("result: finish", 0), 0u) << t.name << ": " << r.outcome;
            played += r.frames;
        }
        if (round == 0) warm = residentKb();
    }
    std::printf("%llu frames played\n", static_cast<unsigned long long>(played));
    expectNoGrowth(warm, residentKb(), "an hour of play");
}
