#pragma once
// Writes a level attempt down as it is played: the frames at which the play layer heard the
// tap go down and up, and where the hero was at every step, so a finished run can be kept as
// the best one. Frames count steps of play only (not the fade-in, not a pause), which is how a
// tape started straight in the level counts them: the kept taps replay the run exactly.
#include "game/BestRun.h"

#include <cstdint>
#include <vector>

class HeroNode;

class RunRecorder {
  public:
    // A step of play is about to run with the hero where it is now.
    void frame(const HeroNode* hero);
    void press();
    void release();
    // Nothing more is written down (the level ended).
    void stop() { stopped = true; }

    uint32_t getFrames() const { return uint32_t(path.size()); }
    const std::vector<ghostpath::Sample>& getPath() const { return path; }
    const std::vector<uint32_t>& getTaps() const { return taps; }
    bool isStopped() const { return stopped; }
    // The attempt so far as a run kept under `key`.
    BestRun toRun(const std::string& key, int diamonds, const std::string& skin) const;

  private:
    std::vector<uint32_t> taps;
    std::vector<ghostpath::Sample> path;
    bool held = false;
    bool stopped = false;
};
