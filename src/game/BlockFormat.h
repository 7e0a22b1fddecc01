#pragma once
// The level dictionary's block format: reading a block's element records, its size, and the
// record form the writer stores. Every reader (play layer, editor, endless test play, block
// factory) goes through these so they agree on what a broken record means.
#include "engine/base/Types.h"
#include "engine/base/Value.h"

#include <optional>
#include <string>
#include <vector>

// One element record: a kind name and two points in block coordinates (design units, x 0..960,
// y up from the block's bottom).
struct BlockRecord {
    std::string name;
    engine::Vec2 p1, p2;
};

namespace blockformat {

// The field every block is laid out on, and the side walls at both of its edges.
constexpr int kBlockWidth = 960;
constexpr int kWallWidth = 40;
// Coordinates a record may hold, in design units either way from the block's origin. Far
// above any real level (the largest stacks elements up to about 830 000); a record outside it
// is refused, since one absurd number would otherwise make the walls and the background reach
// that far.
constexpr double kCoordinateLimit = 1000000;
// The editor draws on this grid; a coordinate snaps to the nearest line, halves upward.
constexpr int kGridStep = 20;
inline float snapToGrid(float v) {
    return float(int(v / kGridStep + 0.5f) * kGridStep);
}

// The "elements" of the first block named `name` in the dictionary's "blocks"; null when the
// dictionary, the block or its elements are missing.
const engine::ValueVector* findBlockElements(const engine::ValueMap& dataDict, const std::string& name);

// One record, `index` (0-based) of the block `blockName`: null for a record that is not a
// dictionary, lacks any of "name", "x1", "y1", "x2", "y2", has a coordinate outside
// +-kCoordinateLimit or two equal points. Coordinates are read as whole numbers (text that is
// no number reads as 0); a mirrored block has x replaced by 960 - x. Every fault but equal
// points is logged with the block's name and the record's number. Kind names are not checked
// here (the factory skips unknown ones).
std::optional<BlockRecord> readRecord(const engine::Value& element, bool mirrored,
                                      const std::string& blockName, std::size_t index);
// The usable records in file order, as readRecord reads them.
std::vector<BlockRecord> readRecords(const engine::ValueVector& elements, bool mirrored,
                                     const std::string& blockName = "");

// Width and height of a block: the largest max(x1, x2) and max(y1, y2) over its "rect"
// records within the coordinate limit; (0, 0) without any.
engine::Size blockSize(const engine::ValueVector& elements);

// A block's usable records and its size, read in one pass: what readRecords and blockSize give.
struct Block {
    std::vector<BlockRecord> records;
    engine::Size size;
};
Block readBlock(const engine::ValueVector& elements, bool mirrored, const std::string& blockName = "");

// The dictionary the writer stores for one record: coordinates formatted with "%.0f".
engine::ValueMap toDict(const BlockRecord& record);

} // namespace blockformat
