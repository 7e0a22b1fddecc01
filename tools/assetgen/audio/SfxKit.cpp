#include "SfxKit.h"

#include <algorithm>

namespace assetgen::audio::sfx {

Mono silence(double seconds) {
    return Mono(samplesFor(seconds), 0.0f);
}

Mono render(double seconds, const std::function<double(double)>& f) {
    Mono out(samplesFor(seconds));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(f(double(i) / kRate));
    return out;
}

void mixAt(Mono& dst, const Mono& src, double at, double gain, bool wrap) {
    const std::size_t start = samplesFor(std::max(0.0, at));
    if (!wrap && dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    if (dst.empty()) return;
    const float g = static_cast<float>(gain);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[(start + i) % dst.size()] += src[i] * g;
}

Mono noise(double seconds, std::uint64_t seed) {
    Rng rng(seed);
    Mono out(samplesFor(seconds));
    for (float& v : out)
        v = rng.bipolar();
    return out;
}

void circularFilter(Mono& s, const std::function<float(float)>& filter) {
    Mono out(s.size());
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < s.size(); ++i)
            out[i] = filter(s[i]);
    s.swap(out);
}

namespace {

void removeMean(Mono& s) {
    double mean = 0.0;
    for (float v : s)
        mean += v;
    if (s.empty()) return;
    mean /= double(s.size());
    for (float& v : s)
        v = static_cast<float>(v - mean);
}

} // namespace

void finishOneShot(Mono& s, double peakDb, double rmsDb, double topHz) {
    // Leading and trailing silence would delay the effect against its event; keep
    // a couple of milliseconds around the sound.
    const float gate = 1e-4f;
    std::size_t first = 0, last = s.size();
    while (first < s.size() && std::fabs(s[first]) < gate)
        ++first;
    while (last > first && std::fabs(s[last - 1]) < gate)
        --last;
    // Ten milliseconds of lead (added where the sound starts at once): the encoder
    // smears a hard onset slightly backwards, and that must not land on the first sample.
    const std::size_t lead = samplesFor(0.01);
    last = std::min(s.size(), last + samplesFor(0.01));
    Mono out(first >= lead ? 0 : lead - first, 0.0f);
    out.insert(out.end(), s.begin() + long(first >= lead ? first - lead : 0), s.begin() + long(last));
    s.swap(out);
    highpassInPlace(s, 35.0);
    Biquad top = Biquad::lowpass(topHz, 0.707);
    top.processBuffer(s);
    fadeEdges(s, 0.002, 0.012);
    // Loudness first; the limiter may take up to 4 dB off the sharpest peaks.
    normaliseEffect(s, peakDb + 4.0, rmsDb);
    limit(s, dbToGain(peakDb), 0.05, false);
}

void finishLoop(Mono& s, double rmsDb, double peakDb, double topHz) {
    Biquad hp = Biquad::highpass(35.0, 0.707), top = Biquad::lowpass(topHz, 0.707);
    circularFilter(s, [&](float x) { return top.process(hp.process(x)); });
    removeMean(s);
    double rms = rmsOf(s);
    if (rms > 0.0) applyGain(s, static_cast<float>(dbToGain(rmsDb) / rms));
    limit(s, dbToGain(peakDb), 0.08, true);
}

} // namespace assetgen::audio::sfx
