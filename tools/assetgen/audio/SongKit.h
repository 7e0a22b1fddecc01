#pragma once
// Notation helpers for writing songs as text: note lines, chord symbols, drum grids.
#include "Sequencer.h"

#include <initializer_list>
#include <string>

namespace assetgen::audio::kit {

// "C4", "F#3", "Bb5" -> MIDI number (C4 = 60). Unknown text gives 60 and is reported.
int noteNumber(const std::string& name);

// A melody line: space-separated tokens "NOTE:beats" or "r:beats" (rest); the length
// may be left out to reuse the previous one. "NOTE!" accents, "NOTE?" plays softly,
// "C4+E4+G4:2" sounds several notes together, "|" marks bars (ignored).
// `transpose` shifts every note by semitones.
std::vector<Note> line(const std::string& text, double startBeat, float vel = 0.75f, int transpose = 0);

struct Chord {
    int root = 0;           // pitch class 0..11
    int bass = 0;           // pitch class of the bass note (slash chords)
    std::vector<int> tones; // intervals above the root in semitones
    double beats = 4.0;
};

// "Fmaj7:4 Am7:2 C/G:2" -> chords with their lengths in beats.
std::vector<Chord> progression(const std::string& text);
double lengthOf(const std::vector<Chord>& prog);

// Close voicing of the chord within [low, high], chosen near `centre` for smooth voice leading.
std::vector<int> voicing(const Chord& c, int low, int high, double centre);
// Bass note of the chord in the octave starting at `low`.
int bassNote(const Chord& c, int low);

// Drum/rhythm grid: one character per step of `step` beats: '.' rest, '1'..'9' velocity.
// Spaces and '|' are ignored. The pattern repeats `times` times back to back.
std::vector<Note> grid(const std::string& pattern, double startBeat, double step, int times = 1,
                       double pitch = 60);

// A one-bar rhythm (grid steps of a sixteenth) played in the last bar of every
// eight-bar section: drum fills that lead into the next section.
std::vector<Note> sectionFills(const std::string& pattern, int bars, double pitch = 60);

// Held chords (one voiced chord per chord of the progression), for pads and comping.
std::vector<Note> chordPad(const std::vector<Chord>& prog, double startBeat, int low, int high, float vel);
// Chords struck to a rhythm grid within each chord's span (grid steps of `step` beats,
// each hit held `hold` beats).
std::vector<Note> chordComp(const std::vector<Chord>& prog, double startBeat, const std::string& rhythm,
                            double step, double hold, int low, int high);
// Arpeggio: for each step of `pattern` (digits = chord-tone index from the bottom of the
// voicing, '.' = rest, letters a..c = same tone an octave up) within each chord.
std::vector<Note> arpeggio(const std::vector<Chord>& prog, double startBeat, const std::string& pattern,
                           double step, double hold, int low, int high, float vel);
// Bass line from a rhythm: 'R' root, 'O' root an octave up, '5' fifth, 'A' approach
// (a semitone under the next chord's root), '.' rest; lower-case = soft.
std::vector<Note> bassLine(const std::vector<Chord>& prog, double startBeat, const std::string& pattern,
                           double step, double hold, int low);

void append(std::vector<Note>& dst, const std::vector<Note>& src);
// A track brought to `levelDb` (its RMS while it plays, before mastering), panned -1..1,
// with its reverb and echo sends.
Track part(std::string name, Instrument instrument, std::vector<Note> notes, double levelDb, float pan = 0.0f,
           float reverb = 0.2f, float echo = 0.0f);

// Sections of a song played one after the other.
std::vector<Chord> join(std::initializer_list<std::vector<Chord>> parts);
// Notes that fall within [fromBeat, toBeat): for parts that drop out in some sections.
std::vector<Note> within(const std::vector<Note>& notes, double fromBeat, double toBeat);

} // namespace assetgen::audio::kit
