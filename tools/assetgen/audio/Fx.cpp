/*
 * Processes whole buffers: reverb and echo build a separate wet signal, while gain, limiting and
 * normalising change the buffer in place. The delay-based effects keep their state in local
 * objects and run through runPasses, which handles looping. The limiter first derives one gain per
 * sample from the peak levels and then applies it. Both channels of a Stereo are taken to have the
 * same length.
 */
#include "Fx.h"

#include <algorithm>
#include <deque>

namespace assetgen::audio {

namespace {

// Feedback delay with a one-pole low-pass in its loop. At low frequencies store_ settles to out,
// so they lose just the feedback factor per trip, while highs lose more and die sooner. The length
// is at least 1 so that buf_[idx_] exists.
class Comb {
  public:
    explicit Comb(std::size_t len) : buf_(std::max<std::size_t>(len, 1), 0.0f) {}
    float process(float in, float feedback, float damp) {
        float out = buf_[idx_];
        store_ = out * (1.0f - damp) + store_ * damp;
        buf_[idx_] = in + store_ * feedback;
        if (++idx_ == buf_.size()) idx_ = 0;
        return out;
    }

  private:
    std::vector<float> buf_;
    std::size_t idx_ = 0;
    float store_ = 0.0f;
};

// Thickens the echoes: a single 1 going in comes out as -1 at once, then 1, 0.5, 0.25 and so on at
// multiples of the length.
class Allpass {
  public:
    explicit Allpass(std::size_t len) : buf_(std::max<std::size_t>(len, 1), 0.0f) {}
    float process(float in) {
        float b = buf_[idx_];
        buf_[idx_] = in + b * 0.5f;
        if (++idx_ == buf_.size()) idx_ = 0;
        return b - in;
    }

  private:
    std::vector<float> buf_;
    std::size_t idx_ = 0;
};

// Call read() before write() for each sample: write() replaces the value just read and moves on,
// so a value comes back after exactly `len` steps.
class DelayLine {
  public:
    explicit DelayLine(std::size_t len) : buf_(std::max<std::size_t>(len, 1), 0.0f) {}
    float read() const { return buf_[idx_]; }
    void write(float v) {
        buf_[idx_] = v;
        if (++idx_ == buf_.size()) idx_ = 0;
    }

  private:
    std::vector<float> buf_;
    std::size_t idx_ = 0;
};

// Runs `step(i)` over the buffer once, or twice for a loop so that the second pass
// starts with the state the end of the first one left (the tail wraps into the head).
template <typename Step, typename Keep> void runPasses(std::size_t n, bool looped, Step step, Keep keep) {
    int passes = looped ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            auto v = step(i);
            // The first pass of a loop serves just to fill the delay lines and filters. With n =
            // 100 and a delay of 30, the input at sample 80 comes out at sample 10 of the second
            // pass. `step` must leave its input unchanged, as it is read again.
            if (pass == passes - 1) keep(i, v);
        }
}

// RMS of the loudest 50 ms (2205 samples), from a running sum of squares. Silence around a short
// sound therefore does not lower the result. A buffer shorter than the window is divided by its
// own length, and an empty one gives 0.
double shortTermRms(const Mono& buf) {
    const std::size_t win = samplesFor(0.05);
    double best = 0.0, acc = 0.0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        acc += double(buf[i]) * buf[i];
        if (i >= win) acc -= double(buf[i - win]) * buf[i - win];
        best = std::max(best, acc);
    }
    return std::sqrt(std::max(best, 0.0) / double(std::min(win, std::max<std::size_t>(buf.size(), 1))));
}

} // namespace

Stereo reverb(const Stereo& in, const ReverbParams& p, bool looped) {
    static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAllpasses[4] = {556, 441, 341, 225};
    const int spread = 23;
    // Size stretches the delays: 0.8 gives a scale of 1.15, so the first left comb becomes 1283
    // samples long. The right channel's lines are 23 samples longer before scaling, which makes
    // the two tails differ.
    double scale = 0.75 + 0.5 * p.size;
    std::vector<Comb> combL, combR;
    std::vector<Allpass> apL, apR;
    for (int c : kCombs) {
        combL.emplace_back(std::size_t(c * scale));
        combR.emplace_back(std::size_t((c + spread) * scale));
    }
    for (int a : kAllpasses) {
        apL.emplace_back(std::size_t(a * scale));
        apR.emplace_back(std::size_t((a + spread) * scale));
    }
    // Stays at 0.98 for size 1. It must remain below 1 or the tail would never die away.
    const float feedback = static_cast<float>(0.7 + 0.28 * p.size);
    const float damp = static_cast<float>(p.damping * 0.4);
    DelayLine pre(std::max<std::size_t>(1, samplesFor(p.predelay)));
    Biquad hp = Biquad::highpass(p.lowCut, 0.7), lp = Biquad::lowpass(p.highCut, 0.7);

    Stereo out(in.size());
    // Width 1 gives weights 1 and 0, so the channels stay separate; width 0 gives 0.5 and 0.5, so
    // both sides carry the same sum.
    const float w1 = static_cast<float>((1.0 + p.width) * 0.5),
                w2 = static_cast<float>((1.0 - p.width) * 0.5);
    runPasses(
        in.size(), looped,
        [&](std::size_t i) {
            float x = lp.process(hp.process((in.l[i] + in.r[i]) * 0.5f));
            float d = pre.read();
            pre.write(x);
            float sl = 0.0f, sr = 0.0f;
            float feed = d * 0.015f;
            for (auto& c : combL)
                sl += c.process(feed, feedback, damp);
            for (auto& c : combR)
                sr += c.process(feed, feedback, damp);
            for (auto& a : apL)
                sl = a.process(sl);
            for (auto& a : apR)
                sr = a.process(sr);
            return std::pair<float, float>(sl * 3.0f, sr * 3.0f);
        },
        [&](std::size_t i, std::pair<float, float> v) {
            out.l[i] = v.first * w1 + v.second * w2;
            out.r[i] = v.second * w1 + v.first * w2;
        });
    return out;
}

// Returns the repeats without the dry input, as reverb() does.
Stereo echo(const Stereo& in, const EchoParams& p, bool looped) {
    DelayLine dl(samplesFor(p.time)), dr(samplesFor(p.time));
    OnePole tl, tr;
    const float fb = static_cast<float>(p.feedback);
    Stereo out(in.size());
    runPasses(
        in.size(), looped,
        [&](std::size_t i) {
            float yl = dl.read(), yr = dr.read();
            if (p.pingPong) {
                // The mixed input enters the left line alone, and each line feeds the other. With
                // time 0.3 and feedback 0.35, repeats come left at 0.3 s with gain 1, right at 0.6
                // s with 0.35 and left at 0.9 s with 0.12, before the tone filter's loss.
                dl.write((in.l[i] + in.r[i]) * 0.5f + tr.lowpass(yr, p.tone) * fb);
                dr.write(tl.lowpass(yl, p.tone) * fb);
            } else {
                dl.write(in.l[i] + tl.lowpass(yl, p.tone) * fb);
                dr.write(in.r[i] + tr.lowpass(yr, p.tone) * fb);
            }
            return std::pair<float, float>(yl, yr);
        },
        [&](std::size_t i, std::pair<float, float> v) {
            out.l[i] = v.first;
            out.r[i] = v.second;
        });
    return out;
}

float peakOf(const Mono& buf) {
    float p = 0.0f;
    for (float s : buf)
        p = std::max(p, std::fabs(s));
    return p;
}
float peakOf(const Stereo& buf) {
    return std::max(peakOf(buf.l), peakOf(buf.r));
}

double rmsOf(const Mono& buf) {
    double acc = 0.0;
    for (float s : buf)
        acc += double(s) * s;
    return buf.empty() ? 0.0 : std::sqrt(acc / double(buf.size()));
}
double rmsOf(const Stereo& buf) {
    double a = rmsOf(buf.l), b = rmsOf(buf.r);
    // Averages power, not amplitude: 0.4 on one side and silence on the other give 0.28.
    return std::sqrt((a * a + b * b) * 0.5);
}

void applyGain(Mono& buf, float g) {
    for (float& s : buf)
        s *= g;
}
void applyGain(Stereo& buf, float g) {
    applyGain(buf.l, g);
    applyGain(buf.r, g);
}

namespace {

// Gain curve that keeps |x| * gain <= ceiling everywhere (see limit()).
std::vector<float> limiterGain(const std::vector<float>& level, float ceiling, double release, bool looped) {
    const std::size_t n = level.size();
    const std::size_t look = samplesFor(0.003);
    auto at = [&](std::size_t i) { return looped ? level[i % n] : (i < n ? level[i] : 0.0f); };
    // Needed gain, then its minimum over the next `look` samples (monotone deque).
    std::vector<float> hold(n);
    std::deque<std::pair<std::size_t, float>> q;
    auto needed = [&](std::size_t i) {
        float v = at(i);
        return v > ceiling ? ceiling / v : 1.0f;
    };
    std::size_t pushed = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (pushed <= i + look) {
            float g = needed(pushed);
            // An older entry with an equal or higher gain can't be the minimum again, because the
            // new one stays in the window longer. Gains thus rise from front to back, and the
            // front is the minimum over samples i to i + look.
            while (!q.empty() && q.back().second >= g)
                q.pop_back();
            q.emplace_back(pushed, g);
            ++pushed;
        }
        while (q.front().first < i)
            q.pop_front();
        hold[i] = q.front().second;
    }
    // Slow recovery after a drop.
    const float rel = static_cast<float>(std::exp(-1.0 / (release * kRate)));
    std::vector<float> smooth(n);
    float s = 1.0f;
    for (int pass = 0; pass < (looped ? 2 : 1); ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            // A lower hold value wins at once, while a higher one is approached exponentially, so
            // s never exceeds hold[i]. For a loop, the second pass starts from the recovery state
            // at the end of the first.
            s = std::min(hold[i], hold[i] + (s - hold[i]) * rel);
            smooth[i] = s;
        }
    // Box average over the previous `look` samples turns the steps into ramps.
    std::vector<float> gain(n);
    double acc = 0.0;
    auto sm = [&](long i) -> float {
        if (i >= 0) return smooth[std::size_t(i)];
        return looped ? smooth[std::size_t(long(n) + i)] : 1.0f;
    };
    for (long i = -long(look); i < 0; ++i)
        acc += sm(i);
    for (std::size_t i = 0; i < n; ++i) {
        // The window covers samples i - look + 1 to i. Each of their hold values already looked
        // ahead as far as sample i, so their average can't exceed the gain that sample i needs.
        // Changing either window length alone breaks this.
        acc += smooth[i] - sm(long(i) - long(look));
        gain[i] = static_cast<float>(acc / double(look));
    }
    return gain;
}

} // namespace

void limit(Stereo& buf, float ceiling, double release, bool looped) {
    std::vector<float> level(buf.size());
    // One level for both channels gives them the same gain, so the stereo image does not shift
    // around a peak.
    for (std::size_t i = 0; i < buf.size(); ++i)
        level[i] = std::max(std::fabs(buf.l[i]), std::fabs(buf.r[i]));
    auto g = limiterGain(level, ceiling, release, looped);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        // Catches rounding and the first 3 ms of an unlooped buffer, where the average still
        // includes gains of 1 from before the start.
        buf.l[i] = std::clamp(buf.l[i] * g[i], -ceiling, ceiling);
        buf.r[i] = std::clamp(buf.r[i] * g[i], -ceiling, ceiling);
    }
}

void limit(Mono& buf, float ceiling, double release, bool looped) {
    std::vector<float> level(buf.size());
    for (std::size_t i = 0; i < buf.size(); ++i)
        level[i] = std::fabs(buf[i]);
    auto g = limiterGain(level, ceiling, release, looped);
    for (std::size_t i = 0; i < buf.size(); ++i)
        buf[i] = std::clamp(buf[i] * g[i], -ceiling, ceiling);
}

void normaliseEffect(Mono& buf, double peakDb, double rmsDb) {
    float peak = peakOf(buf);
    double rms = shortTermRms(buf);
    if (peak <= 0.0f || rms <= 0.0) return;
    // The smaller gain wins, so both limits hold. Peak 0.5 and RMS 0.25 with targets of -1 and -12
    // dB allow gains of 1.78 and 1.005, and 1.005 is used. Silence returned above, so neither
    // division is by zero.
    double g = std::min(dbToGain(peakDb) / static_cast<double>(peak), dbToGain(rmsDb) / rms);
    applyGain(buf, static_cast<float>(g));
}

void highpassInPlace(Mono& buf, double hz) {
    Biquad hp = Biquad::highpass(hz, 0.707);
    hp.processBuffer(buf);
}

} // namespace assetgen::audio
