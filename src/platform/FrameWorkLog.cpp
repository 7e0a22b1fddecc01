/*
 * Keeps per-frame timings in one list, newest last: stepped() appends an entry, drawn() completes
 * the newest one or adds one that had no step, and save() writes the whole list as text.
 */
#include "platform/FrameWorkLog.h"

#include <cinttypes>
#include <cstdio>

namespace platform {

void FrameWorkLog::stepped(uint64_t frame, double seconds) {
    Frame f;
    f.frame = frame;
    f.stepSeconds = seconds;
    _frames.push_back(f);
}

void FrameWorkLog::drawn(uint64_t frame, double seconds, Clock::time_point shown) {
    // With 5 and 6 both stepped before a drawing, drawn(6) completes 6, while 5 stays undrawn and
    // prints 0 for its drawing and shown times.
    if (_frames.empty() || _frames.back().frame != frame) {
        // Drawn without a step of its own: the starting picture, or a frame drawn again.
        if (!_frames.empty() && _frames.back().frame > frame) return;
        Frame f;
        f.frame = frame;
        _frames.push_back(f);
    }
    Frame& f = _frames.back();
    if (f.drawn) return;
    f.drawn = true;
    f.drawSeconds = seconds;
    f.shown = shown;
}

std::string FrameWorkLog::text() const {
    std::string out = "# frame step_us draw_us shown_us (monotonic clock)\n";
    char line[96];
    for (const Frame& f : _frames) {
        const auto shown = std::chrono::duration_cast<std::chrono::microseconds>(f.shown.time_since_epoch());
        std::snprintf(line, sizeof line, "%" PRIu64 " %.0f %.0f %" PRId64 "\n", f.frame, f.stepSeconds * 1e6,
                      f.drawSeconds * 1e6, f.drawn ? int64_t(shown.count()) : int64_t(0));
        out += line;
    }
    return out;
}

bool FrameWorkLog::save(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    const std::string bytes = text();
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so the file is closed even after a short write; its result counts too, as
    // buffered bytes may fail only then.
    return std::fclose(file) == 0 && ok;
}

} // namespace platform
