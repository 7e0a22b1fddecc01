// World 1, a fresh green dawn: bright finger-picked arpeggios, a breathy flute over a
// soft pad, light hand percussion. G major, unhurried but awake.
#include "SongKit.h"
#include "Songs.h"

namespace assetgen::audio {

// Assembles a whole song as data: mix settings first, then the chord timeline, the written-out
// tune and the voice parameters, and last the tracks that pair each voice with its notes. Pad,
// guitar and bass all derive from the one chord timeline, so they follow a change of harmony
// together. The tune has fixed pitches and offsets and has to be kept in step with the chords by
// hand.
Song dawnSong() {
    using namespace kit;
    Song s;
    s.name = "dawn";
    s.bpm = 100.0;
    // Thirty-two bars of four beats make 128 beats, and 128 * 60 / 100 gives the length in
    // seconds. Set this before the call to beats() and the drum grids below, which read it.
    s.bars = 32; // 76.8 s
    s.swing = 0.52;
    s.swingUnit = 0.25;
    s.seed = 0xDA1;
    s.reverb = {0.7, 0.35, 0.025, 250.0, 8000.0, 1.0};
    s.echoBeats = 0.75;
    s.echoFeedback = 0.3;
    s.bassDb = 4.5;
    s.trebleDb = 2.0;
    s.loudnessDb = -23.0;

    const auto A = progression("G:4 D/F#:4 Em7:4 Cadd9:4 G/B:4 Am7:4 Dsus4:4 D:4");
    const auto B = progression("Cmaj7:4 D:4 Bm7:4 Em7:4 Am7:4 D:4 G:4 D7sus4:4");
    // Each progression is eight chords of four beats, so the sections start at beats 0, 32, 64 and
    // 96 and together fill the 32 bars exactly.
    const auto song = join({A, A, B, A});
    const double beats = s.beats();

    const std::string melA = "D5:1.5 B4:0.5 G4:1 B4:1 | A4:1.5 F#4:0.5 D5:2 | E5:1 G5:1 F#5:1 E5:1 |"
                             " D5:1 E5:0.5 D5:0.5 B4:2 | B4:1 D5:1 G5:1.5 F#5:0.5 | E5:1.5 D5:0.5 C5:1 E5:1 |"
                             " D5:2 G5:1 F#5:1 | F#5:3 r:1";
    const std::string melB =
        "E5:1 G5:1 B5:1.5 A5:0.5 | F#5:2 D5:1 A5:1 | F#5:1.5 D5:0.5 B4:1 D5:1 | G5:2 E5:2 |"
        " C5:1 E5:1 A5:1 G5:1 | F#5:1.5 E5:0.5 D5:1 A4:1 | B4:1 D5:1 G5:2 | A5:2 G5:1 C5:1";
    // Offsets are in beats and match the sections: no tune over the first A, melA over the second,
    // melB over B. Each string adds up to 32 beats, so lengthening one note pushes the rest of
    // that string off its chords.
    std::vector<Note> flute = line(melA, 32, 0.72f);
    append(flute, line(melB, 64, 0.76f));
    // The last section hands the tune to glockenspiel-like bells an octave up.
    std::vector<Note> bells = line(melA, 96, 0.6f, 12);

    PadParams padP;
    padP.voices = 4;
    padP.shape = Osc::Shape::Triangle;
    padP.detuneCents = 9.0;
    padP.cutoff = 2200.0;
    padP.attack = 0.8;
    padP.release = 1.4;
    padP.air = 0.04;
    BassParams bassP;
    bassP.shape = Osc::Shape::Triangle;
    bassP.cutoff = 320.0;
    bassP.envAmount = 400.0;
    bassP.sub = 0.5;
    bassP.drive = 1.0;
    LeadParams fluteP;
    fluteP.breath = 0.14;
    fluteP.triangleMix = 0.35;
    fluteP.cutoff = 3200.0;
    fluteP.vibratoCents = 14.0;
    fluteP.attack = 0.05;
    BellParams bellP;
    bellP.ratio = 4.0;
    bellP.index = 1.1;
    bellP.decay = 1.2;

    // The lambdas copy their parameter structs, so a field changed after this point would not
    // reach the voice. Sixteen steps of 0.25 beats make one bar; kick and rim are limited to beat
    // 16 onwards, which keeps them out of the first four bars.
    s.tracks = {
        part(
            "pad", [padP](const NoteEvent& e) { return pad(e, padP); }, chordPad(song, 0, 55, 72, 0.45f), -29,
            0.0f, 0.4f),
        part(
            "guitar", [](const NoteEvent& e) { return pluck(e, 0.75, 0.35); },
            arpeggio(song, 0, "0 1 2 3 a 2 1 2  0 1 2 3 a 3 2 1", 0.25, 0.5, 55, 76, 0.62f), -25, -0.3f,
            0.25f, 0.1f),
        part(
            "bass", [bassP](const NoteEvent& e) { return bass(e, bassP); },
            bassLine(song, 0, "R . . . . . 5 . R . . . O . 5 .", 0.25, 0.6, 36), -23, 0.0f, 0.0f),
        part(
            "flute", [fluteP](const NoteEvent& e) { return lead(e, fluteP); }, flute, -20, 0.1f, 0.35f,
            0.15f),
        part(
            "bells", [bellP](const NoteEvent& e) { return bell(e, bellP); }, bells, -24, 0.2f, 0.35f, 0.2f),
        part(
            "kick", [](const NoteEvent& e) { return kick(e, 0.3); },
            within(grid("9.......5.......", 0, 0.25, s.bars), 16, beats), -25, 0.0f, 0.0f),
        part(
            "rim", [](const NoteEvent& e) { return rim(e); },
            within(grid("....7.......7..5", 0, 0.25, s.bars), 16, beats), -31, -0.2f, 0.25f),
        part(
            "fill", [](const NoteEvent& e) { return tom(e); }, sectionFills("........4.5.6.7.", s.bars, 50),
            -29, 0.1f, 0.3f),
        part(
            "shaker", [](const NoteEvent& e) { return shaker(e); }, grid("6363636363636363", 0, 0.25, s.bars),
            -36, 0.3f, 0.15f),
    };
    return s;
}

} // namespace assetgen::audio
