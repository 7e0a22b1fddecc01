// korvo-tool autopilot: plays a level headless with simple rules ("tap when moving right past
// x 300 on the ground at height 0") and writes the taps it made as a tape. This is how the
// shipped tapes are made and remade when a level changes.
#include "Commands.h"

#include "HeadlessGame.h"
#include "app/DeveloperStart.h"
#include "app/TapePlayer.h"
#include "play/HeroNode.h"
#include "play/NewPlayInterfaceLayer.h"

#include "engine/base/Director.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace korvotool {
namespace {

// "R:300:0": moving right, at or past x 300, standing at height 0 (within 3 units).
// "L:580:110": moving left, at or before x 580, standing at 110.
// "r:500:200" / "l:500:200": the same in the air, at height 200 or above (arrows).
// Rules fire once, in order.
struct Rule {
    bool right;
    float x;
    float groundY;
    bool inAir;
};

bool parseRule(const std::string& text, Rule& rule) {
    char dir = 0;
    float x = 0, y = 0;
    if (std::sscanf(text.c_str(), "%c:%f:%f", &dir, &x, &y) != 3) return false;
    if (dir != 'R' && dir != 'L' && dir != 'r' && dir != 'l') return false;
    rule = {dir == 'R' || dir == 'r', x, y, dir == 'r' || dir == 'l'};
    return true;
}

} // namespace

int runAutopilot(const Args& args) {
    std::string resDir = KORVO_DEFAULT_RES_DIR, level, out;
    std::vector<Rule> rules;
    uint64_t maxFrames = 60 * 300; // the longest levels take two minutes and more
    bool trace = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--trace") {
            trace = true;
        } else if (a == "--res-dir" && i + 1 < args.size()) {
            resDir = args[++i];
        } else if (a == "--level" && i + 1 < args.size()) {
            level = args[++i];
        } else if (a == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else {
            Rule r{};
            if (!parseRule(a, r)) {
                std::fprintf(stderr, "korvo-tool autopilot: bad rule '%s' (want R:X:Y or L:X:Y)\n",
                             a.c_str());
                return 2;
            }
            rules.push_back(r);
        }
    }
    auto choice = parseLevelArgument(level);
    if (!choice) {
        std::fprintf(stderr, "korvo-tool autopilot: --level wants e.g. \"W01 L02\"\n");
        return 2;
    }
    HeadlessGame game(resDir);
    game.beginRun(std::nullopt);
    game.startLevel(choice->worldIndex, choice->levelIndex);

    std::size_t next = 0;
    int releaseAt = -1;
    TapeRunResult result = playAutopilot(
        [&](uint64_t f, HeroNode* hero) -> std::optional<bool> {
            if (trace && hero && f % 5 == 0) {
                std::printf("frame %4llu  x %6.1f  y %6.1f  %s  %s\n", (unsigned long long)f,
                            double(hero->getPositionX()), double(hero->getPositionY()),
                            hero->getHeroSpeed() > 0 ? "right" : "left ",
                            hero->getGroundCount() > 0 ? "ground" : "air");
            }
            if (releaseAt >= 0 && f >= uint64_t(releaseAt)) {
                releaseAt = -1;
                return false;
            }
            if (!hero || next >= rules.size()) return std::nullopt;
            const Rule& r = rules[next];
            const bool right = hero->getHeroSpeed() > 0;
            const float x = hero->getPositionX(), y = hero->getPositionY();
            if (r.inAir) {
                if (hero->getGroundCount() > 0 || y < r.groundY) return std::nullopt;
            } else if (hero->getGroundCount() < 1 || std::fabs(y - r.groundY) > 3) {
                return std::nullopt;
            }
            if (right != r.right) return std::nullopt;
            if (r.right ? x < r.x : x > r.x) return std::nullopt;
            if (trace) std::printf("frame %4llu  tap (rule %zu)\n", (unsigned long long)f, next + 1);
            ++next;
            releaseAt = int(f) + 2;
            return true;
        },
        maxFrames);
    std::printf("%s\n", result.outcome.c_str());
    if (next < rules.size()) std::printf("rules used: %zu of %zu\n", next, rules.size());
    if (!out.empty()) {
        std::ostringstream header;
        header << "level " << level << "\nmade by korvo-tool autopilot";
        for (const Rule& r : rules) {
            const char dir = r.right ? (r.inAir ? 'r' : 'R') : (r.inAir ? 'l' : 'L');
            header << ' ' << dir << ':' << r.x << ':' << r.groundY;
        }
        header << "\n" << result.outcome;
        if (!result.tape.save(out, header.str())) {
            std::fprintf(stderr, "korvo-tool autopilot: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace korvotool
