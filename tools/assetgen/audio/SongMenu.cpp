// The menu theme: friendly and bouncy, the tune players hum after closing the game.
// Marimba and plucked guitar over a round bass and light drums; the whistled lead comes
// in for the middle half so that the loop breathes.
#include "SongKit.h"
#include "Songs.h"

namespace assetgen::audio {

// Builds the song from two eight-chord sections. The harmony parts read the joined progression and
// the drums repeat by s.bars, so the two lengths have to agree.
Song menuSong() {
    using namespace kit;
    Song s;
    s.name = "menu";
    s.bpm = 112.0;
    s.bars = 32; // 68.6 s
    s.swing = 0.54;
    s.swingUnit = 0.25;
    s.seed = 0x3E1;
    s.reverb = {0.55, 0.45, 0.02, 280.0, 7000.0, 1.0};
    s.echoBeats = 0.75;
    s.echoFeedback = 0.28;
    s.bassDb = 5.0;
    s.trebleDb = 3.0;
    s.loudnessDb = -23.0;

    const auto A = progression("F:4 C/E:4 Dm7:4 Bbmaj7:4 F/A:4 Gm7:4 C7sus4:4 C7:4");
    const auto B = progression("Bbmaj7:4 C:4 Am7:4 Dm7:4 Gm7:4 C:4 F:4 C7sus4:4");
    // Each section is 8 chords of 4 beats, 32 beats in all; four of them make 128 beats, which
    // matches the 32 bars set above.
    const auto song = join({A, A, B, B});
    const double beats = s.beats();

    // Each melody string must also add up to 32 beats, or it slides against the chords of its
    // section.
    const std::string melA =
        "C5:1 F5:0.5 G5:0.5 A5:1 G5:0.5 F5:0.5 | E5:1.5 C5:0.5 G5:2 | F5:1 E5:0.5 D5:0.5 C5:1 D5:1 |"
        " D5:3 r:1 | C5:1 F5:0.5 G5:0.5 A5:1 C6:1 | Bb5:1.5 A5:0.5 G5:1 F5:1 | G5:2 F5:0.5 G5:0.5 A5:1 |"
        " G5:3 r:1";
    const std::string melB =
        "D6:1 C6:1 A5:1 F5:1 | G5:1.5 E5:0.5 C5:2 | E5:1 G5:1 C6:1 A5:1 | A5:2 F5:1 D5:1 |"
        " D5:1 F5:1 Bb5:1 A5:1 | G5:1.5 A5:0.5 Bb5:1 C6:1 | A5:3 G5:0.5 F5:0.5 | G5:2 r:2";

    // The instrument lambdas below capture these settings by value, because they are returned
    // inside the song and outlive this function's locals.
    PadParams padP;
    padP.voices = 4;
    padP.detuneCents = 12.0;
    padP.cutoff = 1500.0;
    padP.attack = 0.4;
    padP.release = 1.0;
    BassParams bassP;
    bassP.cutoff = 420.0;
    bassP.envAmount = 700.0;
    bassP.sub = 0.7;
    LeadParams leadP;
    leadP.breath = 0.05;
    leadP.sawMix = 0.2;
    leadP.cutoff = 3200.0;
    // The lead enters with the second A at beat 32 and goes on with the first B at 64. It ends at
    // 96, leaving the opening A and the closing B without it.
    std::vector<Note> melody = line(melA, 32, 0.75f);
    append(melody, line(melB, 64, 0.78f));

    // The eight-step patterns at 0.5 beats span exactly one four-beat chord. In the bass, the
    // opening F sounds at 41 and the final 'A' step plays 39, a semitone under the E of C/E at 40.
    // Kick and clap are written from beat 0 and then cut, so they enter at beat 16 with their bar
    // position intact. The crash pattern is a single step of 32 beats repeated s.bars / 8 = 4
    // times, which puts it at beats 0, 32, 64 and 96.
    s.tracks = {
        part(
            "pad", [padP](const NoteEvent& e) { return pad(e, padP); }, chordPad(song, 0, 53, 70, 0.5f), -28,
            0.0f, 0.35f),
        part(
            "keys", [](const NoteEvent& e) { return pluck(e, 0.6, 0.55); },
            chordComp(song, 0, ". 7 . 6 . 7 . 6", 0.5, 0.3, 60, 76), -29, -0.35f, 0.2f),
        part(
            "marimba", [](const NoteEvent& e) { return marimba(e, 0.7); },
            arpeggio(song, 0, "0 2 1 a 2 1 b 2", 0.5, 0.4, 65, 81, 0.7f), -25, 0.35f, 0.2f, 0.15f),
        part(
            "bass", [bassP](const NoteEvent& e) { return bass(e, bassP); },
            bassLine(song, 0, "R . r R 5 . O A", 0.5, 0.42, 36), -22, 0.0f, 0.0f),
        part(
            "lead", [leadP](const NoteEvent& e) { return lead(e, leadP); }, melody, -20, 0.05f, 0.3f, 0.18f),
        part(
            "kick", [](const NoteEvent& e) { return kick(e, 0.6); },
            within(grid("9.......9..5....", 0, 0.25, s.bars), 16, beats), -22, 0.0f, 0.0f),
        part(
            "clap", [](const NoteEvent& e) { return clap(e); },
            within(grid("....8.......8...", 0, 0.25, s.bars), 16, beats), -29, 0.0f, 0.3f),
        part(
            "hat", [](const NoteEvent& e) { return hat(e, false); },
            grid("..6...5...6...5.", 0, 0.25, s.bars), -35, 0.25f, 0.1f),
        part(
            "shaker", [](const NoteEvent& e) { return shaker(e); }, grid("5252525252525252", 0, 0.25, s.bars),
            -37, -0.25f, 0.1f),
        // Each eight-bar section ends on a short snare run and opens with a soft crash.
        part(
            "fill", [](const NoteEvent& e) { return snare(e, 0.8); },
            sectionFills("........5.6.7899", s.bars), -28, 0.0f, 0.25f),
        part(
            "crash", [](const NoteEvent& e) { return cymbal(e); }, grid("9", 0, 32.0, s.bars / 8), -33, 0.2f,
            0.3f),
    };
    return s;
}

} // namespace assetgen::audio
