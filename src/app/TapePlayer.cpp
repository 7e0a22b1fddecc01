/*
 * Steps the director frame by frame and feeds it one finger's touches until an outcome line
 * appears, the stop test says so or the frame limit is reached. The two public players differ just
 * in the function that answers press, release or nothing for a frame. The shared loop turns those
 * answers into touch events and records the ones it sent.
 */
#include "app/TapePlayer.h"

#include "engine/base/Director.h"
#include "engine/events/InputQueue.h"
#include "game/GameManager.h"
#include "game/RunOutcome.h"

#include <optional>

using namespace engine;

Vec2 tapePoint() {
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width * 0.5f, win.height * 0.4f);
}

namespace {

TapeRunResult run(const std::function<std::optional<bool>(uint64_t)>& next, uint64_t maxFrames,
                  const std::function<bool(uint64_t)>& stop = {}) {
    Director* director = Director::getInstance();
    const uint64_t start = director->getTotalFrames();
    const Vec2 at = tapePoint();
    TapeRunResult result;
    bool held = false;
    takeRunOutcome();
    for (uint64_t f = 0; f < maxFrames; ++f) {
        if (stop && stop(f)) break;
        // A touch is sent and recorded only when the state changes, so a press asked for while
        // already held does nothing.
        if (auto press = next(f); press && *press != held) {
            held = *press;
            if (held) {
                director->getInputQueue().touchBegan(0, at);
            } else {
                director->getInputQueue().touchEnded(0, at);
            }
            result.tape.events.push_back({f, held});
        }
        director->stepFrame();
        if (auto line = takeRunOutcome()) {
            result.outcome = *line;
            break;
        }
    }
    result.frames = director->getTotalFrames() - start;
    if (result.outcome.empty()) result.outcome = unfinishedRunOutcome(result.frames);
    if (held) result.tape.events.push_back({result.frames, false});
    return result;
}

} // namespace

TapeRunResult playTape(const platform::InputTape& tape, uint64_t maxFrames,
                       const std::function<bool(uint64_t frame)>& stop) {
    std::size_t i = 0;
    return run(
        [&](uint64_t f) -> std::optional<bool> {
            std::optional<bool> press;
            // Takes every event due by this frame and keeps the last: a down and an up both at
            // frame 5 give just the up.
            while (i < tape.events.size() && tape.events[i].frame <= f)
                press = tape.events[i++].down;
            return press;
        },
        maxFrames, stop);
}

TapeRunResult playAutopilot(const Autopilot& pilot, uint64_t maxFrames) {
    return run([&](uint64_t f) { return pilot(f, GameManager::shared()->getHeroNode()); }, maxFrames);
}
