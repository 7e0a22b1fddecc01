#pragma once
// Instruments: each renders one note (or one drum hit) into a fresh buffer that holds
// the whole sound including its release, starting at the note's onset. The sequencer
// places, pans and mixes them.
#include "Dsp.h"

#include <functional>

namespace assetgen::audio {

struct NoteEvent {
    double freq = 440.0; // Hz (drums use it as a tuning hint)
    double dur = 0.25;   // seconds the note is held
    float vel = 0.8f;    // 0..1
    std::uint64_t seed = 1;
};

using Instrument = std::function<Sound(const NoteEvent&)>;

// Tuned percussion: three bar modes (1 : 4 : 10) and a soft mallet. `bright` 0..1.
Sound marimba(const NoteEvent& e, double bright);
// Plucked string (Karplus-Strong). `damping` 0..1 shortens the ring, `bright` 0..1.
Sound pluck(const NoteEvent& e, double bright, double damping);

struct BellParams {
    double ratio = 3.5;   // modulator : carrier; non-integer gives the metallic colour
    double index = 2.0;   // modulation depth at the strike
    double decay = 1.6;   // seconds to fall by about 60 dB
    double shimmer = 0.0; // a second, slightly detuned pair beating against the first
};
Sound bell(const NoteEvent& e, const BellParams& p);

// Two-operator electric piano with a short tine "bark" on hard notes.
Sound epiano(const NoteEvent& e);

struct PadParams {
    int voices = 5;
    double detuneCents = 14.0;
    double cutoff = 1400.0; // Hz at full envelope
    double attack = 0.6, release = 1.2;
    Osc::Shape shape = Osc::Shape::Saw;
    double air = 0.0;     // level of breathy high noise
    double vibrato = 0.0; // cents
};
Sound pad(const NoteEvent& e, const PadParams& p); // stereo: voices spread left and right

struct BassParams {
    double cutoff = 600.0;     // Hz after the pluck
    double envAmount = 1200.0; // Hz added at the onset
    double envDecay = 0.12;    // seconds
    double resonance = 0.9;
    double sub = 0.6; // sine one octave-exact under the saw
    double drive = 1.2;
    Osc::Shape shape = Osc::Shape::Saw;
};
Sound bass(const NoteEvent& e, const BassParams& p);

struct LeadParams {
    double vibratoCents = 18.0, vibratoRate = 5.2, vibratoDelay = 0.25;
    double cutoff = 2600.0;
    double breath = 0.0; // flute-like noise
    double attack = 0.03, release = 0.18;
    double triangleMix = 0.7; // rest is sine
    double sawMix = 0.0;      // a filtered saw on top, for a brighter, reedier voice
};
Sound lead(const NoteEvent& e, const LeadParams& p);

// Drums and percussion. `freq` of the event tunes toms; velocity scales every hit.
Sound kick(const NoteEvent& e, double punch);
Sound snare(const NoteEvent& e, double snappy);
Sound clap(const NoteEvent& e);
Sound hat(const NoteEvent& e, bool open);
Sound shaker(const NoteEvent& e);
Sound rim(const NoteEvent& e);
Sound tom(const NoteEvent& e);
Sound anvil(const NoteEvent& e);
Sound cymbal(const NoteEvent& e);

} // namespace assetgen::audio
