#include "Sequencer.h"

#include <algorithm>

namespace assetgen::audio {

namespace {

// Moves the second half of every swing pair later; 0.5 leaves time straight.
double swingWarp(double beat, double ratio, double unit) {
    if (ratio == 0.5) return beat;
    double pair = 2.0 * unit;
    double base = std::floor(beat / pair) * pair;
    double x = beat - base;
    double first = 2.0 * ratio * unit;
    double y = x < unit ? x * (first / unit) : first + (x - unit) * ((pair - first) / unit);
    return base + y;
}

// Adds `v` into `bus` starting at `start`, wrapping around the loop.
void mixInto(Stereo& bus, const Sound& v, long start, float gl, float gr) {
    const long n = long(bus.size());
    long pos = ((start % n) + n) % n;
    const bool st = v.stereo();
    for (std::size_t i = 0; i < v.frames(); ++i) {
        bus.l[std::size_t(pos)] += v.l[i] * gl;
        bus.r[std::size_t(pos)] += (st ? v.r[i] : v.l[i]) * gr;
        if (++pos == n) pos = 0;
    }
}

void addScaled(Stereo& dst, const Stereo& src, float g) {
    for (std::size_t i = 0; i < dst.size(); ++i) {
        dst.l[i] += src.l[i] * g;
        dst.r[i] += src.r[i] * g;
    }
}

void addPanned(Stereo& dst, const Stereo& src, float gl, float gr) {
    for (std::size_t i = 0; i < dst.size(); ++i) {
        dst.l[i] += src.l[i] * gl;
        dst.r[i] += src.r[i] * gr;
    }
}

// Loudness of a part while it plays: the RMS over the 100 ms windows that are not
// silent, so a melody that rests for half the song is measured by its notes.
double activeRms(const Stereo& bus) {
    const std::size_t win = samplesFor(0.1);
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t at = 0; at + win <= bus.size(); at += win) {
        double e = 0.0;
        for (std::size_t i = at; i < at + win; ++i)
            e += double(bus.l[i]) * bus.l[i] + double(bus.r[i]) * bus.r[i];
        e /= double(2 * win);
        if (e > 1e-6) {
            sum += e;
            ++count;
        }
    }
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

// Tone shaping of the master, primed by one pass so the loop's start has settled state.
void masterTone(Stereo& mix, double bassDb, double trebleDb) {
    for (Mono* ch : {&mix.l, &mix.r}) {
        // The synth voices are soft around 3 kHz; a little lift there keeps the tunes
        // clear on phone speakers.
        Biquad ls = Biquad::lowShelf(150.0, bassDb), hs = Biquad::highShelf(5000.0, trebleDb),
               hp = Biquad::highpass(28.0, 0.707), presence = Biquad::peak(2800.0, 0.8, 3.0);
        Mono out(ch->size());
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 0; i < ch->size(); ++i)
                out[i] = presence.process(hs.process(ls.process(hp.process((*ch)[i]))));
        ch->swap(out);
    }
}

} // namespace

Sound renderSong(const Song& song) {
    const double spb = song.secondsPerBeat();
    const std::size_t n = samplesFor(song.beats() * spb);
    Stereo dry(n), revSend(n), echoSend(n), bus(n);
    for (std::size_t ti = 0; ti < song.tracks.size(); ++ti) {
        const Track& tr = song.tracks[ti];
        Rng rng(song.seed * 1000003ull + ti * 7919ull + 17ull);
        const double pan = std::clamp(double(tr.pan), -1.0, 1.0) * 0.5 + 0.5;
        const float pl = static_cast<float>(std::cos(pan * kPi * 0.5) * std::sqrt(2.0));
        const float pr = static_cast<float>(std::sin(pan * kPi * 0.5) * std::sqrt(2.0));
        std::fill(bus.l.begin(), bus.l.end(), 0.0f);
        std::fill(bus.r.begin(), bus.r.end(), 0.0f);
        for (std::size_t ni = 0; ni < tr.notes.size(); ++ni) {
            const Note& nt = tr.notes[ni];
            double start = tr.swing ? swingWarp(nt.beat, song.swing, song.swingUnit) : nt.beat;
            double end =
                tr.swing ? swingWarp(nt.beat + nt.len, song.swing, song.swingUnit) : nt.beat + nt.len;
            double jitter = (rng.bipolar() + rng.bipolar()) * 0.5 * tr.humanise;
            float vel = std::clamp(nt.vel * (1.0f + tr.velJitter * rng.bipolar()), 0.02f, 1.0f);
            NoteEvent ev{midiToHz(nt.pitch), std::max(0.01, (end - start) * spb), vel,
                         rng.next() + (std::uint64_t(ti) << 32)};
            Sound v = tr.instrument(ev);
            long at = long(std::lround((start * spb + jitter) * kRate));
            mixInto(bus, v, at, 1.0f, 1.0f);
        }
        double g = tr.gain;
        if (tr.levelDb < 0.0) {
            double level = activeRms(bus);
            if (level > 0.0) g *= dbToGain(tr.levelDb) / level;
        }
        addPanned(dry, bus, float(g) * pl, float(g) * pr);
        if (tr.reverb > 0.0f) addPanned(revSend, bus, float(g) * pl * tr.reverb, float(g) * pr * tr.reverb);
        if (tr.echo > 0.0f) addPanned(echoSend, bus, float(g) * pl * tr.echo, float(g) * pr * tr.echo);
    }
    EchoParams ep;
    ep.time = song.echoBeats * spb;
    ep.feedback = song.echoFeedback;
    Stereo echoes = echo(echoSend, ep, true);
    addScaled(revSend, echoes, 0.35f);
    Stereo tail = reverb(revSend, song.reverb, true);
    addScaled(dry, echoes, 1.0f);
    addScaled(dry, tail, 1.0f);
    masterTone(dry, song.bassDb, song.trebleDb);

    double rms = rmsOf(dry);
    float peak = peakOf(dry);
    const float ceiling = dbToGain(song.ceilingDb);
    if (rms > 0.0 && peak > 0.0f) {
        // Reach the loudness target, but never push the limiter by more than 4 dB.
        double g = std::min(dbToGain(song.loudnessDb) / rms, double(ceiling) * dbToGain(4.0) / peak);
        applyGain(dry, static_cast<float>(g));
    }
    limit(dry, ceiling, 0.12, true);
    return Sound{std::move(dry.l), std::move(dry.r)};
}

} // namespace assetgen::audio
