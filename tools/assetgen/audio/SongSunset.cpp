// World 2, a warm sunset: swung electric piano, a round bass and brushed drums, the
// tune sung by a soft mellow lead. E flat major, slow and easy.
#include "SongKit.h"
#include "Songs.h"

namespace assetgen::audio {

// Follows an A B A form: harmony parts come from the joined progression, drums from s.bars, and
// the lead is placed by hand at section starts.
Song sunsetSong() {
    using namespace kit;
    Song s;
    s.name = "sunset";
    s.bpm = 88.0;
    s.bars = 24; // 65.5 s
    s.swing = 0.62;
    s.swingUnit = 0.5;
    s.seed = 0x5E7;
    s.reverb = {0.6, 0.55, 0.02, 220.0, 6000.0, 0.9};
    s.echoBeats = 1.5;
    s.echoFeedback = 0.25;
    s.bassDb = 3.0;
    s.trebleDb = 5.0;
    s.loudnessDb = -23.0;

    const auto A = progression("Ebmaj7:4 Cm7:4 Abmaj7:4 Bb7sus4:4 Gm7:4 Cm7:4 Fm7:4 Bb7:4");
    // Bb/Ab keeps a plain Bb triad in the chord parts while the bass takes Ab. With a low limit of
    // 31 that is note 32, and the approach to the following Gm7 is 30, just below the limit.
    const auto B = progression("Abmaj7:4 Bb/Ab:4 Gm7:4 Cm9:4 Fm9:4 Bb7sus4:4 Ebmaj9:4 Bb7sus4:4");
    // Three sections of 32 beats make 96, matching the 24 bars above; changing the form means
    // changing s.bars and the melody offsets as well.
    const auto song = join({A, B, A});
    const double beats = s.beats();

    const std::string melA =
        "G5:1.5 Bb5:0.5 D6:1 Bb5:1 | G5:1 Eb5:1 C5:2 | Eb5:1 G5:1 C6:1.5 Bb5:0.5 | Ab5:2 F5:2 |"
        " D5:1 F5:1 Bb5:1 G5:1 | G5:1.5 F5:0.5 Eb5:2 | Ab5:1 G5:1 F5:1 Eb5:1 | D5:3 r:1";
    const std::string melB =
        "C6:1 Bb5:1 G5:1 Eb5:1 | F5:1.5 D5:0.5 Bb4:2 | D5:1 F5:1 Bb5:1.5 G5:0.5 | G5:2 D5:1 Eb5:1 |"
        " Ab5:1 G5:1 F5:1 C5:1 | Eb5:2 F5:1 Ab5:1 | G5:3 F5:0.5 G5:0.5 | F5:3 r:1";
    // The first section has no lead. The B tune starts with the B chords at beat 32 and the A tune
    // with the returning A chords at 64.
    std::vector<Note> melody = line(melB, 32, 0.7f);
    append(melody, line(melA, 64, 0.72f));

    BassParams bassP;
    bassP.shape = Osc::Shape::Triangle;
    bassP.cutoff = 380.0;
    bassP.envAmount = 500.0;
    bassP.sub = 0.8;
    bassP.drive = 1.1;
    LeadParams leadP;
    leadP.triangleMix = 0.85;
    leadP.cutoff = 2600.0;
    leadP.vibratoCents = 20.0;
    leadP.vibratoRate = 4.8;
    leadP.attack = 0.04;
    leadP.release = 0.3;
    leadP.sawMix = 0.1;
    PadParams padP;
    padP.voices = 3;
    padP.detuneCents = 8.0;
    padP.cutoff = 900.0;
    padP.attack = 0.9;
    padP.release = 1.5;

    // Guitar and rim are cut to start at beat 32, together with the lead. The guitar's '3' is the
    // fourth tone of a seventh chord, but on the Bb triad it wraps to the lowest tone an octave
    // up. The electric piano strikes at beats 0, 1.5 and 2.5 of each chord and holds 1.2 beats, so
    // its second chord overlaps the third by 0.2.
    s.tracks = {
        part(
            "guitar", [](const NoteEvent& e) { return pluck(e, 0.5, 0.5); },
            within(arpeggio(song, 0, "0 . 2 . 1 . 3 .", 0.5, 0.6, 62, 79, 0.5f), 32, beats), -30, 0.35f, 0.3f,
            0.15f),
        part(
            "epiano", [](const NoteEvent& e) { return epiano(e); },
            chordComp(song, 0, "7 . . 5 . 6 . .", 0.5, 1.2, 55, 72), -24, -0.2f, 0.3f),
        part(
            "pad", [padP](const NoteEvent& e) { return pad(e, padP); }, chordPad(song, 0, 60, 76, 0.4f), -31,
            0.2f, 0.4f),
        part(
            "bass", [bassP](const NoteEvent& e) { return bass(e, bassP); },
            bassLine(song, 0, "R . . 5 O . 5 A", 0.5, 0.45, 31), -22, 0.0f, 0.0f),
        part(
            "lead", [leadP](const NoteEvent& e) { return lead(e, leadP); }, melody, -20, 0.1f, 0.35f, 0.2f),
        part(
            "kick", [](const NoteEvent& e) { return kick(e, 0.35); },
            grid("9.....5.........", 0, 0.25, s.bars), -25, 0.0f, 0.0f),
        part(
            "snare", [](const NoteEvent& e) { return snare(e, 0.4); },
            grid("....6.......6...", 0, 0.25, s.bars), -30, 0.0f, 0.3f),
        part(
            "hat", [](const NoteEvent& e) { return hat(e, false); },
            grid("6.4.6.4.6.4.6.44", 0, 0.25, s.bars), -31, 0.3f, 0.1f),
        part(
            "rim", [](const NoteEvent& e) { return rim(e); },
            within(grid("..........5.....", 0, 0.25, s.bars), 32, beats), -34, -0.3f, 0.2f),
    };
    return s;
}

} // namespace assetgen::audio
