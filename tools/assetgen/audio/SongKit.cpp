/*
 * Turns short text notations into timed notes and chords for the song functions. Melody text
 * becomes notes directly, while chord text first becomes a list of Chord values whose lengths move
 * the beat cursor of the pad, comp, arpeggio and bass builders. Those builders ask for a voicing
 * or bass note per chord and lay a step pattern over it. No changing state is shared, so calls may
 * come in any order. Names that cannot be read are reported on stderr and replaced by a fallback,
 * so a typo does not stop the run.
 */
#include "SongKit.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace assetgen::audio::kit {

namespace {

// A bar mark is dropped only as a token of its own, so it needs a space on both sides.
std::vector<std::string> tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string t;
    while (in >> t)
        if (t != "|") out.push_back(t);
    return out;
}

std::string compact(const std::string& pattern) {
    std::string s;
    for (char c : pattern)
        if (c != ' ' && c != '|') s += c;
    return s;
}

// On success pos ends just past the letter and its accidentals, where callers go on to read the
// octave or the chord quality. On failure the result is -1 and pos has not moved.
int pitchClass(const std::string& s, std::size_t& pos) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (pos >= s.size() || s[pos] < 'A' || s[pos] > 'G') return -1;
    int pc = base[s[pos] - 'A'];
    ++pos;
    while (pos < s.size() && (s[pos] == '#' || s[pos] == 'b')) {
        pc += s[pos] == '#' ? 1 : -1;
        ++pos;
    }
    // Accidentals can leave the range at either end: Cb gives -1 and must become 11, B# gives 12
    // and must become 0. The 12 is added first because % keeps the sign of a negative number.
    return (pc + 12) % 12;
}

// Chord qualities as intervals above the root.
const std::map<std::string, std::vector<int>>& qualities() {
    // Intervals of 12 and more are ninths and higher extensions; voicing folds them into one
    // octave, so 14 counts as pitch class 2.
    static const std::map<std::string, std::vector<int>> q = {
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},
        {"m9", {0, 3, 7, 10, 14}},
        {"maj9", {0, 4, 7, 11, 14}},
        {"9", {0, 4, 7, 10, 14}},
        {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},
        {"7sus4", {0, 5, 7, 10}},
        {"add9", {0, 4, 7, 14}},
        {"madd9", {0, 3, 7, 14}},
        {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},
        {"dim", {0, 3, 6}},
        {"m7b5", {0, 3, 6, 10}},
        {"13", {0, 4, 10, 14, 21}},
        {"6/9", {0, 4, 7, 9, 14}},
        {"m11", {0, 3, 7, 10, 17}},
        {"maj7#11", {0, 4, 7, 11, 18}},
        {"7b9", {0, 4, 7, 10, 13}},
        {"5", {0, 7}},
    };
    return q;
}

} // namespace

int noteNumber(const std::string& name) {
    std::size_t pos = 0;
    int pc = pitchClass(name, pos);
    if (pc < 0 || pos >= name.size()) {
        std::fprintf(stderr, "korvo-assetgen: bad note '%s'\n", name.c_str());
        return 60;
    }
    // F#3 has pitch class 6 and octave 3, which gives 12 * 4 + 6 = 54.
    int octave = std::atoi(name.c_str() + pos);
    // Octave belongs to the letter: Cb4 is B3 and B#3 is C4.
    int shift = 0;
    // Wrapping to 0..11 loses the octave crossing, so it is put back here: Cb4 would come out as
    // 71 and is lowered to 59.
    if (name[0] == 'C' && pc == 11) shift = -12;
    if (name[0] == 'B' && pc == 0) shift = 12;
    return 12 * (octave + 1) + pc + shift;
}

std::vector<Note> line(const std::string& text, double startBeat, float vel, int transpose) {
    std::vector<Note> out;
    // The length carries over from token to token until a new one is given, starting at one beat.
    double beat = startBeat, len = 1.0;
    for (const std::string& tok : tokens(text)) {
        std::string head = tok;
        auto colon = tok.find(':');
        if (colon != std::string::npos) {
            head = tok.substr(0, colon);
            len = std::atof(tok.c_str() + colon + 1);
        }
        // Velocity starts afresh for each token, so an accent does not spill over to the next
        // note.
        float v = vel;
        // Marks are peeled off from the end and may be stacked; they stand before the colon, as in
        // "C4!:2".
        while (!head.empty() && (head.back() == '!' || head.back() == '?')) {
            v = head.back() == '!' ? std::min(1.0f, v + 0.15f) : v * 0.6f;
            head.pop_back();
        }
        // A rest adds no note but still moves the cursor below. Notes joined by '+' share one
        // start beat, and sounding for 95% of the length leaves a small gap before the next token.
        if (head != "r") {
            std::stringstream parts(head);
            std::string p;
            while (std::getline(parts, p, '+'))
                out.push_back({beat, len * 0.95, double(noteNumber(p) + transpose), v});
        }
        beat += len;
    }
    return out;
}

std::vector<Chord> progression(const std::string& text) {
    std::vector<Chord> out;
    double len = 4.0;
    for (const std::string& tok : tokens(text)) {
        std::string sym = tok;
        auto colon = tok.rfind(':');
        if (colon != std::string::npos) {
            sym = tok.substr(0, colon);
            len = std::atof(tok.c_str() + colon + 1);
        }
        Chord c;
        c.beats = len;
        std::size_t pos = 0;
        c.root = pitchClass(sym, pos);
        if (c.root < 0) {
            std::fprintf(stderr, "korvo-assetgen: bad chord '%s'\n", sym.c_str());
            // A bad root falls back to C. Since pos is still 0, the whole symbol then goes through
            // the quality lookup too and may be reported a second time.
            c.root = 0;
        }
        c.bass = c.root;
        std::string rest = sym.substr(pos);
        auto slash = rest.rfind('/');
        // Only a note letter after the slash makes a slash chord. "C/E" gets bass 4 and an empty
        // quality, while "C6/9" keeps "6/9" whole for the lookup.
        if (slash != std::string::npos && slash + 1 < rest.size() && rest[slash + 1] >= 'A' &&
            rest[slash + 1] <= 'G') {
            std::size_t bp = slash + 1;
            c.bass = pitchClass(rest, bp);
            rest = rest.substr(0, slash);
        }
        auto q = qualities().find(rest);
        if (q == qualities().end()) {
            std::fprintf(stderr, "korvo-assetgen: unknown chord quality '%s'\n", rest.c_str());
            // An unknown quality plays as a major triad, so tones is never left empty for the
            // builders that index into a voicing.
            c.tones = {0, 4, 7};
        } else {
            c.tones = q->second;
        }
        out.push_back(c);
    }
    return out;
}

double lengthOf(const std::vector<Chord>& prog) {
    double b = 0.0;
    for (const Chord& c : prog)
        b += c.beats;
    return b;
}

std::vector<int> voicing(const Chord& c, int low, int high, double centre) {
    // Every rotation of the close-position chord, at every octave that fits; keep the
    // one whose average lies nearest the centre.
    std::vector<int> pcs;
    for (int t : c.tones)
        pcs.push_back((c.root + t) % 12);
    std::vector<int> best;
    double bestDist = 1e9;
    for (std::size_t rot = 0; rot < pcs.size(); ++rot) {
        for (int oct = 0; oct < 10; ++oct) {
            std::vector<int> v;
            int prev = -1;
            for (std::size_t k = 0; k < pcs.size(); ++k) {
                int pc = pcs[(rot + k) % pcs.size()];
                int p = oct * 12 + pc;
                // Raising each tone above the one before keeps the voicing strictly ascending: C
                // major from its second tone at octave 5 gives 64, 67, and then 60 lifted to 72.
                while (p <= prev)
                    p += 12;
                v.push_back(p);
                prev = p;
            }
            if (v.front() < low || v.back() > high) continue;
            double mean = 0.0;
            for (int p : v)
                mean += p;
            mean /= double(v.size());
            double d = std::fabs(mean - centre);
            // The strict comparison keeps the first candidate on a tie, so the result is
            // repeatable.
            if (d < bestDist) {
                bestDist = d;
                best = v;
            }
        }
    }
    // Each tone takes its lowest pitch at or above low, within low..low + 11, and high is not
    // applied. With low 53, pitch class 0 gives -5, then 7, hence 60.
    if (best.empty()) // range too narrow for the whole chord: stack upwards from low
        for (int pc : pcs)
            best.push_back(low + ((pc - low) % 12 + 12) % 12);
    // The fallback adds pitches in chord order, but arpeggio counts its indices from the lowest
    // note up.
    std::sort(best.begin(), best.end());
    return best;
}

// The result lies in low..low + 11. With low 36 and bass E (4), -32 % 12 is -8, adding 12 gives 4,
// and the note is 40.
int bassNote(const Chord& c, int low) {
    return low + ((c.bass - low) % 12 + 12) % 12;
}

std::vector<Note> grid(const std::string& pattern, double startBeat, double step, int times, double pitch) {
    std::string p = compact(pattern);
    std::vector<Note> out;
    // The cursor runs on across repeats and moves for silent characters too, so sixteen characters
    // at step 0.25 fill four beats per repeat.
    double beat = startBeat;
    for (int t = 0; t < times; ++t)
        for (char ch : p) {
            if (ch >= '1' && ch <= '9') out.push_back({beat, step, pitch, float(ch - '0') / 9.0f});
            beat += step;
        }
    return out;
}

std::vector<Note> sectionFills(const std::string& pattern, int bars, double pitch) {
    std::vector<Note> out;
    // Bars count from 0, so 7 is the eighth bar. For 32 bars the fills start at beats 28, 60, 92
    // and 124; a trailing section shorter than eight bars gets none.
    for (int bar = 7; bar < bars; bar += 8)
        append(out, grid(pattern, bar * 4.0, 0.25, 1, pitch));
    return out;
}

std::vector<Note> chordPad(const std::vector<Chord>& prog, double startBeat, int low, int high, float vel) {
    std::vector<Note> out;
    double beat = startBeat, centre = (low + high) * 0.5;
    for (const Chord& c : prog) {
        auto v = voicing(c, low, high, centre);
        double mean = 0.0;
        for (int p : v) {
            out.push_back({beat, c.beats, double(p), vel});
            mean += p;
        }
        // For F major in 53..70 the centre starts at 61.5, the voicing 57, 60, 65 wins with mean
        // 60.67, and the next chord is sought around 61.08.
        centre = 0.5 * centre + 0.5 * (mean / double(v.size())); // drift gently with the harmony
        beat += c.beats;
    }
    return out;
}

std::vector<Note> chordComp(const std::vector<Chord>& prog, double startBeat, const std::string& rhythm,
                            double step, double hold, int low, int high) {
    std::string p = compact(rhythm);
    std::vector<Note> out;
    double beat = startBeat, centre = (low + high) * 0.5;
    for (const Chord& c : prog) {
        auto v = voicing(c, low, high, centre);
        // Rounding keeps a step from being lost when the division lands just under a whole number.
        int steps = int(std::lround(c.beats / step));
        for (int k = 0; k < steps; ++k) {
            // The pattern restarts with each chord and wraps if the chord is longer; a two-beat
            // chord at step 0.5 uses only the first four characters. The pattern needs at least
            // one step character, since its size is the divisor.
            char ch = p[std::size_t(k) % p.size()];
            if (ch < '1' || ch > '9') continue;
            for (int pitch : v)
                out.push_back({beat + k * step, hold, double(pitch), float(ch - '0') / 9.0f});
        }
        beat += c.beats;
    }
    return out;
}

std::vector<Note> arpeggio(const std::vector<Chord>& prog, double startBeat, const std::string& pattern,
                           double step, double hold, int low, int high, float vel) {
    std::string p = compact(pattern);
    std::vector<Note> out;
    double beat = startBeat, centre = (low + high) * 0.5;
    for (const Chord& c : prog) {
        auto v = voicing(c, low, high, centre);
        int steps = int(std::lround(c.beats / step));
        for (int k = 0; k < steps; ++k) {
            char ch = p[std::size_t(k) % p.size()];
            int idx = -1, up = 0;
            // Digits and the letters a to e pick a tone; other characters leave the step silent.
            if (ch >= '0' && ch <= '9')
                idx = ch - '0';
            else if (ch >= 'a' && ch <= 'e') {
                idx = ch - 'a';
                up = 12;
            }
            if (idx < 0) continue;
            // An index past the top of the voicing wraps round and climbs an octave: in a triad,
            // '4' is the second tone plus 12. Pitches may therefore rise above high.
            int pitch = v[std::size_t(idx) % v.size()] + up + 12 * (idx / int(v.size()));
            float accent = (k % 4 == 0) ? 1.0f : 0.82f;
            out.push_back({beat + k * step, hold, double(pitch), vel * accent});
        }
        beat += c.beats;
    }
    return out;
}

std::vector<Note> bassLine(const std::vector<Chord>& prog, double startBeat, const std::string& pattern,
                           double step, double hold, int low) {
    std::string p = compact(pattern);
    std::vector<Note> out;
    double beat = startBeat;
    for (std::size_t ci = 0; ci < prog.size(); ++ci) {
        const Chord& c = prog[ci];
        // The last chord looks round to the first, so its approach note leads back into the start
        // of the loop.
        const Chord& next = prog[(ci + 1) % prog.size()];
        // This follows the slash bass where there is one, so 'R' under C/E plays E.
        int root = bassNote(c, low);
        int steps = int(std::lround(c.beats / step));
        for (int k = 0; k < steps; ++k) {
            char ch = p[std::size_t(k) % p.size()];
            bool soft = ch >= 'a' && ch <= 'z';
            // Subtracting 32 turns an ASCII lower-case letter into its capital, so soft and loud
            // steps share the tests below.
            char u = soft ? char(ch - 32) : ch;
            int pitch;
            if (u == 'R')
                pitch = root;
            else if (u == 'O')
                pitch = root + 12;
            else if (u == '5')
                pitch = root + 7;
            else if (u == 'A')
                pitch = bassNote(next, low) - 1;
            else
                continue;
            out.push_back({beat + k * step, hold, double(pitch), soft ? 0.55f : 0.85f});
        }
        beat += c.beats;
    }
    return out;
}

// dst and src must be different vectors, because insert may not take its range from the vector it
// is changing.
void append(std::vector<Note>& dst, const std::vector<Note>& src) {
    dst.insert(dst.end(), src.begin(), src.end());
}

Track part(std::string name, Instrument instrument, std::vector<Note> notes, double levelDb, float pan,
           float reverb, float echo) {
    Track t;
    t.name = std::move(name);
    t.instrument = std::move(instrument);
    t.notes = std::move(notes);
    t.levelDb = levelDb;
    t.pan = pan;
    t.reverb = reverb;
    t.echo = echo;
    return t;
}

std::vector<Chord> join(std::initializer_list<std::vector<Chord>> parts) {
    std::vector<Chord> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Only the start beat decides, so a kept note may ring past toBeat. The half-open range lets
// neighbouring windows meet without doubling a note.
std::vector<Note> within(const std::vector<Note>& notes, double fromBeat, double toBeat) {
    std::vector<Note> out;
    for (const Note& n : notes)
        if (n.beat >= fromBeat && n.beat < toBeat) out.push_back(n);
    return out;
}

} // namespace assetgen::audio::kit
