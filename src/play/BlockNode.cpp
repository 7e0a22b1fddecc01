/*
 * Fills a block from its parsed records: initWithArray reads them, addNextElement makes an element
 * for each record whose name has a kind, and then the floor line and side walls are added. Records
 * and generated parts both end in add, which creates, parents and starts the element and remembers
 * the hero.
 */
#include "play/BlockNode.h"

#include "elements/ElementKinds.h"
#include "game/BlockFormat.h"
#include "play/BaseElementNode.h"
#include "play/HeroNode.h"

#include "engine/base/Log.h"

#include <algorithm>

using namespace engine;

BlockNode* BlockNode::create() {
    return createWithInit<BlockNode>();
}

bool BlockNode::init() {
    if (!Node::init()) return false;
    elementIndex = 0;
    hero = nullptr;
    return true;
}

void BlockNode::initWithArray(const ValueVector* elements, bool mirrored, const std::string& levelName) {
    using blockformat::kBlockWidth, blockformat::kWallWidth;
    elementIndex = 0;
    blockformat::Block read =
        elements ? blockformat::readBlock(*elements, mirrored, levelName) : blockformat::Block{};
    records = std::move(read.records);
    isMirrored = mirrored;
    setContentSize(read.size);
    addNextElement();
    // The hero pointer is set while the records are added, so this check has to follow
    // addNextElement.
    if (elements && !levelName.empty()) {
        // The level still starts, so the one who made the file sees what came out of it.
        const bool hasFinish = std::any_of(records.begin(), records.end(),
                                           [](const BlockRecord& r) { return r.name == "finish"; });
        if (!hero) logf(LogLevel::Warning, "level \"%s\" has no hero record", levelName.c_str());
        if (!hasFinish) logf(LogLevel::Warning, "level \"%s\" has no finish record", levelName.c_str());
    }
    if (getPositionY() == 0) addElement(elementcode::kLine, 0, 0, kBlockWidth, 0, false);
    const float height = getContentSize().height;
    // A block 1500 high gets pieces starting at 0, 1000, 2000 and 3000, so the walls end at 4000.
    for (int j = 0; j < height + kWallOverhang; j += kWallSegment) {
        addElement(elementcode::kRectWall, 0, j, kWallWidth, j + kWallSegment, true);
        addElement(elementcode::kRectWall, kBlockWidth - kWallWidth, j, kBlockWidth, j + kWallSegment, false);
    }
}

void BlockNode::addNextElement() {
    // The index is a member and stops at the end, so a second call adds nothing until
    // initWithArray resets it; names without a kind are passed over.
    for (; elementIndex < int(records.size()); ++elementIndex) {
        const BlockRecord& r = records[std::size_t(elementIndex)];
        if (const ElementKind* kind = findFileKind(r.name)) add(*kind, r.p1, r.p2, false);
    }
}

BaseElementNode* BlockNode::addElement(int code, int x1, int y1, int x2, int y2, bool needFlip) {
    const ElementKind* kind = findElementKind(code);
    return kind ? add(*kind, Vec2(float(x1), float(y1)), Vec2(float(x2), float(y2)), needFlip) : nullptr;
}

BaseElementNode* BlockNode::add(const ElementKind& kind, const Vec2& p1, const Vec2& p2, bool needFlip) {
    BaseElementNode* element = makeElement(kind, p1, p2, needFlip);
    if (!element) return nullptr;
    // With several hero records the last one made is kept.
    if (kind.code == elementcode::kHero) hero = static_cast<HeroNode*>(element);
    addChild(element, kind.drawOrder);
    element->run();
    return element;
}
