/*
 * Reads, writes and replays recorded input. parse() turns text into events in frame order and
 * load() feeds it a file; toText() and save() go the other way, and queueTapeEvent() hands one
 * event to the engine's queue. Key events keep the name as written and resolve it through
 * InputMapper's lookups, once to check it while parsing and again when played. Numbers are written
 * so that they read back as the same float, so a tape keeps its seed() across a save and a load.
 */
#include "platform/InputTape.h"

#include "engine/events/InputQueue.h"
#include "engine/storage/FileRead.h"
#include "platform/InputMapper.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// The whole word must be a decimal number that fits 64 bits: "120" passes, while "", "-1", "+5",
// "12a" and an overflowing number fail. `out` may already have been written when this returns
// false, as with "12a".
bool parseFrame(const std::string& text, uint64_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Through the C library rather than std::from_chars/to_chars for floats, which the web
// build's C++ library lacks; the game never changes the C locale, so '.' is the decimal point.
bool parseCoordinate(const std::string& text, float& out) {
    // As strict as from_chars: no leading space or '+', no hexadecimal, nothing left over.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
        text.find_first_of("xX") != std::string::npos)
        return false;
    char* end = nullptr;
    // strtof sets errno on overflow but does not clear it on success, so an old value would make a
    // good number look bad.
    errno = 0;
    out = std::strtof(text.c_str(), &end);
    // The end check rejects trailing text such as "12,5", which stops at the comma. The range
    // check also turns away the words strtof accepts for infinity and not-a-number, since a
    // comparison with NaN is false.
    return errno == 0 && end == text.c_str() + text.size() && out > -100000 && out < 100000;
}

// The shortest text that reads back as the same float; plain digits unless an exponent is
// shorter ("300", not "3e+02").
std::string formatCoordinate(float v) {
    auto exact = [v](const char* text) { return std::strtof(text, nullptr) == v; };
    char general[32], plain[48];
    // Nine significant digits are enough to restore any finite float, so the loop ends with an
    // exact text. 1136 takes four digits; 300 is already exact at one digit, as "3e+02".
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(general, sizeof general, "%.*g", digits, double(v));
        if (exact(general)) break;
    }
    if (!std::strchr(general, 'e')) return general;
    // Reached for texts with an exponent. For 300 the plain form "300" is exact with no decimals
    // and is no longer than "3e+02", so it wins; a tie also goes to the plain form.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(plain, sizeof plain, "%.*f", decimals, double(v));
        if (exact(plain)) return std::strlen(plain) <= std::strlen(general) ? plain : general;
    }
    // Values too small for nine decimals, such as 1e-20, keep the exponent form.
    return general;
}

// A word of a bad line as an error message may show it: a garbage file must not put control
// characters or broken UTF-8 on the player's terminal, nor a whole binary blob in one line.
std::string shown(const std::string& word) {
    // This counts bytes of the word, not of the output. An escaped byte takes four characters, so
    // the result can reach 160 before the quotes and dots. The backslash is escaped as well, so an
    // escape cannot be confused with text from the file.
    constexpr std::size_t kLongest = 40;
    std::string out;
    for (std::size_t i = 0; i < word.size() && i < kLongest; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (word.size() > kLongest) out += "...";
    return "'" + out + "'";
}

// Far above any tape a person records (a frame and a word a line).
constexpr std::size_t kTapeLimit = 64u << 20;

struct KeyName {
    const char* name;
    SDL_Keycode key;
};
// Names are compared exactly, case included. A new name must not contain '+', '#' or a space,
// because the chord and line splitting would cut it apart, and its key needs a mapping in
// keyCodeFor() or the name stays unknown. The modifiers stand for the left-hand keys.
constexpr KeyName kKeyNames[] = {
    {"Escape", SDLK_ESCAPE},
    {"Backspace", SDLK_BACKSPACE},
    {"Return", SDLK_RETURN},
    {"Enter", SDLK_RETURN},
    {"Space", SDLK_SPACE},
    {"Tab", SDLK_TAB},
    {"Left", SDLK_LEFT},
    {"Right", SDLK_RIGHT},
    {"Up", SDLK_UP},
    {"Down", SDLK_DOWN},
    {"Ctrl", SDLK_LCTRL},
    {"Shift", SDLK_LSHIFT},
    {"Alt", SDLK_LALT},
    {"PageUp", SDLK_PAGEUP},
    {"PageDown", SDLK_PAGEDOWN},
    {"Home", SDLK_HOME},
    {"End", SDLK_END},
    {"Delete", SDLK_DELETE},
};

struct PadName {
    const char* name;
    SDL_GameControllerButton button;
};
// These go through keyCodeForButton(), so "PadA" gives the same engine key as "W".
constexpr PadName kPadNames[] = {
    {"PadA", SDL_CONTROLLER_BUTTON_A},
    {"PadB", SDL_CONTROLLER_BUTTON_B},
    {"PadBack", SDL_CONTROLLER_BUTTON_BACK},
    {"PadStart", SDL_CONTROLLER_BUTTON_START},
    {"PadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"PadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {"PadUp", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"PadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
};

} // namespace

// The tables are searched first, then a single letter or digit is taken by its distance from the
// first one. Letters ignore case here, so "z" and "Z" are the same key without Shift.
std::optional<engine::KeyCode> tapeKeyCode(const std::string& name) {
    for (const KeyName& k : kKeyNames)
        if (name == k.name) return InputMapper::keyCodeFor(k.key);
    for (const PadName& p : kPadNames)
        if (name == p.name) return InputMapper::keyCodeForButton(p.button);
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') return InputMapper::keyCodeFor(SDLK_a + (c - 'A'));
        if (c >= 'a' && c <= 'z') return InputMapper::keyCodeFor(SDLK_a + (c - 'a'));
        if (c >= '0' && c <= '9') return InputMapper::keyCodeFor(SDLK_0 + (c - '0'));
    }
    return std::nullopt;
}

// Splits the name at each '+' and looks up every part. An empty part is an unknown key, so "Ctrl+"
// and "+Z" give nothing.
std::optional<std::vector<engine::KeyCode>> tapeKeyChord(const std::string& name) {
    std::vector<engine::KeyCode> keys;
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = name.find('+', start);
        // The last part has no '+' after it, and npos as the length takes the rest. "Ctrl+Shift+Z"
        // is cut at 4 and 10 into "Ctrl", "Shift" and "Z".
        const auto code = tapeKeyCode(name.substr(start, plus == std::string::npos ? plus : plus - start));
        if (!code) return std::nullopt;
        keys.push_back(*code);
        if (plus == std::string::npos) return keys;
        start = plus + 1;
    }
}

// Each line is first checked by itself, then against the events before it. The first bad line ends
// the parse and no partial tape is returned; `error` may be null and is left alone on success.
std::optional<InputTape> InputTape::parse(const std::string& text, std::string* error) {
    InputTape tape;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Whether the tape's single touch is down after the lines read so far. A tape may end with it
    // still held.
    bool held = false;
    auto fail = [&](const std::string& why) -> std::optional<InputTape> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // The comment is cut before the line is split, so '#' works after an event too. Splitting
        // on whitespace also drops the '\r' of Windows line endings.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty()) continue; // blank or comment
        TapeEvent e;
        if (!parseFrame(w[0], e.frame)) return fail(shown(w[0]) + " is not a frame number");
        const std::string what = w.size() > 1 ? w[1] : "";
        // How many words the event accounts for; anything beyond that is reported once the kind
        // has been handled.
        std::size_t used = 2;
        if (what == "down" || what == "up" || what == "move") {
            e.kind = what == "move" ? TapeEvent::Kind::Move : TapeEvent::Kind::Touch;
            e.down = what == "down";
            if (w.size() == 3) {
                return fail("unexpected " + shown(w[2]) +
                            " (a position is two numbers, x and y in design units)");
            }
            if (w.size() >= 4) {
                if (!parseCoordinate(w[2], e.x) || !parseCoordinate(w[3], e.y)) {
                    return fail("a position is two numbers, x and y in design units");
                }
                e.hasPoint = true;
                used = 4;
            } else if (e.kind == TapeEvent::Kind::Move) {
                return fail("'move' needs a position");
            }
        } else if (what == "key") {
            if (w.size() < 3) return fail("'key' needs a key name");
            // The chord is resolved just to reject unknown names early. The event stores the text,
            // which toText() and seed() use.
            if (!tapeKeyChord(w[2])) return fail("unknown key " + shown(w[2]));
            e.kind = TapeEvent::Kind::Key;
            e.key = w[2];
            used = 3;
        } else if (what == "wheel") {
            if (w.size() < 3 || !parseCoordinate(w[2], e.notches) || e.notches == 0)
                return fail("'wheel' needs a number of notches, positive to scroll up");
            e.kind = TapeEvent::Kind::Wheel;
            used = 3;
        } else {
            return fail("expected 'down', 'up', 'move', 'key' or 'wheel' after the frame number, got " +
                        shown(what));
        }
        if (w.size() > used) return fail("unexpected " + shown(w[used]));
        // Equal frames are allowed and keep the order of their lines. lastFrame() depends on this
        // order, as it reads the last event.
        if (!tape.events.empty() && e.frame < tape.events.back().frame)
            return fail("frames must not go back");
        if (e.kind == TapeEvent::Kind::Touch) {
            // One comparison catches both mistakes: a down while held (true, true) and an up while
            // not held (false, false).
            if (e.down == held) return fail(e.down ? "'down' while already down" : "'up' without a 'down'");
            held = e.down;
        } else if (e.kind == TapeEvent::Kind::Move && !held) {
            return fail("'move' without a 'down'");
        }
        tape.events.push_back(std::move(e));
    }
    return tape;
}

std::optional<InputTape> InputTape::load(const std::string& path, std::string* error) {
    const engine::fileread::Result file = engine::fileread::readAll(path, kTapeLimit);
    if (!file.ok) {
        if (error) *error = "cannot read " + path + ": " + file.error;
        return std::nullopt;
    }
    std::string why;
    auto tape = parse(std::string(file.bytes.begin(), file.bytes.end()), &why);
    if (!tape && error) *error = path + ": " + why;
    return tape;
}

// Writes what parse() accepts. Every header line gets its own '#', so a header of several lines is
// still skipped on reading. A touch without a point is written without numbers and so comes back
// without one.
std::string InputTape::toText(const std::string& header) const {
    std::ostringstream out;
    if (!header.empty()) {
        std::istringstream lines(header);
        std::string l;
        while (std::getline(lines, l))
            out << "# " << l << '\n';
    }
    for (const TapeEvent& e : events) {
        out << e.frame;
        switch (e.kind) {
        case TapeEvent::Kind::Touch:
            out << (e.down ? " down" : " up");
            break;
        case TapeEvent::Kind::Move:
            out << " move";
            break;
        case TapeEvent::Kind::Key:
            out << " key " << e.key;
            break;
        case TapeEvent::Kind::Wheel:
            out << " wheel " << formatCoordinate(e.notches);
            break;
        }
        if (e.hasPoint) out << ' ' << formatCoordinate(e.x) << ' ' << formatCoordinate(e.y);
        out << '\n';
    }
    return out.str();
}

// Binary mode keeps '\n' as it is on every platform, and an existing file is replaced.
bool InputTape::save(const std::string& path, const std::string& header) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << toText(header);
    // Flushing before the test brings out write errors, such as a full disk, that would otherwise
    // stay hidden in the buffer.
    return bool(f.flush());
}

uint32_t InputTape::seed() const {
    uint32_t h = 2166136261u; // FNV-1a
    auto mix = [&h](uint64_t v) {
        // Bytes are taken from the value, lowest first, rather than from memory, so the hash does
        // not depend on the machine's byte order.
        for (int i = 0; i < 8; ++i) {
            h ^= uint32_t(v & 0xff);
            h *= 16777619u;
            v >>= 8;
        }
    };
    // Hashes the float's exact bits, so the smallest change of a position gives a different input
    // to the hash.
    auto bits = [](float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return uint64_t(u);
    };
    for (const TapeEvent& e : events) {
        // A plain tap mixes in as it always has, so the shipped tapes keep their seeds.
        if (e.kind == TapeEvent::Kind::Touch && !e.hasPoint) {
            // A down at frame 120 mixes in 241, an up at frame 124 mixes in 248.
            mix(e.frame * 2 + (e.down ? 1 : 0));
            continue;
        }
        // The numeric value of Kind is part of the hash, so reordering the enum would change the
        // seeds of existing tapes. A down with a position at frame 120 gives 960 + 2 + 0 + 1 =
        // 963.
        mix(e.frame * 8 + 2 + uint64_t(e.kind) * 2 + (e.down ? 1 : 0));
        if (e.hasPoint) mix(bits(e.x) << 32 | bits(e.y));
        for (char c : e.key)
            mix(uint8_t(c));
        if (e.kind == TapeEvent::Kind::Wheel) mix(bits(e.notches));
    }
    return h;
}

// Queues the event at once and ignores its frame number; the caller must pick the step.
void queueTapeEvent(const TapeEvent& e, engine::InputQueue& queue, const engine::Vec2& tapPoint) {
    const engine::Vec2 at = e.hasPoint ? engine::Vec2(e.x, e.y) : tapPoint;
    switch (e.kind) {
    case TapeEvent::Kind::Touch:
        if (e.down) {
            queue.touchBegan(kTapeTouchId, at);
        } else {
            queue.touchEnded(kTapeTouchId, at);
        }
        break;
    case TapeEvent::Kind::Move:
        queue.touchMoved(kTapeTouchId, at);
        break;
    case TapeEvent::Kind::Key:
        // The name is looked up again here. An event built in code with an unknown name queues
        // nothing.
        if (auto chord = tapeKeyChord(e.key)) {
            // The whole chord goes down and comes up within this one call, so a tape cannot hold a
            // key across frames.
            for (engine::KeyCode k : *chord)
                queue.keyPressed(k);
            for (auto k = chord->rbegin(); k != chord->rend(); ++k)
                queue.keyReleased(*k);
        }
        break;
    case TapeEvent::Kind::Wheel:
        queue.scrolled(e.notches);
        break;
    }
}

} // namespace platform
