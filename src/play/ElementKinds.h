#pragma once
// The table of element kinds: level-file name, factory code, drawing order, node tag and how
// to make one. The block factory and the editor both read it; a new kind is its own source
// pair under src/elements/ plus one row in ElementKinds.cpp.
#include <span>
#include <string>

class BaseElementNode;

struct ElementKind {
    const char* levelName;        // name in level files ("" for kinds never read from files)
    int code;                     // factory code
    int drawOrder;                // z-order among the block's children
    int nodeTag;                  // -1 when the kind sets none
    BaseElementNode* (*create)(); // an initialised, autoreleased element, or null
};

// Code given to names outside the table; the factory makes nothing for it.
constexpr int kUnknownElementCode = 12;
constexpr int kLineCode = 11;
constexpr int kRectWallCode = 23;
constexpr int kHeroCode = 35;

std::span<const ElementKind> elementKinds();
const ElementKind* findElementKind(int code);
int elementCodeForName(const std::string& levelName);
