#pragma once
// The level dictionary's block format: reading a block's element records, its size, and the
// record form the writer stores. Every reader (play layer, editor, endless test play, block
// factory) goes through these so they agree on what a broken record means.
#include "engine/base/Types.h"
#include "engine/base/Value.h"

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

// The "elements" of the first block named `name` in the dictionary's "blocks"; null when the
// dictionary, the block or its elements are missing.
const engine::ValueVector* findBlockElements(const engine::ValueMap& dataDict, const std::string& name);

// The usable records in file order: records missing any of "name", "x1", "y1", "x2", "y2"
// or with two equal points are skipped; coordinates are read as whole numbers; a mirrored
// block has x replaced by 960 - x. Kind names are not checked here (the factory skips
// unknown ones).
std::vector<BlockRecord> readRecords(const engine::ValueVector& elements, bool mirrored);

// Width and height of a block: the largest max(x1, x2) and max(y1, y2) over its "rect"
// records; (0, 0) without any.
engine::Size blockSize(const engine::ValueVector& elements);

// The dictionary the writer stores for one record: coordinates formatted with "%.0f".
engine::ValueMap toDict(const BlockRecord& record);

} // namespace blockformat
