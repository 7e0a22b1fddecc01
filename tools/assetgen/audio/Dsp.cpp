/*
 * Computes waveforms, envelope levels and filtered samples at the fixed 44.1 kHz rate. Osc and Svf
 * carry state from one call to the next, so samples must go through in order and each voice or
 * channel needs its own object. Adsr::at keeps no state and can be asked for a level at any time.
 * The Biquad functions here work out coefficients, while the filtering itself runs inline in the
 * header.
 */
#include "Dsp.h"

#include <algorithm>

namespace assetgen::audio {

namespace {

// Correction for a unit step at phase 0 of a phase in [0, 1) advancing by dt per sample.
double polyBlep(double t, double dt) {
    // Just after the step the correction runs from -1 at t = 0 up to 0 at t = dt; just before the
    // wrap it runs from 0 up to +1. The two ranges stay apart as long as dt is below 0.5.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

float Osc::next(double freq) {
    double dt = freq / kRate;
    double t = phase_;
    double v = 0.0;
    switch (shape_) {
    case Shape::Sine:
        v = std::sin(kTwoPi * t);
        break;
    case Shape::Triangle:
        v = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
        break; // harmonics fall as 1/n^2: aliasing is inaudible
    case Shape::Saw:
        // The saw drops from +1 to -1 at the wrap. Subtracting the correction brings both sides of
        // the drop to 0: 1 - 1 before it and -1 + 1 after it.
        v = 2.0 * t - 1.0 - polyBlep(t, dt);
        break;
    case Shape::Square: {
        v = t < 0.5 ? 1.0 : -1.0;
        v += polyBlep(t, dt);
        // The falling edge sits at phase 0.5, so the phase is shifted by half a cycle to put that
        // edge at 0, where polyBlep expects it. The sign is the opposite of the rising edge's.
        double t2 = t + 0.5;
        if (t2 >= 1.0) t2 -= 1.0;
        v -= polyBlep(t2, dt);
        break;
    }
    }
    phase_ += dt;
    // Keeps the phase in [0, 1), which the shapes and polyBlep rely on.
    phase_ -= std::floor(phase_);
    return static_cast<float>(v);
}

float Adsr::at(double t, double gateLen) const {
    auto held = [&](double u) {
        if (u < attack) {
            double x = u / attack;
            return x * x * (3.0 - 2.0 * x); // smoothstep: no corner at the start
        }
        double d = u - attack;
        if (decay <= 0.0) return sustain;
        return sustain + (1.0 - sustain) * std::exp(-d * 4.6 / decay); // -40 dB after `decay`
    };
    if (t < 0.0) return 0.0f;
    if (t < gateLen) return static_cast<float>(held(t));
    // The release starts from the level reached at the gate's end, not from sustain. With attack
    // 0.1 and a gate of 0.05, x is 0.5 and the level 0.5, so a short note falls from there without
    // a jump.
    double level = held(gateLen);
    double r = t - gateLen;
    if (release <= 0.0 || r >= release) return 0.0f;
    double x = r / release;
    // Exponential fall shaped to reach exactly zero at the end of the release.
    double shape = (std::exp(-5.0 * x) - std::exp(-5.0)) / (1.0 - std::exp(-5.0));
    return static_cast<float>(level * shape);
}

void fadeEdges(Mono& buf, double fadeInSec, double fadeOutSec) {
    std::size_t n = buf.size();
    // Clamped to the buffer, so on a short sound the two fades overlap and multiply. A zero-length
    // fade skips its loop and so never divides by zero.
    std::size_t fi = std::min(n, samplesFor(fadeInSec));
    std::size_t fo = std::min(n, samplesFor(fadeOutSec));
    for (std::size_t i = 0; i < fi; ++i)
        buf[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * double(i) / double(fi)));
    for (std::size_t i = 0; i < fo; ++i)
        buf[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * double(i) / double(fo)));
}

Svf::Out Svf::process(float x, double cutoffHz, double q) {
    if (cutoffHz != lastCutoff_ || q != lastQ_) {
        lastCutoff_ = cutoffHz;
        lastQ_ = q;
        // tan() grows without bound towards half the sample rate, so the cutoff is held at or
        // below 19845 Hz. The caches above keep the unclamped values, since those are what the
        // next call compares.
        g_ = std::tan(kPi * std::clamp(cutoffHz, 10.0, kRate * 0.45) / kRate);
        k_ = 1.0 / std::max(q, 0.05);
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    const double k = k_, a1 = a1_, a2 = a2_, a3 = a3_;
    double v3 = x - ic2_;
    double v1 = a1 * ic1_ + a2 * v3;
    double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = static_cast<float>(2.0 * v1 - ic1_);
    ic2_ = static_cast<float>(2.0 * v2 - ic2_);
    float low = static_cast<float>(v2), band = static_cast<float>(v1);
    return {low, band, static_cast<float>(x - k * v1 - v2)};
}

// Dividing by a0 lets process() skip that term. The new filter starts with cleared state.
Biquad Biquad::make(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad q;
    q.b0_ = b0 / a0;
    q.b1_ = b1 / a0;
    q.b2_ = b2 / a0;
    q.a1_ = a1 / a0;
    q.a2_ = a2 / a0;
    return q;
}

Biquad Biquad::lowpass(double f, double q) {
    double w = kTwoPi * f / kRate, c = std::cos(w), al = std::sin(w) / (2.0 * q);
    return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}

Biquad Biquad::highpass(double f, double q) {
    double w = kTwoPi * f / kRate, c = std::cos(w), al = std::sin(w) / (2.0 * q);
    return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}

Biquad Biquad::peak(double f, double q, double gainDb) {
    // The 40 is deliberate: the gain at f is A squared. For 6 dB, A is 1.41 and the peak gain 2.0.
    double A = std::pow(10.0, gainDb / 40.0), w = kTwoPi * f / kRate, c = std::cos(w),
           al = std::sin(w) / (2.0 * q);
    return make(1 + al * A, -2 * c, 1 - al * A, 1 + al / A, -2 * c, 1 - al / A);
}

Biquad Biquad::highShelf(double f, double gainDb) {
    double A = std::pow(10.0, gainDb / 40.0), w = kTwoPi * f / kRate, c = std::cos(w), s = std::sin(w);
    double al = s / 2.0 * std::sqrt(2.0), sa = 2.0 * std::sqrt(A) * al;
    return make(A * ((A + 1) + (A - 1) * c + sa), -2 * A * ((A - 1) + (A + 1) * c),
                A * ((A + 1) + (A - 1) * c - sa), (A + 1) - (A - 1) * c + sa, 2 * ((A - 1) - (A + 1) * c),
                (A + 1) - (A - 1) * c - sa);
}

Biquad Biquad::lowShelf(double f, double gainDb) {
    double A = std::pow(10.0, gainDb / 40.0), w = kTwoPi * f / kRate, c = std::cos(w), s = std::sin(w);
    double al = s / 2.0 * std::sqrt(2.0), sa = 2.0 * std::sqrt(A) * al;
    return make(A * ((A + 1) - (A - 1) * c + sa), 2 * A * ((A - 1) - (A + 1) * c),
                A * ((A + 1) - (A - 1) * c - sa), (A + 1) + (A - 1) * c + sa, -2 * ((A - 1) + (A + 1) * c),
                (A + 1) + (A - 1) * c - sa);
}

} // namespace assetgen::audio
