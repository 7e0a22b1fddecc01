/*
 * Turns the command line into a HostOptions and works out how many frames a run may last.
 * parseCommandLine goes through the arguments once and stops at the first bad one, leaving a
 * message in the result's error beside the options read so far, so the error has to be looked at
 * before the options are used. It also puts the numbered screenshots in frame order, which
 * runFrameLimit depends on when it takes the last of them as the latest.
 */
#include "platform/HostOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace platform {
namespace {

// The whole text has to be the number: "12x", " 5", "+5" and the empty string all fail, as does a
// value too large for T. After "12x" `out` already holds 12, so a caller must not use it when this
// returns false.
template <typename T> bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseWindowSize(const std::string& text, int& w, int& h) {
    // "1280x720" splits into "1280" and "720". Any second x ends up in the height and fails there,
    // as in "1280x720x2". The results go straight into w and h, which may have changed even when
    // the size is refused.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    return w >= 160 && h >= 120 && w <= 16384 && h <= 16384;
}

// Two or three lower-case letters ("fr", "ast"), or "auto".
bool isLanguageCode(const std::string& text) {
    // Four letters, so it would fail the length test below. Only the form of a code is checked
    // here: "xx" passes whether or not there are texts for it.
    if (text == "auto") return true;
    return text.size() >= 2 && text.size() <= 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

// Kept by hand beside the comparisons in parseCommandLine, so a new option has to be added in both
// places.
std::string usageText() {
    return "usage: korvo [options]\n"
           "  --help               show this text\n"
           "  --version            print the version and the commit it was built from\n"
           "  --window WxH         window size in pixels (default: as the last window was left,\n"
           "                       first 1136x640)\n"
           "  --fullscreen         start in borderless fullscreen (F11 or Alt+Enter toggles)\n"
           "  --language CODE      texts in this language from now on (de, en, es, fr, it, ru);\n"
           "                       auto goes back to the system's language\n"
           "  --res-dir DIR        folder holding the game's res/ tree\n"
           "  --data-dir DIR       folder for saves and settings\n"
           "  --headless           no window and no sound device (software drawing)\n"
           "  --frames N           stop after N frames\n"
           "  --screenshot FILE    write a PNG of the last frame; FILE@N writes it after N frames\n"
           "                       (may be given several times)\n"
           "  --seed N             seed of the game's random numbers\n"
           "  --scene NAME         start on a scene: logo, worlds, levels, skins or play\n"
           "  --world N            the world (1-4, 5 is the coming-soon place) of worlds or levels\n"
           "  --level WORLD-LEVEL  start playing a level, e.g. 1-3\n"
           "  --dev                developer items on the screens (unlock all levels)\n"
           "  --editor             with --dev: the block editor\n"
           "  --endless            with --dev: the endless test play of every block\n"
           "  --level-file FILE    play levels from this level dictionary (the editor's saves)\n"
           "  --practice           play levels in practice (a death goes back to a checkpoint)\n"
           "  --speed PERCENT      game speed for this run: 100, 85, 70 or 50\n"
           "  --replay TAPE        play back a recorded input tape\n"
           "  --record TAPE        record the input to a tape\n"
           "  --hash               after the result line, a fingerprint of the final state\n"
           "  --frame-work FILE    write what each frame cost: its step and its drawing in\n"
           "                       microseconds, and when it was shown (a headless run then\n"
           "                       draws every frame)\n"
           "  --verbose            debug lines in the log (standard error)\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    HostOptions& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` onto it, so the loop's own ++i then steps past it.
        // Whatever follows is taken, even another option: in "--seed --dev" the seed's value is
        // "--dev", which then fails as a number. `a` still refers to the option itself, so
        // messages name it correctly.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still sets an error
            // beside showHelp.
            o.showHelp = true;
        } else if (a == "--version") {
            o.showVersion = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--window") {
            if (!value(v)) break;
            if (!parseWindowSize(v, o.windowWidth, o.windowHeight)) {
                r.error = "--window wants WIDTHxHEIGHT in pixels, got '" + v + "'";
                break;
            }
            o.windowSizeGiven = true;
        } else if (a == "--language") {
            if (!value(v)) break;
            if (!isLanguageCode(v)) {
                r.error = "--language wants a language code such as fr, or auto, got '" + v + "'";
                break;
            }
            o.language = v;
        } else if (a == "--frames") {
            if (!value(v)) break;
            uint64_t n = 0;
            if (!parseNumber(v, n)) {
                r.error = "--frames wants a whole number, got '" + v + "'";
                break;
            }
            // Set only once the number has parsed. "--frames 0" counts as given, since later code
            // asks whether a value is present and not whether it is zero.
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) break;
            // The 32-bit unsigned type does the range check: 4294967296 and "-1" both fail to
            // parse.
            uint32_t n = 0;
            if (!parseNumber(v, n)) {
                r.error = "--seed wants a whole number below 2^32, got '" + v + "'";
                break;
            }
            o.seed = n;
        } else if (a == "--res-dir") {
            if (!value(o.resDir)) break;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (a == "--hash") {
            o.hash = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--editor" || a == "--endless") {
            // Dropping the two dashes gives the scene name, "editor" or "endless". --scene writes
            // the same field, so whichever comes last on the line wins.
            o.scene = a.substr(2);
        } else if (a == "--level-file") {
            if (!value(o.levelFile)) break;
        } else if (a == "--practice") {
            o.practice = true;
        } else if (a == "--speed") {
            if (!value(v)) break;
            int n = 0;
            if (!parseNumber(v, n) || (n != 100 && n != 85 && n != 70 && n != 50)) {
                r.error = "--speed wants 100, 85, 70 or 50, got '" + v + "'";
                break;
            }
            o.speed = n;
        } else if (a == "--screenshot") {
            if (!value(v)) break;
            // FILE@N: a picture after N frames; an '@' not followed by a number is part of the name.
            const auto at = v.rfind('@');
            uint64_t frame = 0;
            if (at != std::string::npos && at > 0 && parseNumber(v.substr(at + 1), frame)) {
                o.frameShots.push_back({frame, v.substr(0, at)});
            } else {
                o.screenshot = v;
            }
        } else if (a == "--world") {
            if (!value(v)) break;
            int n = 0;
            if (!parseNumber(v, n) || n < 1 || n > 5) {
                r.error = "--world wants a world number from 1 to 5, got '" + v + "'";
                break;
            }
            o.world = n;
        } else if (a == "--scene") {
            if (!value(o.scene)) break;
        } else if (a == "--level") {
            // Stored as typed; the WORLD-LEVEL form is not checked here.
            if (!value(o.level)) break;
        } else if (a == "--replay") {
            if (!value(o.replay)) break;
        } else if (a == "--record") {
            if (!value(o.record)) break;
        } else if (a == "--frame-work") {
            if (!value(o.frameWork)) break;
        } else {
            r.error = "unknown option '" + a + "'";
            break;
        }
    }
    // Options may name the shots in any order. After this the last one has the highest frame,
    // which the check below and runFrameLimit both need; shots of the same frame keep their
    // command-line order.
    std::stable_sort(
        o.frameShots.begin(), o.frameShots.end(),
        [](const HostOptions::FrameShot& a, const HostOptions::FrameShot& b) { return a.frame < b.frame; });
    // An earlier error is kept rather than overwritten. A shot on the last frame itself is fine:
    // with --frames 100, @100 passes and @150 is refused.
    if (r.error.empty() && o.frames && !o.frameShots.empty() && o.frameShots.back().frame > *o.frames) {
        r.error = "--screenshot " + o.frameShots.back().path + "@" +
                  std::to_string(o.frameShots.back().frame) + " is after the last frame (--frames " +
                  std::to_string(*o.frames) + ")";
    }
    return r;
}

// The first source that applies wins: --frames, then the end of the tape, then the headless
// default. A run with a window and neither of the first two gets no limit unless one is set here,
// so an empty result means it isn't bounded by frames.
std::optional<uint64_t> runFrameLimit(const HostOptions& o, std::optional<uint64_t> replayLastFrame) {
    std::optional<uint64_t> limit = o.frames;
    if (!limit && replayLastFrame) limit = *replayLastFrame + kReplayGraceFrames;
    const auto& shots = o.frameShots;
    if (!limit && o.headless) limit = shots.empty() ? kDefaultHeadlessFrames : shots.back().frame;
    // Stretches a limit that would end before the last shot: if the tape's limit came to 700, a
    // shot at 900 raises it to 900. A limit from --frames isn't moved when parsing succeeded, as
    // later shots were refused there.
    if (limit && !shots.empty()) limit = std::max(*limit, shots.back().frame);
    return limit;
}

} // namespace platform
