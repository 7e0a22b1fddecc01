#pragma once
// An input tape: what the player did, frame by frame. Text form, one event a line, '#' starts
// a comment:
//   120 down            the tap goes down where a level's tap lands (the middle, low)
//   124 up
//   120 down 480 300    a touch at a point, in design units (y up)
//   130 move 500 300    the held touch moves there
//   124 up 480 300
//   200 key Escape      a key pressed and released (Escape, Return, Space, Left, PadA, ...)
// Frame N means the event reaches the game at the start of step N, counted from the first
// step of the run (0). Tapes of taps only read, write and seed exactly as they always did.
#include "engine/base/Types.h"
#include "engine/events/KeyCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class InputQueue;
}

namespace platform {

struct TapeEvent {
    enum class Kind { Touch, Move, Key, Wheel };

    uint64_t frame = 0;
    bool down = false; // a Touch going down (true) or coming up (false)
    Kind kind = Kind::Touch;
    bool hasPoint = false; // Touch and Move: a position was given
    float x = 0, y = 0;    // design units
    std::string key;       // Key: the name as written on the tape
    float notches = 0;     // Wheel: positive scrolls up
    bool operator==(const TapeEvent&) const = default;

    TapeEvent() = default;
    // A tap down or up where a level's tap lands.
    TapeEvent(uint64_t frame, bool down) : frame(frame), down(down) {}
    static TapeEvent touch(uint64_t frame, bool down, float x, float y) {
        TapeEvent e(frame, down);
        e.hasPoint = true;
        e.x = x;
        e.y = y;
        return e;
    }
    static TapeEvent move(uint64_t frame, float x, float y) {
        TapeEvent e = touch(frame, false, x, y);
        e.kind = Kind::Move;
        return e;
    }
    static TapeEvent keyPress(uint64_t frame, std::string name) {
        TapeEvent e(frame, false);
        e.kind = Kind::Key;
        e.key = std::move(name);
        return e;
    }
};

struct InputTape {
    std::vector<TapeEvent> events; // in frame order

    // Reads the text form; on a bad line returns nothing and says which line and why.
    static std::optional<InputTape> parse(const std::string& text, std::string* error = nullptr);
    static std::optional<InputTape> load(const std::string& path, std::string* error = nullptr);
    std::string toText(const std::string& header = "") const;
    bool save(const std::string& path, const std::string& header = "") const;

    // The random seed a replay of this tape uses: a hash of its events, so the same tape
    // always meets the same random numbers.
    uint32_t seed() const;
    // The last frame that holds an event (0 for an empty tape).
    uint64_t lastFrame() const { return events.empty() ? 0 : events.back().frame; }
};

// The engine key a tape's key name stands for: SDL's names of the keys the game knows
// ("Escape", "Return", "Space", "Backspace", "Left", "Right", "Up", "Down", "Tab", a letter or
// digit) and the gamepad's buttons as the host maps them ("PadA", "PadB", "PadBack",
// "PadStart", "PadLeft", "PadRight", "PadUp", "PadDown"), the modifiers "Ctrl", "Shift", "Alt"
// and "PageUp", "PageDown", "Home", "End", "Delete". Nothing for any other name.
std::optional<engine::KeyCode> tapeKeyCode(const std::string& name);
// The keys of a chord such as "Ctrl+Shift+Z", in the order they go down (they come up in the
// reverse order); a single name is a chord of one. Nothing when any part is unknown.
std::optional<std::vector<engine::KeyCode>> tapeKeyChord(const std::string& name);

// The touch id tapes use (the mouse's).
constexpr int kTapeTouchId = 0;

// Queues one tape event as the host would queue the same input; `tapPoint` is where a touch
// without a position lands.
void queueTapeEvent(const TapeEvent& event, engine::InputQueue& queue, const engine::Vec2& tapPoint);

} // namespace platform
