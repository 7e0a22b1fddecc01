/*
 * Holds one constant row per element kind and turns level-file names or factory codes into rows,
 * and rows into built elements. A level record goes from its name through findFileKind to a row,
 * then through the row's create function, the mirror flag and initWithPoints. In the other
 * direction, an element's init passes its code to takeKindIdentity to get its name and tag from
 * the same row. Lookups scan the table from the top and return pointers into it, which stay valid
 * for the whole run.
 */
#include "elements/ElementKinds.h"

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
#include "engine/base/Log.h"
#include "game/BlockFormat.h"
#include "play/HeroNode.h"

namespace {

using namespace elementcode;

// Gives each class a plain function of the type the create column needs. Kinds made by their own
// create() use lambdas instead; these cast to the base pointer because a lambda returning a
// derived pointer does not convert to that function type.
template <class T> BaseElementNode* make() {
    return engine::createWithInit<T>();
}

constexpr int kNoTag = ElementKind::kNoNodeTag;

// name, code, drawing order, node tag, in level files, how to make one
const ElementKind kKinds[] = {
    {"line", kLine, 10, 38, true, make<LineElementNode>},
    {"rect", kRect, 10, 40, true, make<RectElementNode>},
    {"triangle", kTriangle, 11, 43, true, make<TriangleElementNode>},
    {"jump", kJump, 11, 45, true, make<JumpElementNode>},
    {"finish", kFinish, 11, 44, true, make<FinishElementNode>},
    {"teleport", kTeleport, 11, 46, true,
     [] { return static_cast<BaseElementNode*>(TeleportElementNode::create()); }},
    {"rect2", kRect2, 10, 41, true, make<Rect2ElementNode>},
    {"lineWall", kLineWall, 10, 39, true, make<LineWallElementNode>},
    {"rectWall", kRectWall, 10, 42, false, make<RectWallElementNode>},
    {"escalatorLeft", kEscalatorLeft, 10, 49, true,
     [] { return static_cast<BaseElementNode*>(EscalatorElementNode::create(true)); }},
    {"escalatorRight", kEscalatorRight, 10, 50, true,
     [] { return static_cast<BaseElementNode*>(EscalatorElementNode::create(false)); }},
    {"activeButton", kActiveButton, 11, 48, true, make<ActiveButtonElementNode>},
    {"ice", kIce, 10, 51, true, make<IceElementNode>},
    {"firePlatform", kFirePlatform, 10, 52, true, make<FirePlatformElementNode>},
    {"gum", kGum, 10, 53, true, make<GumElementNode>},
    {"star", kStar, 11, 54, true, make<StarElementNode>},
    {"rocket", kRocket, 19, 55, true, make<RocketElementNode>},
    {"water", kWater, 20, 57, true, make<WaterElementNode>},
    {"arrow", kArrow, 11, 58, true, make<ArrowElementNode>},
    {"lightning", kLightning, 11, 59, true, make<LightningElementNode>},
    {"hero", kHero, 12, kNoTag, true, make<HeroNode>},
    {"spikeSurprise", kSpikeSurprise, 11, 60, true,
     [] { return static_cast<BaseElementNode*>(SpikeSurpriseElementNode::create()); }},
};

} // namespace

std::span<const ElementKind> elementKinds() {
    return kKinds;
}

// Also finds kinds that files never hold: code 23 gives the "rectWall" row, while
// findFileKind("rectWall") gives null.
const ElementKind* findElementKind(int code) {
    for (const ElementKind& k : kKinds) {
        if (k.code == code) return &k;
    }
    return nullptr;
}

const ElementKind* findFileKind(const std::string& levelName) {
    for (const ElementKind& k : kKinds) {
        // The match is exact, including upper and lower case.
        if (k.inLevelFiles && levelName == k.name) return &k;
    }
    return nullptr;
}

int elementCodeForName(const std::string& levelName) {
    const ElementKind* kind = findFileKind(levelName);
    // No row uses kUnknown (12), so passing it on to findElementKind gives null. "rectWall" maps
    // to it as well, not to 23.
    return kind ? kind->code : kUnknown;
}

void takeKindIdentity(engine::Node& element, int code) {
    const ElementKind* kind = findElementKind(code);
    // With an unknown code the element keeps the name and tag it had.
    if (!kind) {
        engine::logf(engine::LogLevel::Error, "element kind %d is not in the kind table", code);
        return;
    }
    element.setName(kind->name);
    // The hero's row has no tag, so its node's tag is left as it was.
    if (kind->nodeTag != kNoTag) element.setTag(kind->nodeTag);
}

BaseElementNode* makeElement(const ElementKind& kind, const engine::Vec2& p1, const engine::Vec2& p2,
                             bool needFlip) {
    // Only fully equal points are refused. A vertical pair such as (10, 20) and (10, 50) goes on,
    // and a kind that uses rectFromPoints then gets a width of 0.
    if (p1 == p2) return nullptr;
    BaseElementNode* element = kind.create();
    if (!element) {
        engine::logf(engine::LogLevel::Warning, "element \"%s\" (code %d) could not be built; left out",
                     kind.name, kind.code);
        return nullptr;
    }
    // The flag goes in before the build, so that an initWithPoints that reads it finds it set.
    element->setNeedFlip(needFlip);
    element->initWithPoints(p1, p2);
    return element;
}

BaseElementNode* makeElement(const BlockRecord& record, bool needFlip) {
    const ElementKind* kind = findFileKind(record.name);
    // An unknown name gives null without a log line; only a kind whose create function fails is
    // logged.
    return kind ? makeElement(*kind, record.p1, record.p2, needFlip) : nullptr;
}
