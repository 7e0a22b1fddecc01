// Interface sounds: short, bright and soft-edged, since players hear them constantly.
#include "Sfx.h"
#include "SfxKit.h"

namespace assetgen::audio::sfx {

Mono uiClick() {
    Phase body, knock;
    Rng rng(0xC11C);
    Svf bp;
    Mono s = render(0.11, [&](double t) {
        double f = glide(1900.0, 1150.0, t / 0.025);
        double tone = body.sine(f) * hit(t, 0.0008, 0.05);
        double low = knock.sine(640.0) * hit(t, 0.001, 0.07) * 0.55;
        double tick = bp.bandpass(rng.bipolar(), 4200.0, 1.4) * hit(t, 0.0003, 0.008) * 0.5;
        return tone * 0.6 + low + tick;
    });
    finishOneShot(s, -2.0, -9.5);
    return s;
}

Mono buttonPress() {
    // Press (a snappy click), the plate bottoming out (a clunk) and a small confirming
    // blip that tells the player the button did something.
    Rng rng(0xB077);
    Svf clickF, clunkF;
    Phase c1, c2, b1, b2;
    Mono s = render(0.42, [&](double t) {
        double click = clickF.bandpass(rng.bipolar(), 2600.0, 2.0) * hit(t, 0.0003, 0.012);
        double u = t - 0.035;
        double clunk = 0.0;
        if (u >= 0.0) {
            clunk =
                (c1.sine(glide(260.0, 170.0, u / 0.03)) * 0.8 + c2.sine(930.0) * 0.25) * hit(u, 0.0006, 0.07);
            clunk += clunkF.lowpass(rng.bipolar(), 1800.0) * hit(u, 0.0003, 0.01) * 0.5;
        }
        double v = t - 0.085;
        double blip = 0.0;
        if (v >= 0.0) blip = (b1.sine(1318.5) + 0.45 * b2.sine(1975.5)) * hit(v, 0.002, 0.28) * 0.32;
        return click * 0.7 + clunk + blip;
    });
    finishOneShot(s, -1.5, -9.5);
    return s;
}

Mono swipeWhoosh() {
    Rng rng(0x5A1F);
    PinkNoise pink;
    Svf bp, lp;
    const double len = 0.42;
    Mono s = render(len, [&](double t) {
        double x = t / len;
        // The band rises quickly and settles back as the swipe passes.
        double f = x < 0.4 ? glide(380.0, 2300.0, x / 0.4) : glide(2300.0, 800.0, (x - 0.4) / 0.6);
        double n = pink.next(rng) * 3.0;
        double air = bp.bandpass(n, f, 1.3);
        double body = lp.lowpass(n, 320.0) * 0.35;
        return (air + body) * swell(t, 0.16, len);
    });
    finishOneShot(s, -3.0, -11.5);
    return s;
}

} // namespace assetgen::audio::sfx
