// The hero's sounds. The landing and the wall knock play many times a minute, so they
// stay short, low and soft; the deaths are bigger and cartoonish rather than gory.
#include "Sfx.h"
#include "SfxKit.h"

namespace assetgen::audio::sfx {

Mono landing() {
    Rng rng(0x1A4D);
    Svf puff;
    Phase thump, tap;
    Mono s = render(0.2, [&](double t) {
        double body = thump.sine(glide(150.0, 58.0, t / 0.045)) * hit(t, 0.001, 0.13);
        double air = puff.lowpass(rng.bipolar(), 1100.0) * hit(t, 0.0004, 0.035) * 0.45;
        double top = tap.sine(430.0) * hit(t, 0.0005, 0.035) * 0.3; // what small speakers can play
        return body + air + top;
    });
    finishOneShot(s, -3.0, -11.5);
    return s;
}

Mono wallKnock() {
    // A hollow box knocked with a knuckle: a few wooden modes and a short contact click.
    Rng rng(0x8077);
    Svf click;
    Phase m1, m2, m3;
    Mono s = render(0.22, [&](double t) {
        double modes = m1.sine(205.0) * hit(t, 0.0006, 0.1) + 0.55 * m2.sine(560.0) * hit(t, 0.0005, 0.055) +
                       0.3 * m3.sine(1130.0) * hit(t, 0.0004, 0.03);
        double contact = click.bandpass(rng.bipolar(), 2400.0, 1.5) * hit(t, 0.0002, 0.006) * 0.7;
        return modes + contact;
    });
    finishOneShot(s, -2.5, -10.5);
    return s;
}

Mono gumSquish() {
    Rng rng(0x6C77);
    PinkNoise pink;
    Svf squelch;
    Phase blob, pops[3];
    const double popAt[3] = {0.11, 0.17, 0.245};
    Mono s = render(0.42, [&](double t) {
        double b = blob.sine(glide(330.0, 105.0, t / 0.13)) * hit(t, 0.002, 0.2) * 0.75;
        // A resonant band sliding down reads as something wet and sticky.
        double wet = squelch.bandpass(pink.next(rng) * 3.0, glide(2400.0, 330.0, t / 0.26), 4.5) *
                     swell(t, 0.02, 0.32);
        double p = 0.0;
        for (int k = 0; k < 3; ++k) {
            double u = t - popAt[k];
            if (u < 0.0 || u > 0.05) continue;
            p += pops[k].sine(glide(560.0 + 90.0 * k, 1350.0, u / 0.03)) * hit(u, 0.001, 0.035) *
                 (0.22 - 0.05 * k);
        }
        return b + wet * 0.9 + p;
    });
    finishOneShot(s, -2.0, -10.0);
    return s;
}

Mono springBoing() {
    // A spring plate: a low knock as the hero lands on it, then a bright twang whose
    // pitch shoots up and wobbles as the coil rings.
    Phase p, knock;
    Mono s = render(0.6, [&](double t) {
        double f =
            t < 0.06 ? glide(170.0, 430.0, t / 0.06) : 430.0 * (1.0 + 0.07 * std::min(1.0, (t - 0.06) / 0.4));
        f *= 1.0 + 0.11 * std::exp(-t / 0.16) * std::sin(kTwoPi * 13.0 * t);
        double ph = kTwoPi * p.next(f);
        double twang =
            std::sin(ph + 1.3 * std::exp(-t / 0.09) * std::sin(2.0 * ph)) + 0.25 * std::sin(2.0 * ph);
        double k = knock.sine(glide(120.0, 60.0, t / 0.04)) * hit(t, 0.001, 0.08);
        return twang * hit(t, 0.003, 0.5) * 0.55 + k * 0.6;
    });
    finishOneShot(s, -1.5, -9.0);
    return s;
}

Mono teleport() {
    // A bright chord that warps upward through a rising band of air, with a fast
    // tremolo that makes it shimmer.
    Rng rng(0x7E1E);
    Svf air;
    const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
    Phase ph[4];
    const double len = 0.75;
    Mono s = render(len, [&](double t) {
        double x = t / len;
        double chord = 0.0;
        for (int k = 0; k < 4; ++k)
            chord += ph[k].sine(notes[k] * glide(0.55, 1.6, x)) / 4.0;
        double trem = 0.65 + 0.35 * std::sin(kTwoPi * 26.0 * t);
        double whoosh = air.bandpass(rng.bipolar(), glide(700.0, 5000.0, x), 2.5) * 0.35;
        return (chord * trem + whoosh) * swell(t, 0.3, len);
    });
    finishOneShot(s, -1.5, -9.5, 9000.0);
    return s;
}

Mono deathBurst() {
    // A pop and a puff, then a cartoon "deflating" tone falling away.
    Rng rng(0xDEA7);
    Svf blast, toneF;
    Phase sub, fall;
    Mono s = render(0.75, [&](double t) {
        double pop = blast.lowpass(rng.bipolar(), glide(5000.0, 600.0, t / 0.12)) * hit(t, 0.0005, 0.12);
        double boom = sub.sine(glide(130.0, 45.0, t / 0.12)) * hit(t, 0.001, 0.28);
        double u = t - 0.03;
        double sad = 0.0;
        if (u > 0.0) {
            double f = glide(640.0, 95.0, u / 0.5) * (1.0 + 0.03 * std::sin(kTwoPi * 9.0 * u));
            sad = toneF.lowpass(std::tanh(2.5 * fall.sine(f)), 2200.0) * hit(u, 0.01, 0.62) * 0.42;
        }
        return pop * 0.8 + boom * 0.8 + sad;
    });
    finishOneShot(s, -1.5, -8.5);
    return s;
}

Mono deathElectro() {
    // A zap that sputters: a buzzing tone jumping between pitches, cut in and out in
    // short random bursts, with sparks on top, dying into a fizzle.
    Rng rng(0x5E77);
    Svf buzzF, sparkF, fizzF;
    Osc saw(Osc::Shape::Saw);
    const double len = 0.75;
    double f = 110.0, gate = 1.0, gateTarget = 1.0;
    std::size_t nextJump = 0, nextGate = 0;
    float spark = 0.0f;
    Mono s(samplesFor(len));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        if (i >= nextJump) {
            f = 70.0 + 130.0 * rng.uniform();
            nextJump = i + samplesFor(0.02 + 0.03 * rng.uniform());
        }
        if (i >= nextGate) {
            gateTarget = rng.uniform() < 0.3 + 0.5 * (t / len) ? 0.15 : 1.0;
            nextGate = i + samplesFor(0.018 + 0.03 * rng.uniform());
        }
        gate += (gateTarget - gate) * 0.01; // a few milliseconds of smoothing: no clicks
        double buzz = buzzF.bandpass(saw.next(f) + 0.5 * saw.next(f * 2.01), 1400.0, 0.8);
        if (rng.uniform() < 0.004) spark = rng.bipolar() * 2.5f;
        spark *= 0.93f;
        double sparks = sparkF.highpass(spark + rng.bipolar() * 0.04f, 2500.0);
        double fizz = fizzF.bandpass(rng.bipolar(), 4000.0, 1.5) * swell(t - 0.3, 0.1, 0.45) * 0.14;
        s[i] = static_cast<float>((buzz * gate * 0.9 + sparks * 0.5) * hit(t, 0.002, 0.7) + fizz);
    }
    finishOneShot(s, -1.5, -9.0, 8000.0);
    return s;
}

Mono deathWater() {
    Rng rng(0xD40B);
    Svf splashF, thumpF;
    Phase gulp;
    Mono s = render(1.05, [&](double t) {
        double w = rng.bipolar();
        double splash = splashF.bandpass(w, glide(1800.0, 700.0, t / 0.3), 0.7) * hit(t, 0.002, 0.35);
        double thump = thumpF.lowpass(w, 350.0) * hit(t, 0.001, 0.12) * 1.4;
        double g = gulp.sine(glide(420.0, 140.0, (t - 0.04) / 0.18)) * hit(t - 0.04, 0.004, 0.22) * 0.5;
        return splash + thump + g;
    });
    // Bubbles rising after the splash: each a short upward chirp, fewer and softer later.
    Rng brng(0xB0BB);
    for (int k = 0; k < 14; ++k) {
        double at = 0.12 + 0.75 * std::pow(brng.uniform(), 1.4);
        double f0 = 350.0 + 650.0 * brng.uniform();
        double a = 0.32 * (1.0 - (at - 0.12) / 0.85) + 0.05;
        Phase ph;
        Mono b = render(
            0.06, [&](double t) { return ph.sine(f0 * (1.0 + 1.6 * t / 0.05)) * hit(t, 0.002, 0.045); });
        mixAt(s, b, at, a);
    }
    finishOneShot(s, -1.5, -9.0);
    return s;
}

} // namespace assetgen::audio::sfx
