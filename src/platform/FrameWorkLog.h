#pragma once
// What each frame cost the main thread, for `--frame-work FILE`: the step that made it and
// the drawing of it, without the wait for the display, so a stall in the first second of a
// level can be found by frame. A frame stepped twice in one pass (catching up) has its step
// alone; a frame drawn again while nothing stepped (a display faster than the game) keeps its
// first drawing.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class FrameWorkLog {
  public:
    using Clock = std::chrono::steady_clock;

    struct Frame {
        uint64_t frame = 0;        // steps run before it was drawn: 0 is the starting picture
        double stepSeconds = 0;    // stepping to it (0 for the starting picture)
        double drawSeconds = 0;    // drawing it, not presenting it
        Clock::time_point shown{}; // when presenting it returned (or its drawing ended, headless)
        bool drawn = false;
    };

    // The step that made `frame` took `seconds`.
    void stepped(uint64_t frame, double seconds);
    // `frame` was drawn in `seconds` and shown at `shown`; a later drawing of it is not counted.
    void drawn(uint64_t frame, double seconds, Clock::time_point shown);

    const std::vector<Frame>& frames() const { return _frames; }
    // Room for this many frames, so logging one never allocates in the middle of play.
    void reserve(std::size_t frames) { _frames.reserve(frames); }

    // One line per frame, "frame step_us draw_us shown_us", the shown time on the system's
    // monotonic clock so another process can set it against when it started this one.
    std::string text() const;
    bool save(const std::string& path) const;

  private:
    std::vector<Frame> _frames;
};

} // namespace platform
