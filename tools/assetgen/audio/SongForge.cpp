// World 4, a glowing ember forge: a driving saw bass, anvils ringing on the off-beats,
// heavy kick and snare with tom fills, power-chord pads and a heroic lead. D minor,
// the fastest of the five.
#include "SongKit.h"
#include "Songs.h"

namespace assetgen::audio {

// Assembles the song from one chord timeline, a written-out melody, computed tom runs and
// step-pattern drums, then binds each set of notes to a voice with its own level and position in
// the mix. Bass and pads take their notes from the timeline, while the lead and toms sit at fixed
// beat offsets, so moving a section means moving those too.
Song forgeSong() {
    using namespace kit;
    Song s;
    s.name = "forge";
    s.bpm = 124.0;
    s.bars = 32; // 61.9 s
    s.swing = 0.5;
    s.seed = 0xF07;
    s.reverb = {0.5, 0.5, 0.015, 300.0, 6500.0, 0.9};
    s.echoBeats = 0.75;
    s.echoFeedback = 0.25;
    s.bassDb = 1.5;
    s.trebleDb = 4.0;
    s.loudnessDb = -22.5;

    const auto A = progression("Dm:4 Bb:4 C:4 Am:4 Dm:4 Bb:4 Gm:4 A:4");
    const auto B = progression("Bb:4 C:4 Am:4 Dm:4 Gm:4 Bb:4 A7sus4:4 A:4");
    // Two A sections and two B sections of 32 beats each cover the 128 beats of the 32 bars, with
    // B starting at beat 64.
    const auto song = join({A, A, B, B});
    const double beats = s.beats();

    const std::string melA =
        "D5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 E5:1 | F5:1.5 D5:0.5 Bb4:2 |"
        " C5:0.5 E5:0.5 G5:1 A5:0.5 G5:0.5 E5:1 | A5:3 r:1 | D6:1 C6:0.5 A5:0.5 F5:1 A5:1 |"
        " Bb5:1.5 A5:0.5 F5:2 | G5:1 Bb5:1 D6:1 C6:1 | C#6:3 r:1";
    const std::string melB =
        "D6:2 C6:1 Bb5:1 | C6:2 G5:2 | A5:1 C6:1 E6:1 C6:1 | D6:3 r:1 |"
        " Bb5:1 A5:0.5 G5:0.5 D5:1 G5:1 | F5:1 Bb5:1 D6:2 | E6:1 D6:1 A5:2 | C#6:2 E6:1 C#6:1";
    // The lead waits out the first A, enters with melA at beat 32, then plays melB over both B
    // sections, slightly louder the second time.
    std::vector<Note> melody = line(melA, 32, 0.78f);
    append(melody, line(melB, 64, 0.8f));
    append(melody, line(melB, 96, 0.82f));

    // A tom run into every eighth bar's downbeat.
    std::vector<Note> toms;
    // Bars count from zero, so this visits bars 7, 15, 23 and 31, the last bar of each eight-bar
    // section.
    for (int bar = 7; bar < s.bars; bar += 8) {
        // The run starts halfway through the bar: for bar 7 that is beat 30, and eight hits of
        // 0.25 beats end at beat 32, just as the next section begins. The last run ends at beat
        // 128, the end of the song.
        const double at = bar * 4.0 + 2.0;
        // Frequencies in hertz, turned into MIDI note numbers below with 440 Hz as note 69; 110
        // Hz, for example, gives 12 * log2(0.25) + 69 = 45. Each pitch is struck twice, the first
        // hit stronger than the second.
        const double pitches[8] = {196, 196, 165, 165, 131, 131, 110, 110};
        for (int k = 0; k < 8; ++k)
            toms.push_back(
                {at + k * 0.25, 0.25, 12.0 * std::log2(pitches[k] / 440.0) + 69.0, k % 2 ? 0.7f : 0.9f});
    }

    BassParams bassP;
    bassP.cutoff = 650.0;
    bassP.envAmount = 1700.0;
    bassP.envDecay = 0.09;
    bassP.resonance = 1.2;
    bassP.sub = 0.6;
    bassP.drive = 1.8;
    PadParams padP;
    padP.voices = 4;
    padP.detuneCents = 10.0;
    padP.cutoff = 950.0;
    padP.attack = 0.15;
    padP.release = 0.5;
    LeadParams leadP;
    leadP.triangleMix = 1.0;
    leadP.cutoff = 3000.0;
    leadP.vibratoCents = 16.0;
    leadP.vibratoRate = 5.8;
    leadP.attack = 0.015;
    leadP.sawMix = 0.3;
    leadP.cutoff = 3500.0;

    // Voice parameters are copied into the lambdas here, so set them above this list. The snare is
    // limited to beat 8 onwards, leaving two bars without it. The crash pattern is a single step
    // of 32 beats repeated bars / 8 = 4 times, so it falls on beats 0, 32, 64 and 96; a bar count
    // that is not a multiple of eight would be rounded down.
    s.tracks = {
        part(
            "bass", [bassP](const NoteEvent& e) { return bass(e, bassP); },
            bassLine(song, 0, "R R O R R 5 O R", 0.5, 0.38, 26), -20, 0.0f, 0.0f),
        part(
            "power", [padP](const NoteEvent& e) { return pad(e, padP); }, chordPad(song, 0, 50, 67, 0.6f),
            -27, 0.0f, 0.3f),
        part(
            "lead", [leadP](const NoteEvent& e) { return lead(e, leadP); }, melody, -19, 0.05f, 0.3f, 0.15f),
        part(
            "anvil", [](const NoteEvent& e) { return anvil(e); },
            grid("..7...5...7...6.", 0, 0.25, s.bars, 81), -30, 0.35f, 0.3f, 0.1f),
        part(
            "kick", [](const NoteEvent& e) { return kick(e, 0.8); },
            grid("9...8...9...8..6", 0, 0.25, s.bars), -20, 0.0f, 0.0f),
        part(
            "snare", [](const NoteEvent& e) { return snare(e, 0.7); },
            within(grid("....9.......9...", 0, 0.25, s.bars), 8, beats), -25, 0.0f, 0.25f),
        part(
            "hat", [](const NoteEvent& e) { return hat(e, false); },
            grid("7575757575757575", 0, 0.25, s.bars), -35, -0.3f, 0.05f),
        part(
            "toms", [](const NoteEvent& e) { return tom(e); }, toms, -24, 0.15f, 0.2f),
        part(
            "crash", [](const NoteEvent& e) { return cymbal(e); }, grid("9", 0, 32.0, s.bars / 8), -30, -0.2f,
            0.3f),
    };
    return s;
}

} // namespace assetgen::audio
