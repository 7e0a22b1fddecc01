#pragma once
// An input tape: the frames at which the player's tap went down and came up. Text form, one
// event a line, "<frame> down" or "<frame> up"; '#' starts a comment. Frame N means the event
// reaches the game at the start of step N, counted from the first step of the run (0).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct TapeEvent {
    uint64_t frame = 0;
    bool down = false;
    bool operator==(const TapeEvent&) const = default;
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

} // namespace platform
