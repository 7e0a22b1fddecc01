// World 3, a cold night of ice: glassy bell arpeggios ringing into a long reverb, a wide
// breathy pad, a deep sub bass and a slow, sparse beat. F sharp minor.
#include "SongKit.h"
#include "Songs.h"

namespace assetgen::audio {

// Assembles the song from a chord timeline that drives pad, bells and sub bass, a melody placed
// over it by beat offset, and one-bar drum patterns repeated for the whole length. The form is two
// full sections and a short closing one in which the melody stays silent and the accompaniment
// carries on.
Song iceSong() {
    using namespace kit;
    Song s;
    s.name = "ice";
    s.bpm = 76.0;
    // Twenty bars are 80 beats, and 80 * 60 / 76 gives the length. The count is tied to the
    // sections joined below, 32 + 32 + 16 beats, so change both together.
    s.bars = 20; // 63.2 s
    s.swing = 0.5;
    s.seed = 0x1CE;
    s.reverb = {0.92, 0.25, 0.04, 300.0, 9000.0, 1.0};
    s.echoBeats = 0.75;
    s.echoFeedback = 0.42;
    s.bassDb = 5.0;
    s.trebleDb = 5.0;
    s.loudnessDb = -23.5;

    const auto A = progression("F#m9:4 Dmaj7:4 Bm9:4 C#7sus4:4 F#m9:4 Amaj7:4 Dmaj7#11:4 C#7sus4:4");
    const auto B = progression("Bm9:4 C#m7:4 Dmaj7:4 E6:4 Bm9:4 C#m7:4 Dmaj7:4 C#7sus4:4");
    // The closing section repeats the first four chords of A, ending on the same C#7sus4 that
    // closes A and B.
    const auto T = progression("F#m9:4 Dmaj7:4 Bm9:4 C#7sus4:4");
    const auto song = join({A, B, T});

    const std::string melA = "C#6:2 A5:1 G#5:1 | F#5:3 r:1 | E5:1 F#5:1 A5:1 C#6:1 | B5:3 r:1 |"
                             " C#6:1.5 E6:0.5 C#6:1 B5:1 | A5:2 E5:2 | F#5:1 G#5:1 A5:1 C#6:1 | G#5:4";
    const std::string melB = "D6:2 C#6:1 A5:1 | B5:2 G#5:2 | A5:1 F#5:1 C#6:2 | B5:3 r:1 |"
                             " F#5:1 A5:1 D6:1 C#6:1 | E6:2 B5:2 | A5:1.5 C#6:0.5 F#6:2 | F#6:1 E6:1 C#6:2";
    // Both strings add up to 32 beats, so melA covers beats 0 to 32 and melB 32 to 64, leaving the
    // last 16 beats without a lead.
    std::vector<Note> melody = line(melA, 0, 0.62f);
    append(melody, line(melB, 32, 0.66f));

    BellParams bellP;
    bellP.ratio = 3.5;
    bellP.index = 1.3;
    bellP.decay = 2.2;
    bellP.shimmer = 0.5;
    PadParams padP;
    padP.voices = 6;
    padP.detuneCents = 18.0;
    padP.cutoff = 1100.0;
    padP.attack = 1.4;
    padP.release = 2.2;
    padP.air = 0.08;
    padP.vibrato = 4.0;
    // The sub uses the same bass() voice as the other songs, here with a sine and a low cutoff.
    BassParams subP;
    subP.shape = Osc::Shape::Sine;
    subP.cutoff = 260.0;
    subP.envAmount = 150.0;
    subP.sub = 0.6;
    subP.drive = 1.0;
    LeadParams leadP;
    leadP.triangleMix = 0.3;
    leadP.cutoff = 2400.0;
    leadP.vibratoCents = 10.0;
    leadP.attack = 0.08;
    leadP.release = 0.6;

    // Bells and sub use eight steps of 0.5 beats and the drums sixteen of 0.25, so each pattern
    // spans one four-beat bar. Counting beats from zero, the kick falls on 0 and 2.5 and the snare
    // on 2.
    s.tracks = {
        part(
            "pad", [padP](const NoteEvent& e) { return pad(e, padP); }, chordPad(song, 0, 54, 73, 0.5f), -25,
            0.0f, 0.45f),
        part(
            "bells", [bellP](const NoteEvent& e) { return bell(e, bellP); },
            arpeggio(song, 0, "0 2 1 3 a 3 2 1", 0.5, 0.5, 66, 86, 0.55f), -27, 0.4f, 0.4f, 0.3f),
        part(
            "sub", [subP](const NoteEvent& e) { return bass(e, subP); },
            bassLine(song, 0, "R . . . . . r . ", 0.5, 1.8, 38), -19, 0.0f, 0.0f),
        part(
            "lead", [leadP](const NoteEvent& e) { return lead(e, leadP); }, melody, -22, -0.15f, 0.5f, 0.3f),
        part(
            "kick", [](const NoteEvent& e) { return kick(e, 0.25); },
            grid("9.........5.....", 0, 0.25, s.bars), -27, 0.0f, 0.05f),
        part(
            "snare", [](const NoteEvent& e) { return snare(e, 0.6); },
            grid("........6.......", 0, 0.25, s.bars), -31, 0.0f, 0.5f),
        part(
            "hat", [](const NoteEvent& e) { return hat(e, true); }, grid("..4...3...4...3.", 0, 0.25, s.bars),
            -33, -0.3f, 0.3f),
    };
    return s;
}

} // namespace assetgen::audio
