// Hazard sounds. The loops are built to repeat exactly: every tone completes a whole
// number of cycles in the loop, noise is filtered round the loop, and scattered events
// (sparks, ticks, bubbles) that run past the end continue at the start.
#include "Sfx.h"
#include "SfxKit.h"

#include <array>

namespace assetgen::audio::sfx {

namespace {

// A short burst of band-passed noise: sparks, crackles, shards' grit.
Mono burst(Rng& rng, double centreHz, double q, double t60) {
    // The filter lives for one burst, so no ringing carries over from the burst before.
    Svf bp;
    return render(t60 + 0.005,
                  [&](double t) { return bp.bandpass(rng.bipolar(), centreHz, q) * hit(t, 0.0003, t60); });
}

// Scatters `count` bursts over a loop of `loopLen` seconds, wrapping round the end.
void scatter(Mono& loop, double loopLen, int count, std::uint64_t seed, double loHz, double hiHz,
             double t60lo, double t60hi, double gain) {
    Rng rng(seed);
    for (int k = 0; k < count; ++k) {
        // Place, pitch, length, level and then the burst's own noise all draw from this one
        // generator in turn. An extra draw, or a change in burst length, therefore shifts every
        // later burst of the scatter.
        double at = loopLen * rng.uniform();
        double f = glide(loHz, hiHz, rng.uniform());
        double t60 = lerp(t60lo, t60hi, rng.uniform());
        // Multiplying two draws favours quiet bursts: draws of 0.5 and 0.5 give 0.44 of the gain,
        // and the floor is 0.25.
        double a = gain * (0.25 + 0.75 * rng.uniform() * rng.uniform());
        mixAt(loop, burst(rng, f, 1.2, t60), at, a, true);
    }
}

// Filtered noise that repeats with the loop.
Mono loopNoise(double len, std::uint64_t seed, const std::function<float(float)>& filter) {
    Mono n = noise(len, seed);
    circularFilter(n, filter);
    return n;
}

} // namespace

// Sums a harmonic buzz, an optional whine and pulsing sizzle sample by sample, then scatters
// sparks over the result. Levels are set last so that they take in the sparks.
Mono electricLoop(int variant) {
    struct Voice {
        // Hum in Hz, loop length in seconds, number of sparks, whine level and depth of the slow
        // pulsing.
        double hum, len, sparks, whine, pulse;
    };
    static const std::array<Voice, 5> kVoices = {{
        {60.0, 2.0, 14, 0.00, 0.0},
        {50.0, 1.8, 30, 0.00, 0.3},
        {75.0, 2.2, 10, 0.25, 0.0},
        {55.0, 1.6, 18, 0.00, 0.6},
        {66.0, 2.4, 22, 0.15, 0.2},
    }};
    // A variant outside 0..4 takes the nearest row, while the seed below keeps the raw number: 7
    // plays the last voice with phases and sparks of its own.
    const Voice& v = kVoices[std::size_t(std::clamp(variant, 0, 4))];
    const std::uint64_t seed = 0xE1EC0000ull + std::uint64_t(variant);
    const double L = v.len;
    // Use these fitted rates below, not the table's raw ones: 66 Hz over 2.4 s would make 158.4
    // cycles and jump at the join.
    const double f = loopFreq(v.hum, L), wob = loopFreq(2.5, L), puls = loopFreq(6.0, L),
                 vib = loopFreq(5.0, L);
    const double whineF = loopFreq(v.hum * 16.0, L);
    Rng prng(seed);
    // One fixed starting phase per harmonic, so the partials do not all line up into one sharp
    // peak. The size must match the limit on k in the render below.
    double phases[24];
    for (double& p : phases)
        p = kTwoPi * prng.uniform();
    Mono sizzle =
        loopNoise(L, seed ^ 0x51ull, [hp = Svf()](float x) mutable { return hp.highpass(x, 3200.0, 0.7); });
    // Steps through the sizzle in time with the render, which relies on one call per sample, in
    // order, and on both buffers covering the same length L.
    std::size_t i = 0;
    Mono s = render(L, [&](double t) {
        double buzz = 0.0;
        // With hums of 50 to 75 Hz the 24 harmonics run out first, near 1800 Hz at the highest;
        // the 4000 Hz limit takes over only for hums above about 167 Hz.
        for (int k = 1; k <= 24 && k * f < 4000.0; ++k) {
            // Even harmonics are held back, which gives a hollower buzz: the second gets 0.54 *
            // 0.6 = 0.32, less than the third at 0.37.
            double a = std::pow(double(k), -0.9) * (k % 2 ? 1.0 : 0.6);
            buzz += a * std::sin(kTwoPi * k * f * t + phases[k - 1]);
        }
        double am = 1.0 + 0.15 * std::sin(kTwoPi * wob * t) + v.pulse * 0.5 * std::sin(kTwoPi * puls * t);
        double w = v.whine * std::sin(kTwoPi * whineF * t + 0.8 * std::sin(kTwoPi * vib * t));
        // Swells from 0 to 1 twice per hum cycle; squaring it below narrows the swells so the
        // sizzle comes in spurts locked to the hum.
        double rate = 0.5 + 0.5 * std::sin(kTwoPi * 2.0 * f * t);
        double z = sizzle[i++] * rate * rate * 0.22;
        return buzz * 0.25 * am + w * 0.3 + z;
    });
    scatter(s, L, int(v.sparks), seed ^ 0x5Bull, 2000.0, 6000.0, 0.004, 0.014, 0.9);
    finishLoop(s, -18.0, -3.0, 8500.0);
    return s;
}

// Renders the steady motor and rollers first, then lays the clatter over them at even steps round
// the loop.
Mono beltLoop() {
    // A motor's hum, rollers whirring, and the belt's links clattering over them.
    const double L = 2.0;
    const double f = loopFreq(48.0, L), roll = loopFreq(8.0, L);
    Mono whirr = loopNoise(L, 0xBE17, [bp = Svf()](float x) mutable { return bp.bandpass(x, 900.0, 1.0); });
    std::size_t i = 0;
    Mono s = render(L, [&](double t) {
        double w = kTwoPi * f * t;
        double motor = std::sin(w) + 0.5 * std::sin(2 * w) + 0.25 * std::sin(3 * w) + 0.12 * std::sin(4 * w);
        double r = whirr[i++] * (0.7 + 0.3 * std::sin(kTwoPi * roll * t));
        return motor * 0.18 + r * 0.35;
    });
    Rng rng(0xC1A7);
    // An even count keeps the strong and weak ticks alternating across the join: tick 11 is weak
    // and tick 0 strong. They fall 2.0 / 12 = 0.167 s apart, with a softer clack midway.
    const int ticks = 12;
    for (int k = 0; k < ticks; ++k) {
        double at = L * k / ticks;
        double a = (k % 2 ? 0.6 : 0.9) * (0.85 + 0.15 * rng.uniform());
        Svf c;
        Mono tick = render(0.05, [&](double t) {
            return (std::sin(kTwoPi * 1500.0 * t) * hit(t, 0.0004, 0.014) +
                    0.5 * std::sin(kTwoPi * 3150.0 * t) * hit(t, 0.0003, 0.008) +
                    c.bandpass(rng.bipolar(), 2800.0, 1.0) * hit(t, 0.0002, 0.003));
        });
        mixAt(s, tick, at, a * 0.35, true);
        Phase clack;
        Mono soft = render(0.04, [&](double t) { return clack.sine(900.0) * hit(t, 0.0005, 0.02); });
        mixAt(s, soft, at + L / ticks * 0.5, 0.15, true);
    }
    finishLoop(s, -19.0, -4.0, 9000.0);
    return s;
}

Mono rocketLoop() {
    const double L = 2.0;
    Mono roar = loopNoise(L, 0x50C7, [lp = Svf(), bp = Svf()](float x) mutable {
        return lp.lowpass(x, 1100.0, 0.7) + bp.bandpass(x, 350.0, 1.0) * 0.8f;
    });
    Mono rumble =
        loopNoise(L, 0x50C8, [lp = Svf()](float x) mutable { return lp.lowpass(x, 110.0, 0.7) * 1.5f; });
    Mono hiss =
        loopNoise(L, 0x50C9, [hp = Svf()](float x) mutable { return hp.highpass(x, 3500.0, 0.7) * 0.1f; });
    const double a1 = loopFreq(3.3, L), a2 = loopFreq(7.1, L), wh = loopFreq(1240.0, L),
                 vb = loopFreq(6.0, L);
    std::size_t i = 0;
    Mono s = render(L, [&](double t) {
        double am = 1.0 + 0.12 * std::sin(kTwoPi * a1 * t) + 0.08 * std::sin(kTwoPi * a2 * t + 1.0);
        double whistle = std::sin(kTwoPi * wh * t + 0.6 * std::sin(kTwoPi * vb * t)) * 0.035;
        double x = (roar[i] + rumble[i]) * am + hiss[i] + whistle;
        // Advanced once, after all three noise buffers have been read at the same position.
        ++i;
        return x;
    });
    finishLoop(s, -17.0, -3.0, 7000.0);
    return s;
}

Mono heatLoop() {
    // Flames breathing, with crackles and the odd louder snap.
    const double L = 3.0;
    Mono roar = loopNoise(L, 0x4EA7, [lp = Svf(), bp = Svf()](float x) mutable {
        return lp.lowpass(x, 500.0, 0.7) + bp.bandpass(x, 1200.0, 0.8) * 0.3f;
    });
    const double b1 = loopFreq(0.67, L), b2 = loopFreq(1.7, L);
    std::size_t i = 0;
    Mono s = render(L, [&](double t) {
        // Ranges from 0.63 to 1.37, so the flames swell and sink without falling silent.
        double breathe = 1.0 + 0.25 * std::sin(kTwoPi * b1 * t) + 0.12 * std::sin(kTwoPi * b2 * t + 2.0);
        return roar[i++] * breathe;
    });
    // Many short, high crackles peak at 0.15 to 0.6; the five snaps after them are lower, longer
    // and twice as strong.
    scatter(s, L, 45, 0xC4AC, 1500.0, 5000.0, 0.001, 0.006, 0.6);
    scatter(s, L, 5, 0x5AA9, 600.0, 1200.0, 0.01, 0.025, 1.2);
    finishLoop(s, -18.0, -3.0, 7000.0);
    return s;
}

Mono waterLoop() {
    // A body of water moving: low wash, a middle band that swells slowly, and bubbles.
    const double L = 4.0;
    Mono wash = loopNoise(L, 0x3A7E, [bp = Svf(), lp = Svf(), hi = Svf()](float x) mutable {
        return bp.bandpass(x, 500.0, 0.6) * 0.6f + lp.lowpass(x, 250.0, 0.7) * 0.8f +
               hi.bandpass(x, 1800.0, 1.5) * 0.15f;
    });
    const double m1 = loopFreq(0.5, L), m2 = loopFreq(1.25, L);
    std::size_t i = 0;
    Mono s = render(L, [&](double t) {
        double swellAmt = 1.0 + 0.2 * std::sin(kTwoPi * m1 * t) + 0.1 * std::sin(kTwoPi * m2 * t + 0.7);
        return wash[i++] * swellAmt;
    });
    Rng rng(0xB0B1);
    for (int k = 0; k < 35; ++k) {
        double at = L * rng.uniform();
        double f0 = 250.0 + 650.0 * rng.uniform();
        double dur = 0.03 + 0.03 * rng.uniform();
        double a = 0.05 + 0.15 * rng.uniform();
        Phase ph;
        // The pitch climbs an octave over the bubble's length: from 400 Hz it passes 600 Hz
        // halfway and reaches 800 Hz at dur. The phase object carries the phase from sample to
        // sample, so the moving pitch stays smooth.
        Mono b =
            render(dur + 0.01, [&](double t) { return ph.sine(f0 * (1.0 + t / dur)) * hit(t, 0.002, dur); });
        mixAt(s, b, at, a, true);
    }
    finishLoop(s, -20.0, -4.0, 5000.0);
    return s;
}

Mono iceShatter(int variant) {
    // A crack, then shards of glassy ice ringing as they scatter: high inharmonic pings
    // that thin out over half a second.
    const double scale[3] = {1.0, 0.88, 1.12};
    const double pitch = scale[std::clamp(variant, 0, 2)];
    Rng rng(0x1CE0ull + std::uint64_t(variant) * 977ull);
    Svf crackF, gritF;
    Phase thump;
    Mono s = render(0.95, [&](double t) {
        // One noise draw per sample feeds both crack and grit; a second draw would change the
        // noise and all the shards that follow from this generator.
        double w = rng.bipolar();
        double crack = crackF.highpass(w, 1800.0 * pitch, 0.7) * hit(t, 0.001, 0.025);
        double grit = gritF.bandpass(w, 4500.0 * pitch, 0.8) * hit(t, 0.002, 0.32) * 0.18;
        double low = thump.sine(glide(190.0, 80.0, t / 0.05)) * hit(t, 0.001, 0.08) * 0.45;
        return crack + grit + low;
    });
    for (int k = 0; k < 18; ++k) {
        // The power crowds the shards towards the crack: a draw of 0.5 lands at 0.15 s, not 0.25
        // s. The latest starts by 0.504 s and lasts at most 0.34 s, so it ends inside the 0.95 s
        // buffer without wrapping.
        double at = 0.004 + 0.5 * std::pow(rng.uniform(), 1.8);
        double f = glide(2100.0, 5600.0, rng.uniform()) * pitch;
        double t60 = 0.08 + 0.25 * rng.uniform();
        double a = 0.2 * (1.0 - at) * (0.4 + 0.6 * rng.uniform());
        Mono ping = render(t60 + 0.01, [&](double t) {
            return (std::sin(kTwoPi * f * t) + 0.45 * std::sin(kTwoPi * f * 1.47 * t + 1.0)) *
                   hit(t, 0.0006, t60);
        });
        mixAt(s, ping, at, a);
    }
    // Softens the top of crack and shards together, before the final levels are set.
    Biquad soften = Biquad::highShelf(7000.0, -6.0);
    soften.processBuffer(s);
    finishOneShot(s, -1.5, -9.5);
    return s;
}

Mono rocketExplosion() {
    Rng rng(0xB00A);
    Svf blast, body;
    Phase boom;
    Mono s = render(1.4, [&](double t) {
        double w = rng.bipolar();
        double b = boom.sine(glide(95.0, 34.0, t / 0.4)) * hit(t, 0.002, 0.75);
        double bl = blast.lowpass(w, glide(6500.0, 280.0, t / 0.6), 0.8) * hit(t, 0.001, 0.95) * 0.9;
        double mid = body.bandpass(w, 600.0, 0.7) * hit(t, 0.004, 0.4) * 0.5;
        // Soft clipping thickens the blast; the division maps an input of 1 back to 1 and holds
        // peaks below about 1.085.
        return std::tanh(1.6 * (b + bl + mid)) / std::tanh(1.6);
    });
    // Debris has its own generator, so changing the blast's length leaves its pattern alone.
    Rng drng(0xDEB2);
    for (int k = 0; k < 25; ++k) {
        double at = 0.1 + 0.8 * std::pow(drng.uniform(), 1.3);
        // Later debris is weaker, from 0.225 at 0.1 s down to 0.025 at 0.9 s.
        double a = 0.25 * (1.0 - at);
        mixAt(s, burst(drng, glide(900.0, 3500.0, drng.uniform()), 1.0, 0.004 + 0.01 * drng.uniform()), at,
              a);
    }
    finishOneShot(s, -1.0, -7.5);
    return s;
}

} // namespace assetgen::audio::sfx
