#pragma once
// A small sequencer: tracks of notes in beats, played by instruments, panned and sent
// to a shared reverb and echo, mixed and mastered into one seamless stereo loop.
#include "Fx.h"
#include "Instruments.h"

#include <string>

namespace assetgen::audio {

struct Note {
    double beat = 0.0; // onset, in beats from the start of the song
    double len = 1.0;  // held length in beats
    double pitch = 60; // MIDI note number
    float vel = 0.8f;  // 0..1
};

struct Track {
    std::string name;
    Instrument instrument;
    std::vector<Note> notes;
    float gain = 1.0f;
    double levelDb = 0.0; // when below 0: the part is first brought to this RMS while it plays (dBFS)
    float pan = 0.0f;     // -1 left .. +1 right
    float reverb = 0.2f;  // send levels
    float echo = 0.0f;
    double humanise = 0.006; // seconds of timing jitter
    float velJitter = 0.08f;
    bool swing = true; // follows the song's swing
};

struct Song {
    std::string name;
    double bpm = 100.0;
    int bars = 16;
    int beatsPerBar = 4;
    double swing = 0.5;     // share of a swing pair taken by its first half (0.5 = straight)
    double swingUnit = 0.5; // beats per swung subdivision (0.5 = eighths, 0.25 = sixteenths)
    ReverbParams reverb;
    double echoBeats = 0.75;
    double echoFeedback = 0.3;
    double bassDb = 3.0;       // master low shelf at 150 Hz
    double trebleDb = 2.0;     // master high shelf at 5 kHz
    double loudnessDb = -17.0; // target RMS of the master
    double ceilingDb = -3.0;
    std::uint64_t seed = 1;
    std::vector<Track> tracks;

    double beats() const { return double(bars * beatsPerBar); }
    double secondsPerBeat() const { return 60.0 / bpm; }
};

// Exactly bars * beatsPerBar beats long; everything that rings past the end (notes,
// reverb, echoes) is wrapped around to the start so the loop joins without a seam.
Sound renderSong(const Song& song);

} // namespace assetgen::audio
