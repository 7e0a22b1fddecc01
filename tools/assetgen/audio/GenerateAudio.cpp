// Writes every sound effect and soundtrack the game plays, under res/sounds/. Each file
// is rendered from fixed seeds and encoded with fixed settings, so two runs give the
// same bytes; the renders are independent and run on all cores.
#include "AssetGen.h"
#include "AudioFile.h"
#include "Sfx.h"
#include "Songs.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace assetgen {

namespace audio {

namespace {

// One output file and how to render it. `make` runs on whichever worker thread takes the job, so
// it must not touch state that another job changes. The path is a bare pointer and has to outlive
// the job, which the string literals in jobs() do.
struct Job {
    const char* path; // below the resource root
    std::function<Sound()> make;
    int kbps; // MP3 bit rate; WAV files ignore it
};

// Leaves r empty, which is how Sound marks itself as single-channel. The samples are moved, not
// copied.
Sound mono(Mono m) {
    return Sound{std::move(m), {}};
}

// Music first: the songs take longest, so starting them first keeps all cores busy.
std::vector<Job> jobs() {
    using namespace sfx;
    // In kbit/s. The extension of each path below decides whether the rate is used at all, so WAV
    // entries carry 0. Paths must be unique, because two workers could otherwise write the same
    // file at the same time.
    const int fxRate = 128, musicRate = 160;
    std::vector<Job> j = {
        {"res/sounds/new/korvo_main_soundtrack.mp3", [] { return renderSong(menuSong()); }, musicRate},
        {"res/sounds/new/bkg/korvo_music_level_1.mp3", [] { return renderSong(dawnSong()); }, musicRate},
        {"res/sounds/new/bkg/korvo_music_level_2.mp3", [] { return renderSong(sunsetSong()); }, musicRate},
        {"res/sounds/new/bkg/korvo_music_level_3.mp3", [] { return renderSong(iceSong()); }, musicRate},
        {"res/sounds/new/bkg/korvo_music_level_4.mp3", [] { return renderSong(forgeSong()); }, musicRate},

        {"res/sounds/miniButton.wav", [] { return mono(uiClick()); }, 0},
        {"res/sounds/new/tap.mp3", [] { return mono(buttonPress()); }, fxRate},
        {"res/sounds/new/woosh.mp3", [] { return mono(swipeWhoosh()); }, fxRate},

        {"res/sounds/new/box_landing.mp3", [] { return mono(landing()); }, fxRate},
        {"res/sounds/new2/box_hit.mp3", [] { return mono(wallKnock()); }, fxRate},
        {"res/sounds/new/box_landing_slime.mp3", [] { return mono(gumSquish()); }, fxRate},
        {"res/sounds/cartoon019.mp3", [] { return mono(springBoing()); }, fxRate},
        {"res/sounds/newTeleport.wav", [] { return mono(teleport()); }, 0},
        {"res/sounds/new/death.mp3", [] { return mono(deathBurst()); }, fxRate},
        {"res/sounds/Sputter.wav", [] { return mono(deathElectro()); }, 0},
        {"res/sounds/new2/death_water.mp3", [] { return mono(deathWater()); }, fxRate},

        {"res/sounds/new/electric_a.mp3", [] { return mono(electricLoop(0)); }, fxRate},
        {"res/sounds/new/electric_b.mp3", [] { return mono(electricLoop(1)); }, fxRate},
        {"res/sounds/new/electric_c.mp3", [] { return mono(electricLoop(2)); }, fxRate},
        {"res/sounds/new/electric_d.mp3", [] { return mono(electricLoop(3)); }, fxRate},
        {"res/sounds/new/electric_e.mp3", [] { return mono(electricLoop(4)); }, fxRate},
        {"res/sounds/new2/transfer_loop.wav", [] { return mono(beltLoop()); }, 0},
        {"res/sounds/new2/rocket_loop.wav", [] { return mono(rocketLoop()); }, 0},
        {"res/sounds/new/heat.mp3", [] { return mono(heatLoop()); }, fxRate},
        {"res/sounds/new/water_loop.mp3", [] { return mono(waterLoop()); }, fxRate},
        {"res/sounds/new/ice_fall_a.mp3", [] { return mono(iceShatter(0)); }, fxRate},
        {"res/sounds/new/ice_fall_b.mp3", [] { return mono(iceShatter(1)); }, fxRate},
        {"res/sounds/new/ice_fall_c.mp3", [] { return mono(iceShatter(2)); }, fxRate},
        {"res/sounds/new2/rocket_explosion.mp3", [] { return mono(rocketExplosion()); }, fxRate},

        {"res/sounds/new/crystal_get.mp3", [] { return mono(diamondChime()); }, fxRate},
        {"res/sounds/new/win.mp3", [] { return mono(finishFanfare()); }, fxRate},
        {"res/sounds/new/final_crystal_1.mp3", [] { return mono(finalDiamond(1)); }, fxRate},
        {"res/sounds/new/final_crystal_2.mp3", [] { return mono(finalDiamond(2)); }, fxRate},
        {"res/sounds/new/final_crystal_3.mp3", [] { return mono(finalDiamond(3)); }, fxRate},
        {"res/sounds/new/gift.mp3", [] { return mono(giftReveal()); }, fxRate},
        {"res/sounds/new2/new_world.mp3", [] { return mono(worldUnlock()); }, fxRate},
    };
    return j;
}

bool endsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    // The length test has to come first: the sizes are unsigned, so the subtraction would wrap
    // around for a string shorter than the tail. The comparison is case-sensitive.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool runJob(const Options& opt, const Job& job) {
    const std::string path = opt.outRoot + "/" + job.path;
    Sound s = job.make();
    // A render with no frames counts as a failure and never reaches a writer, so an existing file
    // at that path stays as it is.
    if (s.frames() == 0) {
        std::fprintf(stderr, "korvo-assetgen: %s rendered empty\n", job.path);
        return false;
    }
    // Anything not ending in ".wav" is encoded as MP3, so a new entry with another extension would
    // get MP3 data.
    return endsWith(path, ".wav") ? writeWav(path, s) : writeMp3(path, s, job.kbps);
}

} // namespace

} // namespace audio

// Renders the whole job list on a small pool of threads and returns true if each job succeeded. A
// failed job clears `ok` but does not stop the others, so one run reports as many problems as it
// can.
bool generateAudio(const Options& opt) {
    const std::vector<audio::Job> all = audio::jobs();
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        // fetch_add returns the old value, so no two workers get the same index and no lock is
        // needed. Each worker stops at its first index past the end: with 36 jobs and 8 workers
        // the counter finishes at 44.
        for (std::size_t i; (i = next.fetch_add(1)) < all.size();)
            if (!audio::runJob(opt, all[i])) ok = false;
    };
    // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound of 1.
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: four threads mean three in the pool plus
    // this one.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    // The workers refer to local variables of this function, so they must all finish before it
    // returns and before `ok` is read for the result.
    for (auto& t : pool)
        t.join();
    // Counts jobs, including files the writers left alone because their bytes had not changed.
    if (ok) std::printf("korvo-assetgen: %zu sounds and soundtracks written\n", all.size());
    return ok;
}

} // namespace assetgen
