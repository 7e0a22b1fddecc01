#pragma once
// The table of element kinds, the one home of what a kind is: its name (in level files and
// on the node), factory code, drawing order, node tag and how to make one. A new kind is its
// own source pair in this folder plus one row in ElementKinds.cpp; the block factory, the
// editor and the tools make elements only through makeElement.
#include "engine/base/Types.h"

#include <span>
#include <string>

class BaseElementNode;
struct BlockRecord;

namespace engine {
class Node;
}

// Factory codes, the first argument of BlockNode::addElement.
namespace elementcode {
constexpr int kLine = 11;
constexpr int kUnknown = 12; // what names outside the table map to; nothing is made for it
constexpr int kRect = 13;
constexpr int kTriangle = 14;
constexpr int kJump = 15;
constexpr int kFinish = 16;
constexpr int kTeleport = 20;
constexpr int kRect2 = 21;
constexpr int kLineWall = 22;
constexpr int kRectWall = 23; // the side walls the block adds itself, never read from files
constexpr int kEscalatorLeft = 24;
constexpr int kEscalatorRight = 25;
constexpr int kActiveButton = 26;
constexpr int kIce = 27;
constexpr int kFirePlatform = 28;
constexpr int kGum = 29;
constexpr int kStar = 30;
constexpr int kRocket = 31;
constexpr int kWater = 32;
constexpr int kArrow = 33;
constexpr int kLightning = 34;
constexpr int kHero = 35;
constexpr int kSpikeSurprise = 36;
} // namespace elementcode

struct ElementKind {
    const char* name;             // level-file name, and the node's name
    int code;                     // factory code (elementcode)
    int drawOrder;                // z-order among the block's children
    int nodeTag;                  // kNoNodeTag when the kind sets none
    bool inLevelFiles;            // false: only the block makes it, a file's record never does
    BaseElementNode* (*create)(); // an initialised, autoreleased element, or null

    static constexpr int kNoNodeTag = -1;
};

std::span<const ElementKind> elementKinds();
// Null for a code of no kind.
const ElementKind* findElementKind(int code);
// The kind a level file's record names; null for names outside the table and for the kinds
// files never hold.
const ElementKind* findFileKind(const std::string& levelName);
// The code a file's name maps to: elementcode::kUnknown for names findFileKind does not know.
int elementCodeForName(const std::string& levelName);

// Names and tags `element` after the row of `code`; every kind's init calls it.
void takeKindIdentity(engine::Node& element, int code);

// A new element of `kind`: made, given the mirror flag, built from the two points (block
// coordinates). Not added anywhere and not started. Null for two equal points or a kind
// that failed to build (logged).
BaseElementNode* makeElement(const ElementKind& kind, const engine::Vec2& p1, const engine::Vec2& p2,
                             bool needFlip = false);
// The element a level file's record describes; also null for a name findFileKind does not know.
BaseElementNode* makeElement(const BlockRecord& record, bool needFlip = false);
