/*
 * Maps level-file names and factory codes to rows of one constant table, each row holding the
 * function that makes its element. Code lookups return a pointer into the table and name lookups
 * return a code, so a name can go through elementCodeForName and then findElementKind to reach its
 * create function.
 */
#include "play/ElementKinds.h"

#include "elements/ActiveButtonElementNode.h"
#include "elements/ArrowElementNode.h"
#include "elements/EscalatorElementNode.h"
#include "elements/FinishElementNode.h"
#include "elements/FirePlatformElementNode.h"
#include "elements/GumElementNode.h"
#include "elements/IceElementNode.h"
#include "elements/JumpElementNode.h"
#include "elements/LightningElementNode.h"
#include "elements/LineElementNode.h"
#include "elements/LineWallElementNode.h"
#include "elements/Rect2ElementNode.h"
#include "elements/RectElementNode.h"
#include "elements/RectWallElementNode.h"
#include "elements/RocketElementNode.h"
#include "elements/SpikeSurpriseElementNode.h"
#include "elements/StarElementNode.h"
#include "elements/TeleportElementNode.h"
#include "elements/TriangleElementNode.h"
#include "elements/WaterElementNode.h"
#include "play/HeroNode.h"

namespace {

// Gives kinds built without arguments a plain function that fits the create pointer.
template <class T> BaseElementNode* make() {
    return engine::createWithInit<T>();
}

// Rows that need their own create call use lambdas without captures, which turn into plain
// function pointers; the escalators fix their direction this way. Lookups take the first match, so
// codes and non-empty names must stay unique.
const ElementKind kKinds[] = {
    {"line", 11, 10, 38, make<LineElementNode>},
    {"rect", 13, 10, 40, make<RectElementNode>},
    {"triangle", 14, 11, 43, make<TriangleElementNode>},
    {"jump", 15, 11, 45, make<JumpElementNode>},
    {"finish", 16, 11, 44, make<FinishElementNode>},
    {"teleport", 20, 11, 46, [] { return static_cast<BaseElementNode*>(TeleportElementNode::create()); }},
    {"rect2", 21, 10, 41, make<Rect2ElementNode>},
    {"lineWall", 22, 10, 39, make<LineWallElementNode>},
    {"", 23, 10, 42, make<RectWallElementNode>}, // side walls: the block adds them itself
    {"escalatorLeft", 24, 10, 49,
     [] { return static_cast<BaseElementNode*>(EscalatorElementNode::create(true)); }},
    {"escalatorRight", 25, 10, 50,
     [] { return static_cast<BaseElementNode*>(EscalatorElementNode::create(false)); }},
    {"activeButton", 26, 11, 48, make<ActiveButtonElementNode>},
    {"ice", 27, 10, 51, make<IceElementNode>},
    {"firePlatform", 28, 10, 52, make<FirePlatformElementNode>},
    {"gum", 29, 10, 53, make<GumElementNode>},
    {"star", 30, 11, 54, make<StarElementNode>},
    {"rocket", 31, 19, 55, make<RocketElementNode>},
    {"water", 32, 20, 57, make<WaterElementNode>},
    {"arrow", 33, 11, 58, make<ArrowElementNode>},
    {"lightning", 34, 11, 59, make<LightningElementNode>},
    {"hero", 35, 12, -1, make<HeroNode>},
    {"spikeSurprise", 36, 11, 60,
     [] { return static_cast<BaseElementNode*>(SpikeSurpriseElementNode::create()); }},
};

} // namespace

std::span<const ElementKind> elementKinds() {
    return kKinds;
}

// The pointer stays valid for the whole run. Code 12, given to unknown names, has no row and so
// yields null.
const ElementKind* findElementKind(int code) {
    for (const ElementKind& k : kKinds) {
        if (k.code == code) return &k;
    }
    return nullptr;
}

int elementCodeForName(const std::string& levelName) {
    // Without this test an empty name would match the side-wall row and return 23.
    if (levelName.empty()) return kUnknownElementCode;
    for (const ElementKind& k : kKinds) {
        if (levelName == k.levelName) return k.code;
    }
    return kUnknownElementCode;
}
