// The generated sounds and soundtracks: every one the game names exists in the format its
// name says, decodes through the same mixer the game uses, has a sane length and level
// with no DC offset, loops join without a click, and the synthesiser is deterministic.
#include "DataFiles.h"

#include "audio/AudioFile.h"
#include "audio/Sequencer.h"
#include "audio/Sfx.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace assettest;

namespace {

// Every "root: res/sounds/..." line of the manifest.
std::vector<std::string> manifestSounds() {
    std::vector<std::string> out;
    std::istringstream in(readFile(sourceAsset("manifest.txt")).value_or(""));
    for (std::string line; std::getline(in, line);) {
        const std::string tag = "root: res/sounds/";
        if (line.rfind(tag, 0) == 0) out.push_back(line.substr(6));
    }
    return out;
}

bool isMusic(const std::string& name) {
    return name.find("soundtrack") != std::string::npos || name.find("/bkg/") != std::string::npos;
}

// The effects the game plays looping, and every soundtrack.
bool isLoop(const std::string& name) {
    static const std::set<std::string> loops = {
        "res/sounds/new/electric_a.mp3",   "res/sounds/new/electric_b.mp3",
        "res/sounds/new/electric_c.mp3",   "res/sounds/new/electric_d.mp3",
        "res/sounds/new/electric_e.mp3",   "res/sounds/new2/transfer_loop.wav",
        "res/sounds/new2/rocket_loop.wav", "res/sounds/new/heat.mp3",
        "res/sounds/new/water_loop.mp3",
    };
    return loops.count(name) > 0 || isMusic(name);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool generated() {
    return std::filesystem::is_directory(builtResource("res/sounds"));
}

#define REQUIRE_GENERATED()                                                                                  \
    if (!generated())                                                                                        \
    GTEST_SKIP() << "no generated sounds under " << builtResource("res/sounds")                              \
                 << " (build with KORVO_BUILD_ASSETS=ON)"

// Decoded sound as the game's mixer hands it over: one float channel (the mid of stereo).
struct Pcm {
    std::vector<float> x;
    int rate = 0;
    double seconds() const { return rate ? double(x.size()) / rate : 0.0; }
};

class MixerDecoder {
  public:
    MixerDecoder() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        Mix_Init(MIX_INIT_MP3);
        _open = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    ~MixerDecoder() {
        if (_open) Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool open() const { return _open; }

    bool decode(const std::string& path, Pcm& out) const {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&freq, &format, &channels)) return false;
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) return false;
        out.rate = freq;
        out.x.clear();
        if (format == AUDIO_S16SYS) {
            const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
            const std::size_t frames = c->alen / (2 * std::size_t(channels));
            for (std::size_t i = 0; i < frames; ++i) {
                float sum = 0.0f;
                for (int ch = 0; ch < channels; ++ch)
                    sum += s[i * channels + ch] / 32768.0f;
                out.x.push_back(sum / float(channels));
            }
        }
        Mix_FreeChunk(c);
        return !out.x.empty();
    }

  private:
    bool _open = false;
};

double rms(const std::vector<float>& x, std::size_t from, std::size_t count) {
    double e = 0.0;
    count = std::min(count, x.size() - std::min(from, x.size()));
    for (std::size_t i = from; i < from + count; ++i)
        e += double(x[i]) * x[i];
    return count ? std::sqrt(e / double(count)) : 0.0;
}

double db(double v) {
    return 20.0 * std::log10(std::max(v, 1e-9));
}

// How much the join of a loop (last sample into the first) bends the waveform, against
// how much it bends anywhere inside the sound: a click at the seam stands far out.
double seamRatio(const std::vector<float>& x) {
    const std::size_t n = x.size();
    auto at = [&](long i) { return double(x[std::size_t((i % long(n) + long(n)) % long(n))]); };
    auto bend = [&](long i) { return std::fabs(at(i) - 2.0 * at(i - 1) + at(i - 2)); };
    std::vector<double> inside;
    for (long i = 2; i < long(n); ++i)
        inside.push_back(bend(i));
    std::nth_element(inside.begin(), inside.begin() + long(inside.size() * 999 / 1000), inside.end());
    const double typical = inside[inside.size() * 999 / 1000];
    return std::max(bend(0), bend(1)) / std::max(typical, 1e-4);
}

} // namespace

TEST(AudioAssets, EverySoundIsWrittenInTheFormatItsNameSays) {
    REQUIRE_GENERATED();
    const auto sounds = manifestSounds();
    ASSERT_FALSE(sounds.empty()) << "the manifest lists no sounds";
    for (const std::string& name : sounds) {
        SCOPED_TRACE(name);
        auto data = readFile(builtResource(name));
        ASSERT_TRUE(data.has_value()) << "missing";
        ASSERT_GT(data->size(), 64u);
        const auto* b = reinterpret_cast<const unsigned char*>(data->data());
        if (endsWith(name, ".wav")) {
            EXPECT_EQ(data->compare(0, 4, "RIFF"), 0);
            EXPECT_EQ(data->compare(8, 8, "WAVEfmt "), 0);
            EXPECT_EQ(b[20] | (b[21] << 8), 1) << "not plain PCM";
            EXPECT_EQ(b[34] | (b[35] << 8), 16) << "not 16-bit";
        } else {
            ASSERT_TRUE(endsWith(name, ".mp3"));
            // An MPEG-1 layer III frame header first (no tag in front), at 44.1 kHz.
            EXPECT_EQ(b[0], 0xFF);
            EXPECT_EQ(b[1] & 0xFE, 0xFA);
            EXPECT_EQ((b[2] >> 2) & 3, 0) << "not 44.1 kHz";
            // The first frame is the Info header that tells decoders the exact length.
            EXPECT_NE(data->substr(0, 400).find("Info"), std::string::npos);
        }
    }
}

TEST(AudioAssets, EverySoundDecodesWithASaneLengthAndLevelAndNoOffset) {
    REQUIRE_GENERATED();
    MixerDecoder mixer;
    if (!mixer.open()) GTEST_SKIP() << "no SDL audio driver here";
    for (const std::string& name : manifestSounds()) {
        SCOPED_TRACE(name);
        Pcm p;
        ASSERT_TRUE(mixer.decode(builtResource(name), p)) << Mix_GetError();
        if (isMusic(name)) {
            EXPECT_GE(p.seconds(), 45.0);
            EXPECT_LE(p.seconds(), 150.0);
        } else if (isLoop(name)) {
            EXPECT_GE(p.seconds(), 1.0) << "a loop this short repeats audibly";
            EXPECT_LE(p.seconds(), 8.0);
        } else {
            EXPECT_GE(p.seconds(), 0.05);
            EXPECT_LE(p.seconds(), 3.0) << "an effect should be over before the next one";
        }
        float peak = 0.0f;
        std::size_t clipped = 0;
        double sum = 0.0;
        for (float v : p.x) {
            peak = std::max(peak, std::fabs(v));
            clipped += std::fabs(v) >= 0.999f;
            sum += v;
        }
        EXPECT_GT(db(peak), -12.0) << "too quiet";
        EXPECT_EQ(clipped, 0u);
        EXPECT_LT(std::fabs(sum / double(p.x.size())), 0.002) << "DC offset";
        if (!isLoop(name)) {
            // One-shots start and end in silence: no click when they start or are cut off.
            EXPECT_LT(std::fabs(p.x.front()), 0.02f);
            EXPECT_LT(db(rms(p.x, p.x.size() - p.x.size() / 200 - 1, p.x.size() / 200)), -40.0)
                << "ends abruptly";
        }
    }
}

TEST(AudioAssets, LoopsJoinWithoutASeam) {
    REQUIRE_GENERATED();
    MixerDecoder mixer;
    if (!mixer.open()) GTEST_SKIP() << "no SDL audio driver here";
    // The measure itself: a tone cut mid-cycle must stand out, a whole number of cycles must not.
    std::vector<float> cut(44100 / 2), whole(44100 / 2);
    for (std::size_t i = 0; i < cut.size(); ++i) {
        cut[i] = float(0.5 * std::sin(2.0 * M_PI * 443.3 * double(i) / 44100.0));
        whole[i] = float(0.5 * std::sin(2.0 * M_PI * 440.0 * double(i) / 44100.0));
    }
    EXPECT_GT(seamRatio(cut), 3.0);
    EXPECT_LT(seamRatio(whole), 1.5);

    for (const std::string& name : manifestSounds()) {
        if (!isLoop(name)) continue;
        SCOPED_TRACE(name);
        Pcm p;
        ASSERT_TRUE(mixer.decode(builtResource(name), p));
        EXPECT_LT(seamRatio(p.x), 2.0) << "click where the loop joins";
        // No fade, gap or encoder padding at the join.
        const std::size_t w = std::size_t(p.rate) / 50;
        const double head = db(rms(p.x, 0, w)), tail = db(rms(p.x, p.x.size() - w, w));
        EXPECT_GT(head, -45.0) << "silence at the start";
        EXPECT_GT(tail, -45.0) << "silence at the end";
        // A steady effect loop plays at one level across the join (music may land on a beat).
        if (!isMusic(name)) {
            EXPECT_LT(std::fabs(head - tail), 6.0);
        }
    }
}

TEST(AudioAssets, SoundtracksSitBelowTheEffectsAndDifferFromEachOther) {
    REQUIRE_GENERATED();
    MixerDecoder mixer;
    if (!mixer.open()) GTEST_SKIP() << "no SDL audio driver here";
    // An effect is heard at its loudest moment; music is heard all the time.
    double effectLevel = 0.0;
    for (const char* fx :
         {"res/sounds/cartoon019.mp3", "res/sounds/new/crystal_get.mp3", "res/sounds/new/box_landing.mp3"}) {
        Pcm p;
        ASSERT_TRUE(mixer.decode(builtResource(fx), p)) << fx;
        double loudest = -200.0;
        const std::size_t w = std::size_t(p.rate) / 10;
        for (std::size_t at = 0; at + w <= p.x.size(); at += w / 4)
            loudest = std::max(loudest, db(rms(p.x, at, w)));
        effectLevel = std::min(effectLevel, loudest);
    }
    std::set<std::string> seen;
    for (const std::string& name : manifestSounds()) {
        if (!isMusic(name)) continue;
        SCOPED_TRACE(name);
        Pcm p;
        ASSERT_TRUE(mixer.decode(builtResource(name), p));
        const double level = db(rms(p.x, 0, p.x.size()));
        EXPECT_LT(level, effectLevel - 6.0) << "music would drown the effects";
        EXPECT_GT(level, -30.0) << "music too quiet to hear";
        EXPECT_TRUE(seen.insert(readFile(builtResource(name)).value_or("")).second)
            << "same track as another world";
    }
}

TEST(AudioSynthesis, TheSameSeedGivesTheSameSamplesAndTheSameBytes) {
    using namespace assetgen::audio;
    const Mono a = sfx::iceShatter(1), b = sfx::iceShatter(1), other = sfx::iceShatter(2);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other) << "the variants should not be copies";

    Song song;
    song.bpm = 120.0;
    song.bars = 1;
    Track t;
    t.instrument = [](const NoteEvent& e) { return pluck(e, 0.6, 0.4); };
    t.notes = {{0.0, 1.0, 60, 0.8f}, {1.0, 1.0, 64, 0.8f}, {2.0, 2.0, 67, 0.8f}};
    song.tracks = {t};
    const Sound first = renderSong(song), second = renderSong(song);
    EXPECT_EQ(first.l, second.l);
    EXPECT_EQ(first.r, second.r);

    const std::string dir = std::string(KORVO_BINARY_DIR) + "/audio-synth-test";
    ASSERT_TRUE(writeMp3(dir + "/a.mp3", first, 128));
    ASSERT_TRUE(writeMp3(dir + "/b.mp3", second, 128));
    EXPECT_EQ(readFile(dir + "/a.mp3"), readFile(dir + "/b.mp3"));
    std::filesystem::remove_all(dir);
}
