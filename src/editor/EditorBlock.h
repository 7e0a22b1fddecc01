#pragma once
// What the block editor's level layer builds a block with, on the surface it passes: the
// floor and walls a block is tried out between, one placed element, an empty block and a
// block of the level dictionary opened for editing. The elements land in the game state's
// element list (what saveBlock writes) and the floor and walls in its test-element list.
#include <string>

class BaseElementNode;
struct BlockRecord;

namespace engine {
class Node;
}

namespace editorblock {

// A floor below the block, (0, 0)-(960, -40), and the side walls (0, 0)-(40, 10000) and
// (920, 0)-(960, 10000), all rects, added to `surface` and to the test-element list.
void addTestElements(engine::Node* surface);
// makeElement's element of `record`, added to `surface` at the default drawing order and
// appended to the element list; neither mirrored nor started. Null without a surface, for
// equal points, a name of no kind, or a kind that failed to build.
BaseElementNode* placeElement(engine::Node* surface, const BlockRecord& record);
// An empty block on `surface`: test elements and all its children removed, the element list
// emptied, the floor and walls added again.
void newBlock(engine::Node* surface);
// newBlock, then the usable records of the level dictionary's block `name` in file order. A
// kind this build does not know is left out with a log line (saving would drop it). False,
// leaving the empty block, when there is no such block.
bool openBlock(engine::Node* surface, const std::string& name);
// Makes the developer's writable level dictionary (created from the shipped one on first use)
// the game state's: the editor and the endless test play work on what earlier sessions saved,
// and the next save keeps it.
void useWritableLevelDict();

} // namespace editorblock
