#pragma once
// Small helpers for writing sound effects: envelopes, layering, pitch sweeps, and the
// finishing steps (clean-up, loudness, loop closing) every effect goes through.
#include "Fx.h"

#include <functional>

namespace assetgen::audio::sfx {

// 0 -> 1 over `attack` seconds (raised cosine), then exponential fall by 60 dB over t60.
inline double hit(double t, double attack, double t60) {
    if (t < 0.0) return 0.0;
    double a = t >= attack ? 1.0 : 0.5 - 0.5 * std::cos(kPi * t / attack);
    return a * std::exp(-6.9 * std::max(0.0, t - attack) / t60);
}

// Smooth rise, hold and fall: 0 outside [0, len].
inline double swell(double t, double rise, double len) {
    if (t <= 0.0 || t >= len) return 0.0;
    double a = t < rise ? 0.5 - 0.5 * std::cos(kPi * t / rise) : 1.0;
    double fall = len - rise;
    double b = t > rise ? 0.5 + 0.5 * std::cos(kPi * (t - rise) / fall) : 1.0;
    return a * b;
}

inline double lerp(double a, double b, double x) {
    return a + (b - a) * x;
}
// Exponential glide from a to b as x goes 0..1 (pitches and cutoffs move in ratios).
inline double glide(double a, double b, double x) {
    return a * std::pow(b / a, std::clamp(x, 0.0, 1.0));
}

Mono silence(double seconds);
// A buffer of `seconds`, each sample from f(t) with t in seconds.
Mono render(double seconds, const std::function<double(double)>& f);
// Mixes src into dst starting at `at` seconds; dst grows when needed. `wrap` adds the
// part past the end back at the start (for loops) instead of growing.
void mixAt(Mono& dst, const Mono& src, double at, double gain, bool wrap = false);

// White noise of `seconds` from its own seed.
Mono noise(double seconds, std::uint64_t seed);
// Runs a filter over a loop as if it repeated forever: one pass settles the state,
// the second keeps its output, so the end flows into the start without a seam.
void circularFilter(Mono& s, const std::function<float(float)>& filter);

// Phase accumulator for sweeping tones: call with the current frequency every sample.
class Phase {
  public:
    double next(double hz) {
        double p = phase_;
        phase_ += hz / kRate;
        phase_ -= std::floor(phase_);
        return p;
    }
    double sine(double hz) { return std::sin(kTwoPi * next(hz)); }

  private:
    double phase_ = 0.0;
};

// A frequency that completes a whole number of cycles in `loopSeconds`, so a tone at
// it joins itself at the loop point.
inline double loopFreq(double hz, double loopSeconds) {
    double cycles = std::max(1.0, std::round(hz * loopSeconds));
    return cycles / loopSeconds;
}

// Finishing for one-shot effects: high-pass against DC and rumble, gentle ends so the
// first and last samples are silent, the top end rolled off above `topHz` (synthetic
// noise is harsh up there), peak and loudness matched to the others.
void finishOneShot(Mono& s, double peakDb = -1.5, double rmsDb = -10.0, double topHz = 12000.0);
// Finishing for loops: the filters run round the loop twice so that the state at the
// end carries into the start, levels are set by average loudness, and nothing at the
// join is faded.
void finishLoop(Mono& s, double rmsDb, double peakDb, double topHz = 9000.0);

} // namespace assetgen::audio::sfx
