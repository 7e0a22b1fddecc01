#pragma once
// One block of a level: makes every element of its records in file order, then the floor
// line (for a block at the bottom of the level) and the side walls up its whole height.
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"
#include "game/BlockFormat.h"

#include <string>
#include <vector>

class BaseElementNode;
class HeroNode;
struct ElementKind;

class BlockNode : public engine::Node {
  public:
    static BlockNode* create();
    bool init() override;

    // Builds the block from its "elements" array, read through blockformat::readRecords. Place
    // the block first: the floor line depends on its position. A level's name makes faults in
    // its records, and a missing hero or finish, name the level in the log.
    void initWithArray(const engine::ValueVector* elements, bool mirrored, const std::string& levelName = "");
    // Creates the record at the current index and every one after it.
    void addNextElement();
    // The factory: makeElement's element of `code` from the two points, added with its drawing
    // order and started; null for unknown codes, equal points or a kind that failed to build.
    BaseElementNode* addElement(int code, int x1, int y1, int x2, int y2, bool needFlip);
    HeroNode* getHero() const { return hero; }

    // Side walls go up in pieces of this height, up to this far above the block's top.
    static constexpr int kWallSegment = 1000;
    static constexpr int kWallOverhang = 2000;

  private:
    BaseElementNode* add(const ElementKind& kind, const engine::Vec2& p1, const engine::Vec2& p2,
                         bool needFlip);

    int elementIndex = 0;
    std::vector<BlockRecord> records; // the usable records, mirrored when the block is
    bool isMirrored = false;
    HeroNode* hero = nullptr;
};
