#pragma once
// Building blocks of the synthesiser: sample buffers, a seeded random source,
// band-limited oscillators, envelopes and filters. Everything is plain float
// arithmetic on 44.1 kHz samples so that a run always gives the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen::audio {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<float>;

struct Stereo {
    Mono l, r;
    explicit Stereo(std::size_t n = 0) : l(n, 0.0f), r(n, 0.0f) {}
    std::size_t size() const { return l.size(); }
};

// A rendered sound or note: one channel (r empty) or two.
struct Sound {
    Mono l, r;
    bool stereo() const { return !r.empty(); }
    std::size_t frames() const { return l.size(); }
};

inline std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}
inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline float dbToGain(double db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

// Our own generator (SplitMix64) so that sounds never depend on the C library's rand().
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint32_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); } // [0, 1)
    float bipolar() { return uniform() * 2.0f - 1.0f; }                                // [-1, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

  private:
    std::uint64_t state_;
};

// Pink-ish noise (Paul Kellet's economy filter over white noise): softer than white.
class PinkNoise {
  public:
    float next(Rng& rng) {
        float w = rng.bipolar();
        b0_ = 0.99765f * b0_ + w * 0.0990460f;
        b1_ = 0.96300f * b1_ + w * 0.2965164f;
        b2_ = 0.57000f * b2_ + w * 1.0526913f;
        return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.25f;
    }

  private:
    float b0_ = 0, b1_ = 0, b2_ = 0;
};

// Oscillator with polyBLEP-corrected edges, so saws and squares do not alias.
class Osc {
  public:
    enum class Shape { Sine, Triangle, Saw, Square };
    explicit Osc(Shape s = Shape::Sine, double phase = 0.0) : shape_(s), phase_(phase) {}
    float next(double freq);
    void setPhase(double p) { phase_ = p; }

  private:
    Shape shape_;
    double phase_;
};

// Attack/decay/sustain/release, with exponential-like curves. Times in seconds.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.1;
    float at(double t, double gateLen) const; // level at time t for a note held gateLen seconds
    double length(double gateLen) const { return gateLen + release; }
};

// Fades a mono buffer in and out (raised cosine) so nothing starts or ends with a click.
void fadeEdges(Mono& buf, double fadeInSec, double fadeOutSec);

// Zavalishin's topology-preserving state-variable filter: stable when the cutoff moves fast.
class Svf {
  public:
    struct Out {
        float low, band, high;
    };
    Out process(float x, double cutoffHz, double q);
    float lowpass(float x, double cutoffHz, double q = 0.707) { return process(x, cutoffHz, q).low; }
    float bandpass(float x, double cutoffHz, double q) { return process(x, cutoffHz, q).band; }
    float highpass(float x, double cutoffHz, double q = 0.707) { return process(x, cutoffHz, q).high; }

  private:
    float ic1_ = 0.0f, ic2_ = 0.0f;
    // Coefficients of the last cutoff and q: most filters hold them for many samples.
    double lastCutoff_ = -1.0, lastQ_ = -1.0, g_ = 0.0, k_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
};

// RBJ biquad for fixed tone shaping (shelves, peaks).
class Biquad {
  public:
    static Biquad lowpass(double f, double q);
    static Biquad highpass(double f, double q);
    static Biquad peak(double f, double q, double gainDb);
    static Biquad highShelf(double f, double gainDb);
    static Biquad lowShelf(double f, double gainDb);
    float process(float x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }
    void processBuffer(Mono& buf) {
        for (float& s : buf)
            s = process(s);
    }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
    static Biquad make(double b0, double b1, double b2, double a0, double a1, double a2);
};

// One-pole smoothing low-pass, for control signals and gentle tone.
class OnePole {
  public:
    float lowpass(float x, double cutoffHz) {
        double a = std::exp(-kTwoPi * cutoffHz / kRate);
        y_ = static_cast<float>(x + a * (y_ - x));
        return y_;
    }

  private:
    float y_ = 0.0f;
};

// Soft saturation with unity slope at zero; keeps peaks rounded instead of clipped.
inline float softClip(float x) {
    return static_cast<float>(std::tanh(x));
}

} // namespace assetgen::audio
