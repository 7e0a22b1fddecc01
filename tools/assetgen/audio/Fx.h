#pragma once
// Effects that work on whole buffers: reverb, echo, loudness and limiting.
// The "looped" variants treat the buffer as circular, so a tail that rings past the
// end of a loop comes back in at its start, as it does when the game repeats it.
#include "Dsp.h"

namespace assetgen::audio {

struct ReverbParams {
    double size = 0.8;      // 0..1: longer comb lines and more feedback
    double damping = 0.4;   // 0..1: how quickly highs die in the tail
    double predelay = 0.02; // seconds
    double lowCut = 250.0;  // Hz; keeps the bass out of the tail
    double highCut = 7000.0;
    double width = 1.0; // 0 = mono tail, 1 = full stereo
};

// Returns the reverb's wet signal only (the caller mixes it with the dry sound).
Stereo reverb(const Stereo& in, const ReverbParams& p, bool looped);

struct EchoParams {
    double time = 0.3; // seconds between repeats
    double feedback = 0.35;
    double tone = 3500.0; // low-pass in the feedback path, Hz
    bool pingPong = true;
};
Stereo echo(const Stereo& in, const EchoParams& p, bool looped);

float peakOf(const Mono& buf);
float peakOf(const Stereo& buf);
double rmsOf(const Mono& buf);
double rmsOf(const Stereo& buf);
void applyGain(Mono& buf, float g);
void applyGain(Stereo& buf, float g);

// Look-ahead peak limiter: gain drops smoothly ahead of peaks and recovers in `release`
// seconds, so nothing is clipped and nothing clicks. `looped` treats the buffer as circular.
void limit(Stereo& buf, float ceiling, double release, bool looped);
void limit(Mono& buf, float ceiling, double release, bool looped);

// Brings an effect to a common loudness: peak at peakDb, but never louder on average than rmsDb.
void normaliseEffect(Mono& buf, double peakDb, double rmsDb);

// Removes DC and sub-sonic rumble.
void highpassInPlace(Mono& buf, double hz);

} // namespace assetgen::audio
