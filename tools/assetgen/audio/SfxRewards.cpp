// Reward sounds: glassy chimes for diamonds, a brass fanfare for the finish, a magic
// rise for gifts. All sit in C major so they agree with each other when they overlap.
#include "Sfx.h"
#include "SfxKit.h"

namespace assetgen::audio::sfx {

namespace {

// A glass chime: a sine with a few bar-like partials that die faster than it does.
Mono chime(double f, double t60, double bright) {
    // Partials above the top of the encoders' band would only alias or be cut.
    const double b2 = f * 2.76 < 15000.0 ? 0.5 * bright : 0.0, b3 = f * 5.40 < 15000.0 ? 0.22 * bright : 0.0;
    return render(t60 + 0.02, [=](double t) {
        double x = std::sin(kTwoPi * f * t);
        x += b2 * std::sin(kTwoPi * f * 2.76 * t + 0.3) * hit(t, 0.0, t60 * 0.35);
        x += b3 * std::sin(kTwoPi * f * 5.40 * t + 1.1) * hit(t, 0.0, t60 * 0.15);
        x += 0.15 * std::sin(kTwoPi * f * 1.003 * t + 2.0); // a slow beat, like real glass
        return x * hit(t, 0.001, t60) * 0.5;
    });
}

// A brass note: detuned saws through a filter that opens on the attack, late vibrato.
Mono brass(double f, double dur, double release = 0.25) {
    Osc a(Osc::Shape::Saw, 0.0), b(Osc::Shape::Saw, 0.37);
    Svf lp;
    Adsr env{0.02, 0.3, 0.8, release};
    return render(dur + release, [&, f, dur](double t) {
        double vib = 1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.15) / 0.2) * std::sin(kTwoPi * 5.5 * t);
        double x = a.next(f * vib * 1.003) + b.next(f * vib * 0.997);
        double cut = 700.0 + 2800.0 * (1.0 - std::exp(-t / 0.04)) * (0.7 + 0.3 * std::exp(-t / 0.3));
        return lp.lowpass(x * 0.5, cut, 0.8) * env.at(t, dur);
    });
}

// Tiny high tinkles scattered over [from, to] seconds.
void sparkles(Mono& s, int count, double from, double to, double gain, std::uint64_t seed) {
    Rng rng(seed);
    for (int k = 0; k < count; ++k) {
        double at = lerp(from, to, rng.uniform());
        double f = glide(2800.0, 6000.0, rng.uniform());
        double a = gain * (0.4 + 0.6 * rng.uniform()) * (1.0 - 0.6 * (at - from) / std::max(0.01, to - from));
        mixAt(s, chime(f, 0.12 + 0.1 * rng.uniform(), 0.3), at, a);
    }
}

Mono softThump(double f0, double t60) {
    Phase p;
    return render(t60 + 0.01, [&, f0, t60](double t) {
        return p.sine(glide(f0, f0 * 0.5, t / 0.05)) * hit(t, 0.001, t60);
    });
}

} // namespace

Mono diamondChime() {
    Mono s = silence(0.9);
    mixAt(s, chime(987.77, 0.45, 0.8), 0.0, 0.8);   // B5
    mixAt(s, chime(1318.5, 0.7, 0.8), 0.07, 1.0);   // E6
    mixAt(s, chime(1975.5, 0.4, 0.4), 0.075, 0.25); // B6, the sparkle on top
    sparkles(s, 6, 0.05, 0.4, 0.18, 0xD1A0);
    finishOneShot(s, -1.5, -9.5);
    return s;
}

Mono finishFanfare() {
    // Quick rising arpeggio into a held major chord, with a soft timpani under the
    // arrival and bells doubling the top.
    Mono s = silence(2.4);
    const double c5 = 523.25, e5 = 659.25, g5 = 783.99, c6 = 1046.5;
    mixAt(s, brass(c5, 0.09, 0.08), 0.00, 0.55);
    mixAt(s, brass(e5, 0.09, 0.08), 0.11, 0.55);
    mixAt(s, brass(g5, 0.09, 0.08), 0.22, 0.6);
    for (double f : {c5, e5, g5, c6})
        mixAt(s, brass(f, 0.95, 0.55), 0.34, 0.42);
    mixAt(s, brass(261.63, 0.95, 0.55), 0.34, 0.35);
    mixAt(s, softThump(130.8, 0.5), 0.34, 0.9);
    mixAt(s, chime(c6 * 2.0, 1.0, 0.5), 0.34, 0.25);
    mixAt(s, chime(g5 * 2.0, 0.8, 0.5), 0.36, 0.18);
    sparkles(s, 10, 0.36, 1.3, 0.12, 0xF1A1);
    finishOneShot(s, -1.0, -8.5);
    return s;
}

Mono finalDiamond(int n) {
    // The three stars of the level-complete screen: each lands with a soft thump and
    // rings one step higher (C, E, G), the third with a fuller chord.
    n = std::clamp(n, 1, 3);
    const double notes[3] = {1046.5, 1318.5, 1568.0};
    const double f = notes[n - 1];
    Mono s = silence(1.1);
    mixAt(s, softThump(220.0, 0.09), 0.0, 0.6);
    mixAt(s, chime(f, 0.8, 0.7), 0.005, 0.9);
    mixAt(s, chime(f * 2.0, 0.35, 0.3), 0.01, 0.2);
    if (n == 3) {
        mixAt(s, chime(1046.5, 0.9, 0.5), 0.02, 0.45);
        mixAt(s, chime(1318.5, 0.9, 0.5), 0.035, 0.4);
        sparkles(s, 8, 0.04, 0.6, 0.15, 0xF1A3);
    } else {
        sparkles(s, 3, 0.03, 0.3, 0.1, 0xF1A0ull + std::uint64_t(n));
    }
    finishOneShot(s, -1.5, -9.5);
    return s;
}

Mono giftReveal() {
    // A quick run up a pentatonic scale, then a bell chord blooming over a soft swell.
    Mono s = silence(1.9);
    const double run[8] = {783.99, 880.0, 987.77, 1174.7, 1318.5, 1568.0, 1760.0, 1975.5};
    for (int k = 0; k < 8; ++k)
        mixAt(s, chime(run[k], 0.3, 0.5), 0.045 * k, 0.45 + 0.03 * k);
    for (double f : {783.99, 987.77, 1174.7, 1568.0})
        mixAt(s, chime(f, 1.3, 0.6), 0.4, 0.35);
    Osc a(Osc::Shape::Triangle), b(Osc::Shape::Triangle, 0.3);
    Mono pad =
        render(1.4, [&](double t) { return (a.next(392.0) + b.next(493.88)) * swell(t, 0.35, 1.4) * 0.25; });
    mixAt(s, pad, 0.3, 1.0);
    sparkles(s, 14, 0.35, 1.4, 0.14, 0x61F7);
    finishOneShot(s, -1.5, -9.5);
    return s;
}

Mono worldUnlock() {
    // A heavy lock gives (clank and latch), air rushes in, and a wide brass chord opens
    // the new world.
    Mono s = silence(2.6);
    Mono clank = render(0.6, [](double t) {
        const double r[4] = {1.0, 2.76, 5.40, 8.93}, a[4] = {1.0, 0.6, 0.35, 0.15},
                     d[4] = {0.5, 0.3, 0.15, 0.08};
        double x = 0.0;
        for (int k = 0; k < 4; ++k)
            x += a[k] * std::sin(kTwoPi * 310.0 * r[k] * t + k) * hit(t, 0.0005, d[k]);
        return x * 0.4;
    });
    mixAt(s, clank, 0.0, 0.9);
    mixAt(s, softThump(110.0, 0.3), 0.0, 0.8);
    Rng rng(0x1A7C);
    Svf latchF;
    Mono latch = render(
        0.05, [&](double t) { return latchF.bandpass(rng.bipolar(), 2200.0, 2.0) * hit(t, 0.0003, 0.02); });
    mixAt(s, latch, 0.17, 0.8);
    Svf airF;
    Mono air = render(0.8, [&](double t) {
        return airF.bandpass(rng.bipolar(), glide(400.0, 3000.0, t / 0.8), 2.0) * swell(t, 0.6, 0.8) * 0.5;
    });
    mixAt(s, air, 0.2, 1.0);
    for (double f : {349.23, 440.0, 523.25, 698.46})
        mixAt(s, brass(f, 0.9, 0.7), 0.95, 0.4); // F major
    mixAt(s, brass(174.61, 0.9, 0.7), 0.95, 0.35);
    mixAt(s, softThump(87.3, 0.6), 0.95, 1.0);
    for (double f : {1396.9, 1760.0, 2093.0})
        mixAt(s, chime(f, 1.2, 0.5), 0.97, 0.16);
    sparkles(s, 10, 1.0, 2.0, 0.12, 0x1A7D);
    finishOneShot(s, -1.0, -8.5);
    return s;
}

} // namespace assetgen::audio::sfx
