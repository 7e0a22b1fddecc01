/*
 * Renders single notes and drum hits from a NoteEvent into new Sound buffers. Each function fixes
 * a length, then computes sample by sample a source (sines, oscillators, filtered noise or a
 * string model) times a decay or envelope, a velocity gain and a fade at the edges. Noise is
 * seeded from the event, so the same event gives the same samples. pad() fills both channels and
 * the others return mono. Filters and oscillators are local to the call, so notes share no state.
 */
#include "Instruments.h"

#include <algorithm>

namespace assetgen::audio {

namespace {

Sound monoOf(std::size_t n) {
    Sound s;
    s.l.assign(n, 0.0f);
    return s;
}

// Exponential decay reaching -60 dB after t60 seconds.
inline double decay60(double t, double t60) {
    // exp(-6.9) is about 0.001, which is -60 dB.
    return std::exp(-6.9 * t / t60);
}

// Short raised-cosine ramp at the start, so even percussive onsets are click-free.
inline double onset(double t, double len) {
    return t >= len ? 1.0 : 0.5 - 0.5 * std::cos(kPi * t / len);
}

// Metallic noise: six square waves at inharmonic ratios, the classic drum-machine recipe.
struct MetalNoise {
    // The start phases differ so that the six squares do not all switch together on the first
    // sample. They are fixed, so the metallic part is the same for each hit and just the added
    // noise follows the seed.
    Osc osc[6] = {Osc(Osc::Shape::Square, 0.1), Osc(Osc::Shape::Square, 0.7), Osc(Osc::Shape::Square, 0.3),
                  Osc(Osc::Shape::Square, 0.9), Osc(Osc::Shape::Square, 0.5), Osc(Osc::Shape::Square, 0.2)};
    double ratio[6] = {1.0, 1.4471, 1.6170, 1.9265, 2.5028, 2.6637};
    float next(double base) {
        float s = 0.0f;
        for (int k = 0; k < 6; ++k)
            s += osc[k].next(base * ratio[k]);
        return s / 6.0f;
    }
};

} // namespace

Sound marimba(const NoteEvent& e, double bright) {
    const double f = e.freq;
    // Lower bars ring longer; overtones die much faster than the fundamental.
    const double t60 = std::clamp(1.6 * std::pow(220.0 / f, 0.45), 0.35, 2.4);
    const double ratios[3] = {1.0, 3.99, 9.9};
    const double amps[3] = {1.0, 0.32 * bright, 0.10 * bright * bright};
    const double t60s[3] = {t60, t60 * 0.22, t60 * 0.07};
    // A note lasts until the bar has died away or was muted, whichever comes first. At 220 Hz t60
    // is 1.6, so a 0.5 s note gets 0.85 + 0.05 = 0.9 s.
    const double len = std::min(t60, e.dur + 0.35) + 0.05;
    Sound s = monoOf(samplesFor(len));
    Rng rng(e.seed);
    Svf mallet;
    // The offset keeps soft notes audible: velocity 0 still plays at 0.35 of the gain at velocity
    // 1.
    const double v = 0.35 + 0.65 * e.vel;
    const std::size_t n = s.frames();
    const double damp = e.dur + 0.3; // a held bar is muted softly after its note
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double x = 0.0;
        for (int k = 0; k < 3; ++k) {
            // Skips overtones near or above half the sample rate, which would fold back as false
            // low tones. A 2000 Hz bar loses its third partial at 19800 Hz.
            if (f * ratios[k] > 18000.0) continue;
            x += amps[k] * decay60(t, t60s[k]) * std::sin(kTwoPi * f * ratios[k] * t);
        }
        double knock = mallet.bandpass(rng.bipolar(), std::min(f * 2.0, 6000.0), 1.2) * std::exp(-t / 0.004) *
                       0.6 * bright;
        double endFade = t < damp ? 1.0 : std::exp(-(t - damp) / 0.05);
        // A linear fade over the last 30 ms brings the end to zero even if the muting has not
        // started by then.
        endFade *= std::min(1.0, (len - t) / 0.03);
        s.l[i] = static_cast<float>((x + knock) * onset(t, 0.0012) * endFade * v * 0.5);
    }
    return s;
}

Sound pluck(const NoteEvent& e, double bright, double damping) {
    const double period = double(kRate) / e.freq;
    // The averaging of neighbouring samples in the loop delays by half a sample, so that much is
    // taken off the line. At 440 Hz the period is 100.23, which gives a line of 99 samples, a rest
    // of 0.73 and an all-pass coefficient of 0.16.
    const std::size_t len = std::max<std::size_t>(2, std::size_t(period - 0.5));
    const double frac = period - 0.5 - double(len); // fractional rest, tuned with an all-pass
    const double apC = (1.0 - frac) / (1.0 + frac);
    const double ring = std::clamp(3.0 * (1.0 - damping) * std::pow(220.0 / e.freq, 0.3), 0.25, 5.0);
    const double total = std::min(ring, e.dur + 0.25) + 0.04;
    Sound s = monoOf(samplesFor(total));
    Rng rng(e.seed);
    std::vector<float> line(len);
    // Excitation: noise softened by a low-pass whose cutoff follows brightness and velocity.
    Svf lp;
    double cut = 600.0 + 7000.0 * bright * (0.4 + 0.6 * e.vel);
    for (std::size_t i = 0; i < len; ++i)
        line[i] = lp.lowpass(rng.bipolar(), cut);
    // Removes the noise's mean. The averaging filter passes a constant unchanged, so an offset
    // would fade no faster than the string's lowest tone and shift the whole note.
    float mean = 0.0f;
    for (float x : line)
        mean += x;
    mean /= float(len);
    for (float& x : line)
        x -= mean;
    // Loss per round trip chosen so the string decays by 60 dB in `ring` seconds.
    const double loss = std::pow(10.0, -3.0 / (ring * e.freq));
    std::size_t idx = 0;
    float prev = 0.0f, apState = 0.0f, apIn = 0.0f;
    const double muteAt = e.dur;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        float cur = line[idx];
        float avg = static_cast<float>(loss * (0.5 * cur + 0.5 * prev));
        prev = cur;
        // First-order all-pass gives the fractional part of the period (keeps it in tune).
        float ap = static_cast<float>(apC * avg + apIn - apC * apState);
        apIn = avg;
        apState = ap;
        // The filtered value goes back into the slot just read and returns one period later. The
        // output uses `cur`, taken before the losses, so muting and fading never enter the loop.
        line[idx] = ap;
        if (++idx == len) idx = 0;
        double t = double(i) / kRate;
        double mute = t < muteAt ? 1.0 : std::exp(-(t - muteAt) / 0.06);
        double tailFade = std::min(1.0, (total - t) / 0.03);
        s.l[i] = static_cast<float>(cur * mute * tailFade * onset(t, 0.001) * (0.3 + 0.7 * e.vel) * 0.9);
    }
    return s;
}

// Frequency modulation: a sine at `ratio` times the pitch bends the phase of the main one. The
// note's duration is not used, so a bell rings for its full decay.
Sound bell(const NoteEvent& e, const BellParams& p) {
    const double len = p.decay + 0.05;
    Sound s = monoOf(samplesFor(len));
    const double f = e.freq, fm = e.freq * p.ratio;
    const double v = 0.3 + 0.7 * e.vel;
    const double detune = 1.0 + 0.0023; // a couple of cents: slow beating like a real bell
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        // The modulation fades much faster than the level, with a time constant of 0.18 of the
        // decay, so a bright strike settles into a nearly pure tone.
        double idx = p.index * v * std::exp(-t / (p.decay * 0.18));
        double a = decay60(t, p.decay);
        double x = std::sin(kTwoPi * f * t + idx * std::sin(kTwoPi * fm * t));
        // The second, slightly sharp copy beats against the first: at 880 Hz the difference is
        // about 2 Hz.
        if (p.shimmer > 0.0)
            x += p.shimmer *
                 std::sin(kTwoPi * f * detune * t + 0.6 * idx * std::sin(kTwoPi * fm * detune * t + 1.3));
        // A faint octave partial gives the strike some body.
        x += 0.25 * decay60(t, p.decay * 0.5) * std::sin(kTwoPi * 2.0 * f * t + 0.4);
        double tailFade = std::min(1.0, (len - t) / 0.04);
        s.l[i] = static_cast<float>(x * a * onset(t, 0.0015) * tailFade * v * 0.35);
    }
    return s;
}

Sound epiano(const NoteEvent& e) {
    const double release = 0.25;
    const double t60 = std::clamp(3.2 * std::pow(262.0 / e.freq, 0.5), 1.0, 5.0);
    // A key held longer than t60 gets no more samples than needed, since the tone is already 60 dB
    // down by then.
    const double len = std::min(e.dur, t60) + release + 0.02;
    Sound s = monoOf(samplesFor(len));
    const double f = e.freq;
    const double v = 0.3 + 0.7 * e.vel;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        // Velocity changes the timbre as well as the volume: at velocity 1 the index starts at 2.0
        // and falls towards 0.25, at velocity 0 it starts at 0.6.
        double idx = (0.35 + 1.4 * e.vel) * std::exp(-t / 0.35) + 0.25;
        double body = std::sin(kTwoPi * f * t + idx * std::sin(kTwoPi * f * t));
        double tine = 0.18 * e.vel * std::exp(-t / 0.03) *
                      std::sin(kTwoPi * f * 7.0 * t + 2.0 * std::sin(kTwoPi * f * t));
        double a = decay60(t, t60);
        double gate = t < e.dur ? 1.0 : std::max(0.0, 1.0 - (t - e.dur) / release);
        // Squaring the linear ramp makes the release drop quickly and then level out at zero:
        // halfway through, the gain is 0.25.
        gate = gate * gate;
        s.l[i] = static_cast<float>((body + tine) * a * gate * onset(t, 0.002) * v * 0.3);
    }
    return s;
}

Sound pad(const NoteEvent& e, const PadParams& p) {
    Adsr env{p.attack, 1.5, 0.8, p.release};
    const double len = env.length(e.dur) + 0.01;
    const std::size_t n = samplesFor(len);
    Sound s;
    s.l.assign(n, 0.0f);
    s.r.assign(n, 0.0f);
    Rng rng(e.seed);
    std::vector<Osc> osc;
    std::vector<double> ratio;
    std::vector<float> panL, panR;
    for (int v = 0; v < p.voices; ++v) {
        // Random start phases keep the voices from starting in step. The draws from rng happen in
        // a fixed order (voice phases, sweep settings, then air noise), and changing that order
        // changes the rendered sound.
        osc.emplace_back(p.shape, rng.uniform());
        // Spreads the voices evenly from -1 to 1. Five voices with 10 cents are tuned to -10, -5,
        // 0, 5 and 10; a single voice stays in tune and centred.
        double spread = p.voices > 1 ? (double(v) / (p.voices - 1)) * 2.0 - 1.0 : 0.0;
        ratio.push_back(std::pow(2.0, spread * p.detuneCents / 1200.0));
        // Flipping the side of odd voices mixes flat and sharp ones on both sides. For five voices
        // the positions are 0.1, 0.7, 0.5, 0.3 and 0.9. The cosine and sine gains below keep the
        // power equal at each position.
        double pan = 0.5 + 0.4 * spread * (v % 2 ? -1.0 : 1.0);
        panL.push_back(static_cast<float>(std::cos(pan * kPi * 0.5)));
        panR.push_back(static_cast<float>(std::sin(pan * kPi * 0.5)));
    }
    Svf fl, fr, airF;
    const double lfoRate = 0.17 + 0.1 * rng.uniform(), lfoPhase = rng.uniform() * kTwoPi;
    // Detuned voices add in power rather than amplitude, so the sum is divided by the square root
    // of their number, which must be at least 1.
    const float norm = static_cast<float>(1.0 / std::sqrt(double(p.voices)));
    double cut = p.cutoff;
    const double v = 0.4 + 0.6 * e.vel;
    for (std::size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double a = env.at(t, e.dur);
        // Converts cents to a frequency factor with the linear approximation of 2^(cents / 1200),
        // which is close enough for small depths: 10 cents give 1.00578 instead of 1.00579.
        double vib =
            p.vibrato > 0.0 ? 1.0 + (p.vibrato / 1200.0) * std::log(2.0) * std::sin(kTwoPi * 4.8 * t) : 1.0;
        float l = 0.0f, r = 0.0f;
        for (int k = 0; k < p.voices; ++k) {
            float x = osc[std::size_t(k)].next(e.freq * ratio[std::size_t(k)] * vib);
            l += x * panL[std::size_t(k)];
            r += x * panR[std::size_t(k)];
        }
        // The filter sweeps slowly: moving it every 32 samples is inaudible and far cheaper.
        if (i % 32 == 0)
            cut = p.cutoff * (0.55 + 0.45 * a) * (1.0 + 0.12 * std::sin(kTwoPi * lfoRate * t + lfoPhase));
        // `cut` is set at sample 0 and then holds for 32 samples, so Svf recomputes its
        // coefficients just when it changes. Left and right need separate filters because each
        // keeps its own history.
        double ls = fl.lowpass(l * norm, cut, 0.6), rs = fr.lowpass(r * norm, cut, 0.6);
        if (p.air > 0.0) {
            // The same noise goes to both sides, so the air sits in the centre.
            double air = airF.bandpass(rng.bipolar(), std::min(e.freq * 8.0, 9000.0), 2.0) * p.air;
            ls += air;
            rs += air;
        }
        s.l[i] = static_cast<float>(ls * a * v * 0.35);
        s.r[i] = static_cast<float>(rs * a * v * 0.35);
    }
    return s;
}

Sound bass(const NoteEvent& e, const BassParams& p) {
    Adsr env{0.004, 0.4, 0.7, 0.05};
    const double len = env.length(e.dur) + 0.005;
    Sound s = monoOf(samplesFor(len));
    Osc main(p.shape), sub(Osc::Shape::Sine);
    Svf f;
    const double v = 0.45 + 0.55 * e.vel;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        // The cutoff opens with the strike and falls back to p.cutoff; harder notes open it
        // further.
        double cut = p.cutoff + p.envAmount * e.vel * std::exp(-t / p.envDecay);
        double x = f.lowpass(main.next(e.freq), cut, p.resonance);
        // Added after the filter, so the sub tone keeps its level wherever the cutoff is.
        x += p.sub * sub.next(e.freq);
        // Dividing by tanh(drive) maps an input of 1 to 1 whatever the drive, which must not be 0.
        // With drive 2, an input of 0.5 becomes 0.79, so quieter parts are lifted.
        x = std::tanh(x * p.drive) / std::tanh(p.drive);
        s.l[i] = static_cast<float>(x * env.at(t, e.dur) * v * 0.4);
    }
    return s;
}

Sound lead(const NoteEvent& e, const LeadParams& p) {
    Adsr env{p.attack, 0.6, 0.75, p.release};
    const double len = env.length(e.dur) + 0.005;
    Sound s = monoOf(samplesFor(len));
    // The saw starts at phase 0.5, where its value is 0, so it comes in without a jump.
    Osc tri(Osc::Shape::Triangle), sine(Osc::Shape::Sine), saw(Osc::Shape::Saw, 0.5);
    Svf f, nf;
    Rng rng(e.seed);
    const double v = 0.4 + 0.6 * e.vel;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        // Vibrato waits for the delay and then grows over 0.3 s: with a delay of 0.2 it has half
        // its depth at 0.35 s.
        double depth = t < p.vibratoDelay ? 0.0 : std::min(1.0, (t - p.vibratoDelay) / 0.3);
        double freq =
            e.freq * std::pow(2.0, depth * p.vibratoCents / 1200.0 * std::sin(kTwoPi * p.vibratoRate * t));
        // The oscillators add up phase sample by sample, so the changing frequency bends the pitch
        // without breaking the wave.
        double x = p.triangleMix * tri.next(freq) + (1.0 - p.triangleMix) * sine.next(freq);
        if (p.sawMix > 0.0) x += p.sawMix * saw.next(freq);
        x = f.lowpass(x, p.cutoff, 0.7);
        if (p.breath > 0.0)
            x += p.breath * nf.bandpass(rng.bipolar(), e.freq * 2.0, 1.5) * (0.5 + std::exp(-t / 0.08));
        s.l[i] = static_cast<float>(x * env.at(t, e.dur) * v * 0.4);
    }
    return s;
}

Sound kick(const NoteEvent& e, double punch) {
    const double len = 0.45;
    Sound s = monoOf(samplesFor(len));
    Rng rng(e.seed);
    Svf click;
    double phase = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        // The pitch drops fast: with punch 1 it starts at 248 Hz, is near 122 Hz after 30 ms and
        // settles at 48 Hz. The event's frequency and duration are not used.
        double f = 48.0 + (110.0 + 90.0 * punch) * std::exp(-t / 0.03);
        // The phase is summed because f changes; sin(2 * pi * f * t) with a falling f would not
        // follow the intended pitch.
        phase += f / kRate;
        double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.16);
        double c = click.lowpass(rng.bipolar(), 3500.0) * std::exp(-t / 0.003) * 0.5 * punch;
        double tail = std::min(1.0, (len - t) / 0.05);
        s.l[i] = static_cast<float>(std::tanh((body + c) * 1.4) * onset(t, 0.0008) * tail *
                                    (0.3 + 0.7 * e.vel) * 0.8);
    }
    return s;
}

Sound snare(const NoteEvent& e, double snappy) {
    const double len = 0.32;
    Sound s = monoOf(samplesFor(len));
    Rng rng(e.seed);
    Svf hp, bp;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        double tone =
            (std::sin(kTwoPi * 185.0 * t) + 0.5 * std::sin(kTwoPi * 330.0 * t)) * std::exp(-t / 0.05);
        double w = rng.bipolar();
        // Both filters take the same noise sample, so each step draws one random number. `snappy`
        // sets the noise's length as well as its level: at 0.5 the time constant is 90 ms, at 0
        // the noise is silent.
        double noise = (hp.highpass(w, 1800.0) * 0.6 + bp.bandpass(w, 4500.0, 0.8) * 0.5) *
                       std::exp(-t / (0.06 + 0.06 * snappy));
        double tail = std::min(1.0, (len - t) / 0.04);
        s.l[i] = static_cast<float>((tone * 0.5 + noise * snappy) * onset(t, 0.0008) * tail *
                                    (0.3 + 0.7 * e.vel) * 0.55);
    }
    return s;
}

Sound clap(const NoteEvent& e) {
    const double len = 0.35;
    Sound s = monoOf(samplesFor(len));
    Rng rng(e.seed);
    Svf bp;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        // Several hands a few milliseconds apart, then the room.
        double env = 0.0;
        for (int k = 0; k < 3; ++k) {
            double tk = t - 0.011 * k;
            // Bursts start at 0, 11 and 22 ms. Taking the maximum instead of the sum keeps the
            // envelope at or below 1 where they overlap.
            if (tk >= 0.0) env = std::max(env, std::exp(-tk / 0.006));
        }
        // The room part starts with the last burst at 0.6 and takes over about 3 ms later, once
        // that burst has fallen below it.
        env = std::max(env, 0.6 * std::exp(-std::max(0.0, t - 0.022) / 0.09) * (t > 0.022 ? 1.0 : 0.0));
        double x = bp.bandpass(rng.bipolar(), 1300.0, 1.3);
        double tail = std::min(1.0, (len - t) / 0.04);
        s.l[i] = static_cast<float>(x * env * onset(t, 0.0008) * tail * (0.3 + 0.7 * e.vel) * 1.1);
    }
    return s;
}

Sound hat(const NoteEvent& e, bool open) {
    const double len = open ? 0.45 : 0.09;
    Sound s = monoOf(samplesFor(len));
    Rng rng(e.seed);
    MetalNoise metal;
    Svf hp, lp;
    const double dec = open ? 0.14 : 0.022;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        double x = metal.next(420.0) * 0.6 + rng.bipolar() * 0.4;
        x = lp.lowpass(hp.highpass(x, 7200.0, 0.8), 12500.0);
        // A closed hat is still at about 1.7 % of its level when its 90 ms are over, so without
        // this fade it would end in a small step.
        double tail = std::min(1.0, (len - t) / 0.02);
        s.l[i] = static_cast<float>(x * std::exp(-t / dec) * onset(t, 0.0005) * tail * (0.25 + 0.75 * e.vel) *
                                    0.5);
    }
    return s;
}

Sound shaker(const NoteEvent& e) {
    const double len = 0.12;
    Sound s = monoOf(samplesFor(len));
    Rng rng(e.seed);
    Svf bp;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        // The envelope starts at 0, so no onset ramp is needed. It peaks at about 0.61 after 11.5
        // ms, which gives the soft attack of moving grains.
        double env = (1.0 - std::exp(-t / 0.006)) * std::exp(-t / 0.035);
        double tail = std::min(1.0, (len - t) / 0.02);
        s.l[i] = static_cast<float>(bp.bandpass(rng.bipolar(), 6500.0, 1.1) * env * tail *
                                    (0.25 + 0.75 * e.vel) * 0.9);
    }
    return s;
}

Sound rim(const NoteEvent& e) {
    const double len = 0.12;
    Sound s = monoOf(samplesFor(len));
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        // Two fixed tones, the upper one fading more than twice as fast. There is no noise, so
        // velocity is the one part of the event that changes the result.
        double x = std::sin(kTwoPi * 820.0 * t) * std::exp(-t / 0.018) +
                   0.5 * std::sin(kTwoPi * 1660.0 * t) * std::exp(-t / 0.008);
        double tail = std::min(1.0, (len - t) / 0.02);
        s.l[i] = static_cast<float>(x * onset(t, 0.0006) * tail * (0.3 + 0.7 * e.vel) * 0.45);
    }
    return s;
}

Sound tom(const NoteEvent& e) {
    const double len = 0.5;
    Sound s = monoOf(samplesFor(len));
    Rng rng(e.seed);
    Svf lp;
    double phase = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        // Starts half as high again as the note and settles on it: 100 Hz begins at 150 and is
        // near 118 after 40 ms. As in kick(), the phase is summed because the pitch moves.
        double f = e.freq * (1.0 + 0.5 * std::exp(-t / 0.04));
        phase += f / kRate;
        double x = std::sin(kTwoPi * phase) * std::exp(-t / 0.18) +
                   lp.lowpass(rng.bipolar(), 2500.0) * std::exp(-t / 0.01) * 0.3;
        double tail = std::min(1.0, (len - t) / 0.05);
        s.l[i] = static_cast<float>(std::tanh(x * 1.2) * onset(t, 0.0008) * tail * (0.3 + 0.7 * e.vel) * 0.6);
    }
    return s;
}

Sound anvil(const NoteEvent& e) {
    const double len = 0.9;
    Sound s = monoOf(samplesFor(len));
    // Ratios of a free metal bar's bending modes. They are not whole multiples, so the result
    // sounds struck rather than sung, and the higher modes die sooner.
    const double ratios[4] = {1.0, 2.76, 5.40, 8.93};
    const double amps[4] = {1.0, 0.6, 0.35, 0.18};
    const double t60s[4] = {0.85, 0.5, 0.25, 0.12};
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        double x = 0.0;
        for (int k = 0; k < 4; ++k) {
            double fk = e.freq * ratios[k];
            // Modes at or above 16 kHz are left out to stay clear of half the sample rate: a 2000
            // Hz anvil loses its fourth. The offset of k radians keeps the modes from starting in
            // step.
            if (fk < 16000.0) x += amps[k] * decay60(t, t60s[k]) * std::sin(kTwoPi * fk * t + k);
        }
        double tail = std::min(1.0, (len - t) / 0.05);
        s.l[i] = static_cast<float>(x * onset(t, 0.0008) * tail * (0.3 + 0.7 * e.vel) * 0.22);
    }
    return s;
}

Sound cymbal(const NoteEvent& e) {
    const double len = 2.2;
    Sound s = monoOf(samplesFor(len));
    Rng rng(e.seed);
    MetalNoise metal;
    Svf hp, lp;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = double(i) / kRate;
        double x = metal.next(510.0) * 0.5 + rng.bipolar() * 0.5;
        x = lp.lowpass(hp.highpass(x, 4500.0, 0.7), 11000.0);
        // The strike is louder for roughly the first 50 ms, then the level settles to 0.7 of the
        // long decay. That decay reaches -60 dB at 2.0 s, inside the 2.2 s buffer, so the last
        // fade works on a nearly silent signal.
        double env = decay60(t, 2.0) * (0.7 + 0.3 * std::exp(-t / 0.05));
        double tail = std::min(1.0, (len - t) / 0.1);
        s.l[i] = static_cast<float>(x * env * onset(t, 0.001) * tail * (0.3 + 0.7 * e.vel) * 0.35);
    }
    return s;
}

} // namespace assetgen::audio
