#pragma once
// The hero's path through a run, one sample a frame, packed small enough to keep a five-minute
// run in a few tens of kilobytes: each sample is stored as its difference from the one before,
// in fixed point, as variable-length integers. Positions come back exactly as quantised, so a
// path read back shows the same places frame by frame as the one that was kept.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ghostpath {

struct Sample {
    float x = 0, y = 0;  // the hero's position in the level, design units
    float rotation = 0;  // its picture's rotation, degrees clockwise, 0..360
    bool visible = true; // false while the hero is hidden (inside a teleport)
    bool operator==(const Sample&) const = default;
};

// Steps of the fixed point: a sixteenth of a unit and of a degree.
constexpr float kUnitSteps = 16;
constexpr float kDegreeSteps = 16;

// The sample as it reads back after packing.
Sample quantised(const Sample& s);

std::vector<uint8_t> encode(const std::vector<Sample>& samples);
// Exactly `count` samples, or nothing with the reason (cut short, too long, a number out of
// range) in `error`.
std::optional<std::vector<Sample>> decode(const std::vector<uint8_t>& bytes, std::size_t count,
                                          std::string* error = nullptr);

} // namespace ghostpath
