// korvo-tool levels: measures every level of the level dictionary with its tapes and writes
// docs/levels.md (one row per level and a drawn map of its full height), or checks the figures
// every shipped level must reach.
//
// Figures of one level:
//   height      the highest point of any record, above the floor line (y 0);
//   par         frames of its three-diamond tape to the finish;
//   window      for each tap of that tape, how many press frames (earlier or later, the other
//               taps where they are) still end the level the same way; the narrowest counts;
//   difficulty  the sum over the taps of 10 / window (a tap with a 10-frame window adds 1, one
//               that has to hit a single frame adds 10; windows of 12 frames and more count as
//               12), plus 2 for every element that kills, 1 for every other element with a
//               behaviour, and 10 for rising water;
//   survival    the hero, with nobody tapping, must still be alive 2 s after the start;
//   blind jumps taps whose landing (the next time the hero stands) is off the screen at the
//               moment of the tap, on the least tall screen the game shows (2:1).
// A shifted tap ends "the same way" when the run still ends with the tape's result; a run that
// has the hero back where the tape had it (place, speed, diamonds) by the tape's next tap on the
// ground is taken to do so without playing it to the end.
#include "Commands.h"

#include "HeadlessGame.h"
#include "app/DeveloperStart.h"
#include "app/TapePlayer.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/base/Value.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/storage/Plist.h"
#include "game/BlockFormat.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "play/NewPlayInterfaceLayer.h"
#include "play/NewPlayLevelLayer.h"

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace korvotool {
namespace {

namespace fs = std::filesystem;

constexpr int kFps = 60;
constexpr int kWindowCap = 24; // windows are searched this far on each side of a tap
constexpr int kSurviveFrames = 2 * kFps;
// Past this a wider window no longer makes a tap easier for a player: difficulty counts it as
// this wide, and a check needs to widen windows no further.
constexpr int kScoreWindow = 12;
// Half the height of the view on the flattest window shape the game keeps (2:1), in units.
constexpr float kLeastHalfView = float(blockformat::kBlockWidth) / 2 / 2;
constexpr float kHeroSize = 30;
constexpr double kMapScale = 0.25;

struct Record {
    std::string kind;
    int x1, y1, x2, y2;
};

struct LevelInfo {
    std::string name;         // "W01 L03"
    int world = 0, level = 0; // 0-based
    std::string introduces;
    std::vector<Record> records;
    int height = 0;
};

struct Tap {
    uint64_t frame;
    int window; // frames, capped at 2 * kWindowCap + 1
    float x, y; // hero position when it was pressed
};

// A tap whose landing the player cannot see when it is pressed.
struct BlindJump {
    uint64_t frame;
    float landingY, viewBottom, viewTop;
};

struct Figures {
    std::string result;     // the three-diamond tape's result line
    std::string safeResult; // the safe tape's, or empty
    uint64_t par = 0;
    bool survives = false;
    std::vector<Tap> taps;
    std::vector<BlindJump> blind;
    std::vector<std::pair<float, float>> path; // hero positions along the tape, every 4 frames
};

// --- the level file ---------------------------------------------------------------------

std::vector<LevelInfo> readLevels(const std::string& file, std::string& error) {
    std::vector<LevelInfo> out;
    engine::plist::ParseResult parsed = engine::plist::parseFile(file);
    if (!parsed.ok || parsed.root.getType() != engine::Value::Type::MAP) {
        error = file + ": " + (parsed.ok ? "not a dictionary" : parsed.error);
        return out;
    }
    const engine::Value* blocks = parsed.root.asValueMap().find("blocks");
    if (!blocks || blocks->getType() != engine::Value::Type::VECTOR) {
        error = file + ": no \"blocks\" array";
        return out;
    }
    for (const engine::Value& b : blocks->asValueVector()) {
        if (b.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& block = b.asValueMap();
        const engine::Value* name = block.find("name");
        auto choice = name ? parseLevelArgument(name->asString()) : std::nullopt;
        if (!choice || name->asString().size() != 7) continue; // editor blocks
        LevelInfo info;
        info.name = name->asString();
        info.world = choice->worldIndex;
        info.level = choice->levelIndex;
        if (const engine::Value* intro = block.find("introduces")) info.introduces = intro->asString();
        if (const engine::Value* els = block.find("elements");
            els && els->getType() == engine::Value::Type::VECTOR) {
            for (const engine::Value& e : els->asValueVector()) {
                if (e.getType() != engine::Value::Type::MAP) continue;
                const engine::ValueMap& m = e.asValueMap();
                const engine::Value *k = m.find("name"), *x1 = m.find("x1"), *y1 = m.find("y1"),
                                    *x2 = m.find("x2"), *y2 = m.find("y2");
                if (!k || !x1 || !y1 || !x2 || !y2) continue;
                Record r{k->asString(), x1->asInt(), y1->asInt(), x2->asInt(), y2->asInt()};
                if (r.kind != "water") info.height = std::max({info.height, r.y1, r.y2});
                info.records.push_back(r);
            }
        }
        out.push_back(info);
    }
    std::sort(out.begin(), out.end(), [](const LevelInfo& a, const LevelInfo& b) { return a.name < b.name; });
    return out;
}

std::string tapeFileName(const LevelInfo& lv) {
    return lv.name.substr(0, 3) + lv.name.substr(4) + ".tape"; // "W01 L03" -> "W01L03.tape"
}

// --- playing ------------------------------------------------------------------------------

struct HeroState {
    float x = 0, y = 0, vy = 0, speed = 0;
    int diamonds = 0;
    bool alive = false;
    bool onGround = false;
};

HeroState heroState() {
    HeroState s;
    GameManager* gm = GameManager::shared();
    HeroNode* hero = gm->getHeroNode();
    if (!hero) return s;
    s.x = hero->getPositionX();
    s.y = hero->getPositionY();
    s.speed = hero->getHeroSpeed();
    if (engine::PhysicsBody* body = hero->getPhysicsBody()) s.vy = body->getVelocity().y;
    s.alive = !hero->getIsDead();
    s.onGround = hero->getGroundCount() > 0;
    if (NewPlayInterfaceLayer* ui = gm->getNewPlayInterfaceLayer()) s.diamonds = ui->getDiamondsCount();
    return s;
}

// The middle of what the camera shows, in level units; the same on every window shape.
float viewCentreY() {
    NewPlayLevelLayer* layer = GameManager::shared()->getNewPlayLevelLayer();
    if (!layer || layer->getScale() <= 0) return 0;
    const float winHeight = engine::Director::getInstance()->getWinSize().height;
    return (winHeight / 2 - layer->getPositionY()) / layer->getScale();
}

bool sameState(const HeroState& a, const HeroState& b) {
    return a.alive && b.alive && a.diamonds == b.diamonds && a.speed == b.speed &&
           std::fabs(a.x - b.x) < 0.5f && std::fabs(a.y - b.y) < 0.5f && std::fabs(a.vy - b.vy) < 1.0f;
}

class Player {
  public:
    // A writable folder of its own: saves of the levels it finishes never land in the folder
    // the tool was started from, nor does anything found there change what it measures.
    Player(const PlayOptions& options, const LevelInfo& lv) : _game(options), _lv(lv) { _game.beginRun(1); }

    // Plays `tape` from a fresh start of the level; `stop` may end the run early.
    TapeRunResult play(const platform::InputTape& tape, uint64_t maxFrames,
                       const std::function<bool(uint64_t)>& stop = {}) {
        engine::Director::getInstance()->reset();
        engine::seedRandom(1);
        _game.startLevel(_lv.world, _lv.level);
        return playTape(tape, maxFrames, stop);
    }

  private:
    HeadlessGame _game;
    const LevelInfo& _lv;
};

std::vector<std::size_t> pressIndices(const platform::InputTape& tape) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < tape.events.size(); ++i)
        if (tape.events[i].down) out.push_back(i);
    return out;
}

// The tape with the tap that starts at event `press` (and its release) moved by `shift` frames.
platform::InputTape shifted(const platform::InputTape& tape, std::size_t press, int shift) {
    platform::InputTape t = tape;
    for (std::size_t i = press; i < t.events.size() && (i == press || !t.events[i].down); ++i)
        t.events[i].frame = uint64_t(int64_t(t.events[i].frame) + shift);
    return t;
}

int minWindow(const LevelInfo& lv);

// How wide a check widens a window: enough to tell it is wide enough and to score it.
int checkWindow(const LevelInfo& lv) {
    return std::max(minWindow(lv), kScoreWindow);
}

// `enough`: stop widening a tap's window once it is this wide (0: search it all), which is all
// a check needs and saves most of the replays.
Figures measure(const PlayOptions& options, const LevelInfo& lv, const fs::path& tapes, bool windows,
                int enough) {
    Figures fig;
    Player player(options, lv);
    std::string error;
    auto tape = platform::InputTape::load((tapes / tapeFileName(lv)).string(), &error);
    if (!tape) {
        fig.result = "no tape: " + error;
        return fig;
    }
    if (auto safe = platform::InputTape::load((tapes / "safe" / tapeFileName(lv)).string())) {
        fig.safeResult = player.play(*safe, safe->lastFrame() + 60 * kFps).outcome;
    }

    const uint64_t limit = tape->lastFrame() + 60 * kFps;
    const std::vector<std::size_t> presses = pressIndices(*tape);
    std::map<uint64_t, HeroState> atPress; // the hero at each press frame of the tape
    for (std::size_t p : presses)
        atPress[tape->events[p].frame] = {};
    // The view when the last tap was pressed, held until the hero next stands somewhere.
    std::optional<BlindJump> pending;
    bool wasOnGround = true;
    TapeRunResult ref = player.play(*tape, limit, [&](uint64_t f) {
        const HeroState s = heroState();
        if (atPress.count(f)) {
            atPress[f] = s;
            const float centre = viewCentreY();
            pending = BlindJump{f, 0, centre - kLeastHalfView, centre + kLeastHalfView};
        } else if (pending && s.alive && s.onGround && !wasOnGround) {
            if (s.y < pending->viewBottom || s.y + kHeroSize > pending->viewTop) {
                pending->landingY = s.y;
                fig.blind.push_back(*pending);
            }
            pending.reset();
        }
        wasOnGround = s.onGround;
        if (f % 4 == 0 && s.alive) fig.path.emplace_back(s.x, s.y);
        return false;
    });
    fig.result = ref.outcome;
    fig.par = ref.frames;

    TapeRunResult idle = player.play(platform::InputTape{}, kSurviveFrames);
    fig.survives = idle.outcome.rfind("result: dead", 0) != 0 && heroState().alive;

    for (std::size_t k = 0; k < presses.size(); ++k) {
        const uint64_t frame = tape->events[presses[k]].frame;
        Tap tap{frame, 1, atPress[frame].x, atPress[frame].y};
        if (!windows) {
            fig.taps.push_back(tap);
            continue;
        }
        // Room to move: after the previous tap's release, before the next tap's press.
        const int64_t prevUp = presses[k] == 0 ? -1 : int64_t(tape->events[presses[k] - 1].frame);
        const bool last = k + 1 == presses.size();
        const uint64_t next = last ? 0 : tape->events[presses[k + 1]].frame;
        // A tap in the air right after this one (an arrow) is part of the same move: the hero is
        // compared at the first later press that finds it standing.
        uint64_t compareAt = next;
        bool toEnd = last;
        for (std::size_t j = k + 1; j <= presses.size(); ++j) {
            if (j == presses.size()) {
                toEnd = true;
                break;
            }
            compareAt = tape->events[presses[j]].frame;
            if (atPress[compareAt].onGround) break;
        }
        const int64_t held =
            int64_t(presses[k] + 1 < tape->events.size() && !tape->events[presses[k] + 1].down
                        ? tape->events[presses[k] + 1].frame - frame
                        : 0);
        auto same = [&](int shift) {
            if (int64_t(frame) + shift <= prevUp) return false;
            if (!last && int64_t(frame) + shift + held >= int64_t(next)) return false;
            platform::InputTape t = shifted(*tape, presses[k], shift);
            if (toEnd) return player.play(t, limit).outcome.rfind(ref.outcome.substr(0, 26), 0) == 0;
            bool converged = false;
            player.play(t, compareAt + 1, [&](uint64_t f) {
                if (f == compareAt) {
                    converged = sameState(heroState(), atPress[compareAt]);
                    return true;
                }
                return false;
            });
            // Belts and gum move the hero by how long it stood on them, so a shifted tap can leave
            // it a little elsewhere and still on its way: then only the whole run can tell.
            return converged || player.play(t, limit).outcome.rfind(ref.outcome.substr(0, 26), 0) == 0;
        };
        int lo = 0, hi = 0;
        bool earlier = true, later = true;
        while ((earlier || later) && (enough == 0 || hi - lo + 1 < enough)) {
            if (earlier) earlier = lo > -kWindowCap && same(lo - 1) && --lo;
            if (later && (enough == 0 || hi - lo + 1 < enough))
                later = hi < kWindowCap && same(hi + 1) && ++hi;
        }
        tap.window = hi - lo + 1;
        fig.taps.push_back(tap);
    }
    return fig;
}

// --- parallel measuring -------------------------------------------------------------------

std::string serialise(const Figures& f) {
    std::ostringstream o;
    o << f.par << ' ' << f.survives << ' ' << f.taps.size() << ' ' << f.blind.size() << ' ' << f.path.size()
      << '\n'
      << f.result << '\n'
      << f.safeResult << '\n';
    for (const Tap& t : f.taps)
        o << t.frame << ' ' << t.window << ' ' << t.x << ' ' << t.y << '\n';
    for (const BlindJump& b : f.blind)
        o << b.frame << ' ' << b.landingY << ' ' << b.viewBottom << ' ' << b.viewTop << '\n';
    for (auto [x, y] : f.path)
        o << x << ' ' << y << '\n';
    return o.str();
}

Figures deserialise(const std::string& text) {
    Figures f;
    std::istringstream in(text);
    std::size_t taps = 0, blind = 0, path = 0;
    in >> f.par >> f.survives >> taps >> blind >> path;
    in.ignore();
    std::getline(in, f.result);
    std::getline(in, f.safeResult);
    for (std::size_t i = 0; i < taps; ++i) {
        Tap t{};
        in >> t.frame >> t.window >> t.x >> t.y;
        f.taps.push_back(t);
    }
    for (std::size_t i = 0; i < blind; ++i) {
        BlindJump b{};
        in >> b.frame >> b.landingY >> b.viewBottom >> b.viewTop;
        f.blind.push_back(b);
    }
    for (std::size_t i = 0; i < path; ++i) {
        float x = 0, y = 0;
        in >> x >> y;
        f.path.emplace_back(x, y);
    }
    return f;
}

// Each level is measured in a child process of its own, `jobs` at a time: the game is a set of
// single-instance objects, and a level takes seconds.
std::vector<Figures> measureAll(const PlayOptions& options, const std::vector<LevelInfo>& levels,
                                const fs::path& tapes, bool windows, bool checkOnly, int jobs) {
    std::vector<Figures> out(levels.size());
    std::vector<fs::path> files(levels.size());
    const fs::path dir = fs::temp_directory_path() / ("korvo-levels-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::size_t next = 0;
    int running = 0;
    std::fflush(stdout);
    while (next < levels.size() || running > 0) {
        if (next < levels.size() && running < jobs) {
            files[next] = dir / (std::to_string(next) + ".txt");
            pid_t pid = fork();
            if (pid == 0) {
                const int enough = checkOnly ? checkWindow(levels[next]) : 0;
                std::ofstream(files[next])
                    << serialise(measure(options, levels[next], tapes, windows, enough));
                std::fflush(nullptr);
                _exit(0);
            }
            if (pid < 0) {
                out[next] =
                    measure(options, levels[next], tapes, windows, checkOnly ? checkWindow(levels[next]) : 0);
                files[next].clear();
            } else {
                ++running;
            }
            ++next;
            continue;
        }
        int status = 0;
        if (wait(&status) > 0) --running;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (files[i].empty()) continue;
        std::ifstream in(files[i]);
        std::stringstream text;
        text << in.rdbuf();
        out[i] = deserialise(text.str());
    }
    fs::remove_all(dir);
    return out;
}

// --- figures and rules --------------------------------------------------------------------

int narrowest(const Figures& f) {
    int n = 2 * kWindowCap + 1;
    for (const Tap& t : f.taps)
        n = std::min(n, t.window);
    return f.taps.empty() ? 0 : n;
}

// Precision plus exposure: every tap adds 10 / its window (at most 12 frames counted), every
// element that kills adds 2,
// every other element the hero has to deal with (pads, arrows, portals, belts, ice, gum,
// buttons) adds 1, and rising water adds 10.
double difficulty(const LevelInfo& lv, const Figures& f) {
    static const std::set<std::string> kLethal = {"triangle", "spikeSurprise", "firePlatform", "lightning",
                                                  "rocket"};
    static const std::set<std::string> kTricky = {"jump",           "arrow", "teleport", "escalatorLeft",
                                                  "escalatorRight", "ice",   "gum",      "activeButton"};
    double d = 0;
    for (const Tap& t : f.taps)
        d += 10.0 / std::clamp(t.window, 1, kScoreWindow);
    for (const Record& r : lv.records) {
        if (kLethal.count(r.kind)) d += 2;
        if (kTricky.count(r.kind)) d += 1;
        if (r.kind == "water") d += 10;
    }
    return d;
}

int minWindow(const LevelInfo& lv) {
    // World 1 teaches: its first five levels keep every tap wide, the next five a little less.
    if (lv.world == 0) return lv.level < 5 ? 8 : 5;
    return 3;
}

int diamondsOf(const std::string& result) {
    int d = -1;
    std::sscanf(result.c_str(), "result: finish diamonds: %d", &d);
    return d;
}

std::string oneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

template <typename T> T median(std::vector<T> v) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<std::string> problems(const std::vector<LevelInfo>& levels, const std::vector<Figures>& figs,
                                  bool windows, bool wholeGame) {
    std::vector<std::string> out;
    auto add = [&](const std::string& who, const std::string& what) { out.push_back(who + ": " + what); };
    std::vector<int> heights;
    std::vector<double> pars;
    std::map<int, std::vector<double>> scores;
    std::map<int, std::vector<int>> worldHeights;
    std::map<std::pair<int, int>, double> scoreOf;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelInfo& lv = levels[i];
        const Figures& f = figs[i];
        const double secs = double(f.par) / kFps;
        const bool tenth = lv.level == 9;
        heights.push_back(lv.height);
        pars.push_back(secs);
        worldHeights[lv.world].push_back(lv.height);
        scores[lv.world].push_back(difficulty(lv, f));
        scoreOf[{lv.world, lv.level}] = difficulty(lv, f);
        if (diamondsOf(f.result) != 3) add(lv.name, "three-diamond tape ends '" + f.result + "'");
        if (!f.safeResult.empty()) {
            const int d = diamondsOf(f.safeResult);
            if (d < 0 || d >= 3) add(lv.name, "safe tape ends '" + f.safeResult + "', want fewer diamonds");
        }
        const int wantHeight = tenth ? 5000 : 1500;
        const double wantSecs = tenth ? 60 : 15;
        if (lv.height < wantHeight)
            add(lv.name,
                "climbs " + std::to_string(lv.height) + " units, want " + std::to_string(wantHeight));
        if (secs < wantSecs)
            add(lv.name, "tape lasts " + oneDecimal(secs) + " s, want " + oneDecimal(wantSecs));
        if (!f.survives) add(lv.name, "the hero dies within 2 s without a tap");
        for (const BlindJump& b : f.blind) {
            char buf[160];
            std::snprintf(buf, sizeof buf,
                          "tap at frame %llu lands at y %.0f, off the screen (%.0f..%.0f) when tapped",
                          (unsigned long long)b.frame, b.landingY, b.viewBottom, b.viewTop);
            add(lv.name, buf);
        }
        if (windows) {
            for (const Tap& t : f.taps) {
                if (t.window < minWindow(lv)) {
                    char buf[160];
                    std::snprintf(buf, sizeof buf,
                                  "tap at frame %llu (x %.0f, y %.0f) has a %d-frame window, want %d",
                                  (unsigned long long)t.frame, t.x, t.y, t.window, minWindow(lv));
                    add(lv.name, buf);
                }
            }
        }
    }
    if (!wholeGame) return out;
    if (median(heights) < 3000)
        add("all levels", "median height " + std::to_string(median(heights)) + ", want 3000");
    if (median(pars) < 30) add("all levels", "median tape " + oneDecimal(median(pars)) + " s, want 30");
    if (worldHeights.count(3) && median(worldHeights[3]) < 4000)
        add("world 4", "median height " + std::to_string(median(worldHeights[3])) + ", want 4000");
    if (windows) {
        for (auto& [w, s] : scores) {
            if (scores.count(w - 1) && !(median(s) > median(scores[w - 1])))
                add("world " + std::to_string(w + 1), "median difficulty not above the previous world's");
            if (scoreOf.count({w, 0}) && scoreOf.count({w - 1, 9}) && scoreOf[{w, 0}] > scoreOf[{w - 1, 9}])
                add("world " + std::to_string(w + 1), "level 1 is harder than the previous world's level 10");
        }
    }
    return out;
}

// One line per world: the medians the rising curve is judged by.
std::string worldSummary(const std::vector<LevelInfo>& levels, const std::vector<Figures>& figs) {
    std::map<int, std::vector<int>> heights;
    std::map<int, std::vector<double>> pars, scores;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        heights[levels[i].world].push_back(levels[i].height);
        pars[levels[i].world].push_back(double(figs[i].par) / kFps);
        scores[levels[i].world].push_back(difficulty(levels[i], figs[i]));
    }
    std::ostringstream o;
    for (auto& [w, h] : heights) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "World %d: median height %d units, median par %.1f s, median difficulty %.1f\n", w + 1,
                      median(h), median(pars[w]), median(scores[w]));
        o << line;
    }
    return o.str();
}

// --- the map ------------------------------------------------------------------------------

void colour(cairo_t* cr, unsigned rgb, double a = 1) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0,
                          a);
}

// A plan of the whole level: blocks and hazards in flat colours, the three-diamond tape's path
// as a dotted line, the narrowest tap as a ring.
bool drawMap(const LevelInfo& lv, const Figures& f, const fs::path& file) {
    static const unsigned kSky[] = {0x1d3557, 0x2b2d42, 0x3d1f1f, 0x14281d};
    const double s = kMapScale;
    const int top = lv.height + 200, bottom = -60;
    const int w = int(960 * s), h = int((top - bottom) * s);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    auto X = [&](double x) { return x * s; };
    auto Y = [&](double y) { return (top - y) * s; };
    auto box = [&](double x1, double y1, double x2, double y2) {
        cairo_rectangle(cr, X(std::min(x1, x2)), Y(std::max(y1, y2)), std::max(1.0, std::fabs(x2 - x1) * s),
                        std::max(1.0, std::fabs(y2 - y1) * s));
        cairo_fill(cr);
    };
    colour(cr, kSky[lv.world % 4]);
    cairo_paint(cr);
    colour(cr, 0x8d99ae);
    box(0, bottom, 40, top);
    box(920, bottom, 960, top);
    box(0, bottom, 960, 0);
    for (const Record& r : lv.records) {
        const std::string& k = r.kind;
        if (k == "rect" || k == "rect2") {
            colour(cr, k == "rect" ? 0xedf2f4 : 0xbfc8d6);
            box(r.x1, r.y1, r.x2, r.y2);
        } else if (k == "triangle" || k == "spikeSurprise") {
            colour(cr, k == "triangle" ? 0xe63946 : 0xff8fa3);
            cairo_move_to(cr, X(r.x1 - 12), Y(r.y1));
            cairo_line_to(cr, X(r.x1 + 12), Y(r.y1));
            cairo_line_to(cr, X(r.x2), Y(r.y2));
            cairo_close_path(cr);
            cairo_fill(cr);
        } else if (k == "jump") {
            colour(cr, 0xffb703);
            box(r.x1 - 15, r.y1, r.x1 + 15, r.y1 + 10);
        } else if (k == "arrow") {
            colour(cr, 0x90e0ef);
            cairo_arc(cr, X(r.x1), Y(r.y1), 6, 0, 2 * M_PI);
            cairo_fill(cr);
        } else if (k == "teleport") {
            colour(cr, 0xc77dff);
            cairo_arc(cr, X(r.x1), Y(r.y1), 5, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_arc(cr, X(r.x2), Y(r.y2), 5, 0, 2 * M_PI);
            cairo_fill(cr);
            colour(cr, 0xc77dff, 0.4);
            cairo_move_to(cr, X(r.x1), Y(r.y1));
            cairo_line_to(cr, X(r.x2), Y(r.y2));
            cairo_stroke(cr);
        } else if (k == "escalatorLeft" || k == "escalatorRight") {
            colour(cr, 0x6c757d);
            box(r.x1, r.y1, r.x2, r.y2);
            colour(cr, 0xffd166);
            box(r.x1, std::max(r.y1, r.y2) - 4, r.x2, std::max(r.y1, r.y2));
        } else if (k == "ice") {
            colour(cr, 0xa8dadc);
            box(r.x1, r.y1, r.x1 + (std::abs(r.x2 - r.x1) / 40) * 40, r.y1 + 40);
        } else if (k == "gum") {
            colour(cr, 0xff70a6);
            box(r.x1, r.y1, r.x2, r.y1 + 20);
        } else if (k == "firePlatform") {
            colour(cr, 0xf77f00);
            box(r.x1, r.y1, r.x2, r.y2);
        } else if (k == "lightning") {
            colour(cr, 0xffee32);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, X(std::min(r.x1, r.x2)), Y(std::min(r.y1, r.y2)));
            cairo_line_to(cr, X(std::max(r.x1, r.x2)), Y(std::max(r.y1, r.y2)));
            cairo_stroke(cr);
        } else if (k == "activeButton") {
            colour(cr, 0x52b788);
            box(r.x1 - 20, r.y1, r.x1 + 20, r.y1 + 10);
            colour(cr, 0x2d6a4f);
            box(r.x2 - 20, r.y2, r.x2 + 20, r.y2 + 120);
        } else if (k == "rocket") {
            colour(cr, 0x9d4edd);
            box(r.x1 - 12, r.y1 - 12, r.x1 + 12, r.y1 + 12);
            colour(cr, 0x9d4edd, 0.35);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, X(r.x1), Y(r.y1));
            const double dx = r.x2 - r.x1, dy = r.y2 - r.y1;
            const bool horizontal = std::fabs(dx) > std::fabs(dy);
            cairo_line_to(cr, X(r.x1 + (horizontal ? (dx > 0 ? 2000 : -2000) : 0)),
                          Y(r.y1 + (horizontal ? 0 : (dy > 0 ? 2000 : -2000))));
            cairo_stroke(cr);
        } else if (k == "water") {
            colour(cr, 0x00b4d8, 0.6);
            box(0, bottom, 960, r.y1 + 50);
        } else if (k == "star") {
            colour(cr, 0xffd60a);
            cairo_arc(cr, X(r.x1), Y(r.y1), 5, 0, 2 * M_PI);
            cairo_fill(cr);
        } else if (k == "finish") {
            colour(cr, 0x80ed99);
            box(r.x1 - 4, r.y1, r.x1 + 4, r.y1 + 60);
        } else if (k == "hero") {
            colour(cr, 0xffffff);
            box(r.x1, r.y1, r.x1 + 30, r.y1 + 30);
        }
    }
    colour(cr, 0xffffff, 0.7);
    for (auto [x, y] : f.path) {
        cairo_rectangle(cr, X(x + 15) - 0.5, Y(y + 15) - 0.5, 1, 1);
        cairo_fill(cr);
    }
    if (!f.taps.empty()) {
        const Tap* worst = &f.taps.front();
        for (const Tap& t : f.taps)
            if (t.window < worst->window) worst = &t;
        colour(cr, 0xff006e);
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, X(worst->x + 15), Y(worst->y + 15), 8, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, file.string().c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// --- the document -------------------------------------------------------------------------

std::string docText(const std::vector<LevelInfo>& levels, const std::vector<Figures>& figs,
                    const std::string& mapDir) {
    std::ostringstream o;
    o << "# Levels\n\n"
         "Written by `korvo-tool levels --doc docs/levels.md --maps docs/levels` from the level "
         "dictionary and the tapes in `tapes/`; do not edit by hand. The levels themselves are laid "
         "out by `tools/levels/make_levels.py`.\n\n"
         "- **Height**: the highest element above the floor line, in units (the field is 960 wide).\n"
         "- **Par**: the three-diamond tape's time to the finish.\n"
         "- **Window**: the narrowest tap of that tape, in frames (1/60 s): how many press frames, "
         "earlier or later with the other taps where they are, still take the hero the same way. "
         "Windows are searched up to "
      << kWindowCap
      << " frames each side.\n"
         "- **Difficulty**: the sum over the tape's taps of 10 / window (a 10-frame tap adds 1; a window "
         "wider than 12 frames counts as 12), plus 2 "
         "for each element that kills (spikes, hidden spikes, fire, lightning, rocket launchers), 1 for "
         "each other element with a behaviour (pads, arrows, portals, belts, ice, gum, buttons) and 10 "
         "for rising water.\n"
         "- **Safe**: diamonds of the second tape in `tapes/safe/`, which leaves out the diamonds "
         "off the main path.\n"
         "- `korvo-tool levels --check` (a test) fails when a level climbs less than 1500 units or its "
         "tape lasts less than 15 s (level 10: 5000 units, 60 s), when the medians fall below 3000 units "
         "and 30 s (world 4: 4000 units), when a tap is narrower than 8 frames in levels 1-5 of world 1, "
         "5 in the rest of world 1 and 3 elsewhere, when the hero dies within 2 s without a tap, when a "
         "tap's landing is off a 2:1 screen at the moment of the tap, when a world's median difficulty is "
         "not above the previous world's or its level 1 is harder than the previous world's level 10.\n\n"
         "| Level | Introduces | Elements | Height | Par | Taps | Window | Difficulty | Safe | Map |\n"
         "|---|---|---|---|---|---|---|---|---|---|\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelInfo& lv = levels[i];
        const Figures& f = figs[i];
        char row[512];
        const std::string safe = f.safeResult.empty() ? "—" : std::to_string(diamondsOf(f.safeResult));
        std::snprintf(row, sizeof row,
                      "| %s | %s | %zu | %d | %.1f s | %zu | %d | %.1f | %s | [map](%s/%s) |\n",
                      lv.name.c_str(), lv.introduces.c_str(), lv.records.size(), lv.height,
                      double(f.par) / kFps, f.taps.size(), narrowest(f), difficulty(lv, f), safe.c_str(),
                      mapDir.c_str(), (tapeFileName(lv).substr(0, 6) + ".png").c_str());
        o << row;
    }
    std::vector<int> heights;
    std::vector<double> pars;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        heights.push_back(levels[i].height);
        pars.push_back(double(figs[i].par) / kFps);
    }
    char tail[256];
    std::snprintf(tail, sizeof tail, "\nMedian height %d units, median par %.1f s.\n", median(heights),
                  median(pars));
    o << tail << '\n';
    std::istringstream worlds(worldSummary(levels, figs));
    for (std::string line; std::getline(worlds, line);)
        o << "- " << line << '\n';
    o << "\nEach map shows the whole level at a quarter scale: blocks white and grey, spikes red "
         "(hidden ones pink), pads amber, arrows cyan, teleports violet, belts grey with a yellow "
         "top, ice pale blue, gum pink, fire platforms orange, lightning as a yellow line, buttons "
         "green with their gates in dark green, rocket launchers purple with their line of fire, "
         "water blue at its start, diamonds yellow, the finish green, the tape's path as white dots "
         "and its narrowest tap ringed in pink.\n";
    return o.str();
}

} // namespace

int runLevels(const Args& args) {
    std::string resDir = KORVO_DEFAULT_RES_DIR, levelFile, tapes = KORVO_DEFAULT_TAPES_DIR;
    std::string doc, maps;
    std::vector<std::string> only;
    bool check = false, windows = true;
    int jobs = int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool more = i + 1 < args.size();
        if (a == "--res-dir" && more) {
            resDir = args[++i];
        } else if (a == "--level-file" && more) {
            levelFile = args[++i];
        } else if (a == "--tapes" && more) {
            tapes = args[++i];
        } else if (a == "--doc" && more) {
            doc = args[++i];
        } else if (a == "--maps" && more) {
            maps = args[++i];
        } else if (a == "--jobs" && more) {
            jobs = std::max(1, std::atoi(args[++i].c_str()));
        } else if (a == "--level" && more) {
            only.push_back(args[++i]);
        } else if (a == "--check") {
            check = true;
        } else if (a == "--no-windows") {
            windows = false;
        } else {
            std::fprintf(stderr, "korvo-tool levels: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    // The levels are read from the file given and played from it too.
    const PlayOptions play{resDir, levelFile};
    if (levelFile.empty()) levelFile = resDir + "/res/plists/skyLadder_levelDict.plist";
    std::string error;
    std::vector<LevelInfo> levels = readLevels(levelFile, error);
    if (!error.empty()) {
        std::fprintf(stderr, "korvo-tool levels: %s\n", error.c_str());
        return 1;
    }
    if (!only.empty()) {
        std::erase_if(levels, [&](const LevelInfo& lv) {
            return std::none_of(only.begin(), only.end(), [&](const std::string& o) { return o == lv.name; });
        });
    }
    // A plain check only needs to know each window is wide enough; the document shows them whole.
    const bool checkOnly = check && doc.empty() && maps.empty();
    const std::vector<Figures> figs = measureAll(play, levels, tapes, windows, checkOnly, jobs);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Figures& f = figs[i];
        std::printf(
            "%s  height %5d  par %6.1f s  taps %3zu  window %2d  difficulty %6.1f  survives %s  blind %zu  "
            "%s%s%s\n",
            levels[i].name.c_str(), levels[i].height, double(f.par) / kFps, f.taps.size(), narrowest(f),
            difficulty(levels[i], f), f.survives ? "yes" : "no", f.blind.size(), f.result.c_str(),
            f.safeResult.empty() ? "" : "  safe: ", f.safeResult.c_str());
    }
    std::fputs(worldSummary(levels, figs).c_str(), stdout);
    if (!maps.empty()) {
        fs::create_directories(maps);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const fs::path file = fs::path(maps) / (tapeFileName(levels[i]).substr(0, 6) + ".png");
            if (!drawMap(levels[i], figs[i], file))
                std::fprintf(stderr, "korvo-tool levels: cannot write %s\n", file.c_str());
        }
    }
    if (!doc.empty()) {
        std::string rel = maps.empty()
                              ? "levels"
                              : fs::relative(fs::absolute(maps), fs::absolute(doc).parent_path()).string();
        std::ofstream out(doc);
        out << docText(levels, figs, rel);
        if (!out) {
            std::fprintf(stderr, "korvo-tool levels: cannot write %s\n", doc.c_str());
            return 1;
        }
    }
    if (check) {
        const std::vector<std::string> found = problems(levels, figs, windows, only.empty());
        for (const std::string& p : found)
            std::printf("problem: %s\n", p.c_str());
        if (!found.empty()) return 1;
        std::printf("all %zu levels reach their figures\n", levels.size());
    }
    return 0;
}

} // namespace korvotool
