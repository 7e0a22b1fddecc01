// korvo-tool lint: checks levels of the dictionary for what makes a level unfair or broken: the
// count of heroes, finishes and diamonds, elements outside the walls, a hero, diamond or finish
// shut inside solid blocks, diamonds no run can take, and taps on the way through that must hit
// fewer than three frames. One line per problem, naming the level, the element and its place.
#include "Commands.h"

#include "HeadlessGame.h"
#include "LevelSolver.h"
#include "TapeWindows.h"
#include "app/DeveloperStart.h"
#include "engine/storage/FileUtils.h"
#include "game/BlockFormat.h"
#include "game/GameFiles.h"
#include "game/GameManager.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace korvotool {
namespace {

namespace fs = std::filesystem;

// The narrowest tap window the way through a level may have.
constexpr int kMinWindow = 3;
// The hero's record point is taken as the lower left corner of a square this wide and high.
constexpr float kHeroSize = 30;

struct Box {
    float left, bottom, right, top;
    // Strict comparisons leave the edge out, so a diamond or finish lying exactly on a block's
    // face is not inside it.
    bool contains(float x, float y) const { return x > left && x < right && y > bottom && y < top; }
    // Boxes that only share an edge do not overlap: a hero at y 100 standing on a block whose top
    // is 100 gives 100 < 100, which is false, so it is not reported.
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// A record's two points may be opposite corners in either order. Sorting them keeps left <= right
// and bottom <= top, which contains and overlaps rely on.
Box boxOf(const BlockRecord& r) {
    return {std::min(r.p1.x, r.p2.x), std::min(r.p1.y, r.p2.y), std::max(r.p1.x, r.p2.x),
            std::max(r.p1.y, r.p2.y)};
}

// Kinds are matched by exact name, and elements of other kinds are never treated as shutting
// anything in.
bool isSolid(const std::string& kind) {
    return kind == "rect" || kind == "rect2";
}

std::string at(float x, float y) {
    std::ostringstream o;
    o << '(' << std::lround(x) << ", " << std::lround(y) << ')';
    return o.str();
}

// Shows the record's first point as stored, which need not be the lower left corner that boxOf
// works out.
std::string describe(const BlockRecord& r) {
    return r.name + " at " + at(r.p1.x, r.p1.y);
}

// What the records alone show.
std::vector<std::string> checkRecords(const std::vector<BlockRecord>& records) {
    std::vector<std::string> problems;
    int heroes = 0, finishes = 0, diamonds = 0;
    for (const BlockRecord& r : records) {
        heroes += r.name == "hero";
        finishes += r.name == "finish";
        diamonds += r.name == "star";
    }
    // A wrong count does not end the check, so one call gathers the count, wall and block problems
    // together.
    if (heroes != 1) problems.push_back(std::to_string(heroes) + " heroes, want 1");
    if (finishes != 1) problems.push_back(std::to_string(finishes) + " finishes, want 1");
    if (diamonds != 3) problems.push_back(std::to_string(diamonds) + " diamonds, want 3");
    const float wallLeft = float(blockformat::kWallWidth);
    const float wallRight = float(blockformat::kBlockWidth - blockformat::kWallWidth);
    for (const BlockRecord& r : records) {
        // Rising water fills the field from wall to wall and starts below the floor.
        if (r.name == "water") continue;
        const Box b = boxOf(r);
        // An element flush with a wall's inner face or with the floor passes, since only what goes
        // beyond them is reported. There is no upper limit on height here.
        if (b.left < wallLeft || b.right > wallRight || b.bottom < 0)
            problems.push_back(describe(r) + ": outside the walls");
    }
    for (const BlockRecord& r : records) {
        const bool hero = r.name == "hero";
        if (!hero && r.name != "star" && r.name != "finish") continue;
        // The hero is tested with its full square, a diamond or finish only as a point, so its box
        // has no size and just left and bottom are used below.
        const Box self = hero ? Box{r.p1.x, r.p1.y, r.p1.x + kHeroSize, r.p1.y + kHeroSize}
                              : Box{r.p1.x, r.p1.y, r.p1.x, r.p1.y};
        for (const BlockRecord& solid : records) {
            if (!isSolid(solid.name)) continue;
            const Box s = boxOf(solid);
            // With a block from (100, 100) to (200, 130), a hero at (80, 110) reaches to (110,
            // 140) and overlaps it, while a diamond at (150, 130) lies on the top edge and passes.
            const bool trapped = hero ? s.overlaps(self) : s.contains(self.left, self.bottom);
            // Each enclosing block gives its own line, so an element inside two overlapping blocks
            // is named twice.
            if (trapped) problems.push_back(describe(r) + ": inside " + describe(solid));
        }
    }
    return problems;
}

} // namespace

// Returns 0 when no problem was found, 1 when there was one or the dictionary holds no levels, and
// 2 for a bad argument or a game that did not start.
int runLint(const Args& args) {
    PlayOptions play;
    std::string tapesDir;
    double timeLimit = 120;
    int jobs = defaultJobs();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that comes last without its value matches no branch below and is refused as a
        // bad argument, because its leading dashes also keep it from being read as a level.
        const bool hasValue = i + 1 < args.size();
        if (takePlayOption(args, i, play)) continue;
        bool ok = true;
        if (a == "--tapes" && hasValue) {
            tapesDir = args[++i];
        } else if (a == "--time-limit" && hasValue) {
            ok = parseSeconds(args[++i], timeLimit);
        } else if (a == "--jobs" && hasValue) {
            ok = parseCount(args[++i], 1, 256, jobs);
        } else if (a.rfind("--", 0) != 0 && parseLevelArgument(a)) {
            const auto c = parseLevelArgument(a);
            // The parsed indices count from zero and getLevelName counts from one. Storing the
            // name it builds gives every accepted spelling the form that the dictionary lookup and
            // the tape file name use.
            names.push_back(GameManager::getLevelName(c->worldIndex + 1, c->levelIndex + 1));
        } else {
            ok = false;
        }
        if (!ok) {
            // The reference a still names the option after i has moved on to its value, so a
            // refused --jobs value is reported as '--jobs'.
            std::fprintf(stderr, "korvo-tool lint: bad argument '%s'\n", a.c_str());
            return 2;
        }
    }
    HeadlessGame game(play);
    if (!game.ok()) return 2;
    const engine::ValueMap dict =
        engine::FileUtils::getInstance()->getValueMapFromFile(gamefiles::kLevelDictAsset);
    if (names.empty()) {
        // Every level of the dictionary; editor blocks (other names) are not levels.
        const engine::Value* blocks = dict.find("blocks");
        if (blocks && blocks->getType() == engine::Value::Type::VECTOR) {
            for (const engine::Value& b : blocks->asValueVector()) {
                if (b.getType() != engine::Value::Type::MAP) continue;
                const engine::Value* name = b.asValueMap().find("name");
                // The dictionary's own spelling is kept, so the later lookup by name finds the
                // same block.
                if (name && parseLevelArgument(name->asString())) names.push_back(name->asString());
            }
        }
        if (names.empty()) {
            // An empty dictionary counts as a failure, so a run that checked nothing cannot pass.
            std::printf("the level dictionary holds no levels\n");
            return 1;
        }
    }

    int problemCount = 0;
    // Every problem has to go through here, since the count decides the exit code. Flushing each
    // line shows it at once, even through a pipe, while later levels may still take minutes to
    // solve.
    auto report = [&](const std::string& level, const std::string& problem) {
        std::printf("%s: %s\n", level.c_str(), problem.c_str());
        std::fflush(stdout);
        ++problemCount;
    };
    for (const std::string& name : names) {
        const engine::ValueVector* elements = blockformat::findBlockElements(dict, name);
        if (!elements) {
            report(name, "no such level in the dictionary");
            continue;
        }
        const std::vector<BlockRecord> records = blockformat::readRecords(*elements, false, name);
        const std::vector<std::string> found = checkRecords(records);
        for (const std::string& p : found)
            report(name, p);
        if (!found.empty()) continue; // a level broken this way is not worth playing yet

        const auto choice = parseLevelArgument(name);
        // Puts the game at the beginning of this level with the given seed. It captures choice by
        // reference, so it must not outlive this pass of the loop, and it relies on the name being
        // one parseLevelArgument accepts.
        auto start = [&](uint32_t seed) {
            game.beginRun(seed);
            game.startLevel(choice->worldIndex, choice->levelIndex);
        };
        // The way through: the committed tape when given one (CI), else what the solver finds.
        std::optional<platform::InputTape> path;
        if (!tapesDir.empty()) {
            // Drops the space at index 3 of the name: "W01 L03" gives "W01" and "L03", so the file
            // is W01L03.tape.
            const fs::path file = fs::path(tapesDir) / (name.substr(0, 3) + name.substr(4) + ".tape");
            std::string error;
            path = platform::InputTape::load(file.string(), &error);
            if (!path) {
                // A missing or unreadable tape is itself a problem; the solver is not used in its
                // place.
                report(name, "no tape: " + error);
                continue;
            }
        } else {
            SolveSettings settings;
            settings.jobs = jobs;
            settings.timeLimit = timeLimit;
            // The solver works on the level that is running, so the level is started first, and
            // start is handed over as well.
            start(0);
            const SolveResult r = solveRunningLevel(settings, start);
            if (!r.found) {
                bool named = false;
                for (std::size_t i = 0; i < r.diamondsAt.size() && i < 32; ++i) {
                    // Bit i of everTaken stands for diamond i: a value of 5, binary 101, leaves
                    // out only diamond 1. The bound of 32 in the loop keeps the shift within the
                    // width of the mask.
                    if (r.everTaken & (1u << i)) continue;
                    report(name,
                           "diamond at " + at(r.diamondsAt[i].x, r.diamondsAt[i].y) +
                               (r.timedOut    ? ": not reached by the solver in the time given"
                                : r.exhausted ? ": cannot be reached"
                                              : ": not reached (the search had to let go of some states)"));
                    named = true;
                }
                // Reached when each diamond was taken in some run, but no run found took them all
                // and then finished.
                if (!named) report(name, "no run takes all three diamonds to the finish");
                continue;
            }
            path = r.tape;
        }
        WindowSettings windows;
        windows.jobs = jobs;
        windows.reach = kMinWindow - 1; // enough to tell a window narrower than the least allowed
        // The solver may have left the game elsewhere, so the level starts afresh with the tape's
        // own seed before the windows are measured.
        start(path->seed());
        const WindowReport w = measureWindows(*path, windows);
        if (!w.error.empty()) {
            report(name, "tape: " + w.error);
            continue;
        }
        // The whole text must match, so another ending or fewer diamonds is reported, and the tap
        // windows of such a tape are not judged.
        if (w.outcome != "finish diamonds: 3") {
            report(name, "the tape ends " + w.outcome + ", not at the finish with three diamonds");
            continue;
        }
        for (const TapWindow& t : w.taps) {
            if (t.width() < kMinWindow) {
                report(name, "tap at frame " + std::to_string(t.press) + ", hero at " + at(t.x, t.y) + ": " +
                                 std::to_string(t.width()) + "-frame window, want " +
                                 std::to_string(kMinWindow));
            }
            // A held tap is judged on its release too, so one tap can give two lines. A width of 3
            // passes and 2 is reported.
            if (t.held && t.releaseWidth() < kMinWindow) {
                report(name, "release at frame " + std::to_string(t.release) + ", hero at " + at(t.x, t.y) +
                                 ": " + std::to_string(t.releaseWidth()) + "-frame window, want " +
                                 std::to_string(kMinWindow));
            }
        }
    }
    if (problemCount == 0) std::printf("%zu levels: no problems\n", names.size());
    return problemCount == 0 ? 0 : 1;
}

} // namespace korvotool
