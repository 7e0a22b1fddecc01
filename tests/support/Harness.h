#pragma once
// Headless driver for tests: a clean engine per test, a scene to run, frames to step, input
// injected at design points (now or at a given frame) and the log read back.
//
//   Harness h;                      // resets the Director; design 960x640 unless given
//   h.run(MyScene::createScene());
//   h.tap({480, 320});              // down, one frame, up
//   h.step(18);
//   EXPECT_TRUE(h.logged("saved"));
//
// The destructor ends the running scene, so anything its nodes write to (a journal of a
// SpyNode) must be declared before the Harness.
#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/events/KeyCode.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace korvo::test {

class Harness {
  public:
    // Resets the Director and sets the design resolution (exact fit over a frame of the same size).
    explicit Harness(engine::Size design = {960, 640});
    // Resets the Director again, so nothing of this test reaches the next one.
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Back to a fresh engine (what the constructor does).
    static void resetEngine(engine::Size design = {960, 640});

    // Makes `scene` the running scene at once (entering it); returns it.
    engine::Scene* run(engine::Scene* scene);
    engine::Scene* runningScene() const;

    // Steps whole 1/60 s frames, running the input planned with at() on its frame first.
    void step(int frames = 1);
    // Steps until `done` answers true, at most `maxFrames`; returns whether it did.
    bool stepUntil(const std::function<bool()>& done, int maxFrames);
    // Frames stepped since the harness was made.
    uint64_t frame() const;

    // Input, delivered at the start of the next step. Points in design units, y up.
    void touchDown(engine::Vec2 p, int id = 0);
    void touchMove(engine::Vec2 p, int id = 0);
    void touchUp(engine::Vec2 p, int id = 0);
    void touchCancel(engine::Vec2 p, int id = 0);
    // Down, one frame, up (the up is delivered on the next step).
    void tap(engine::Vec2 p, int id = 0);
    void keyPress(engine::KeyCode key);
    void keyRelease(engine::KeyCode key);
    // Press, one frame, release queued.
    void keyTap(engine::KeyCode key);

    // Runs `fn` (usually input) just before frame number `frameNumber` is stepped, so input
    // queued there is delivered in that frame. Frames count from 1 as frame() does after it.
    void at(uint64_t frameNumber, std::function<void()> fn);

    // Lines logged since the harness was made (warnings and errors included).
    const std::vector<std::string>& logLines() const { return _log; }
    bool logged(const std::string& part) const;
    // Lines at `level` or above.
    std::size_t countLogged(engine::LogLevel level) const;
    void clearLog() {
        _log.clear();
        _levels.clear();
    }

    // The writable directory of this test program (KORVO_DATA_DIR) and files in it.
    static std::string dataDir();
    static bool dataFileExists(const std::string& name);
    // The whole file, or "" when it cannot be read.
    static std::string readDataFile(const std::string& name);

  private:
    std::vector<std::string> _log;
    std::vector<engine::LogLevel> _levels;
    std::multimap<uint64_t, std::function<void()>> _planned;
};

} // namespace korvo::test
