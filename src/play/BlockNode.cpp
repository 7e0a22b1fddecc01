#include "play/BlockNode.h"

#include "engine/base/Log.h"
#include "game/BlockFormat.h"
#include "play/BaseElementNode.h"
#include "play/ElementKinds.h"
#include "play/HeroNode.h"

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

void BlockNode::initWithArray(const ValueVector* elements, bool mirrored) {
    elementIndex = 0;
    elementsArray = elements;
    isMirrored = mirrored;
    setContentSize(elements ? blockformat::blockSize(*elements) : Size(0, 0));
    addNextElement();
    if (getPositionY() == 0) addElement(kLineCode, 0, 0, 960, 0, false);
    const float height = getContentSize().height;
    for (int j = 0; j < height + kWallOverhang; j += kWallSegment) {
        addElement(kRectWallCode, 0, j, 40, j + kWallSegment, true);
        addElement(kRectWallCode, 920, j, 960, j + kWallSegment, false);
    }
}

void BlockNode::addNextElement() {
    if (!elementsArray) return;
    for (; elementIndex < int(elementsArray->size()); ++elementIndex) {
        const Value& v = (*elementsArray)[std::size_t(elementIndex)];
        if (v.getType() != Value::Type::MAP) continue;
        const ValueMap& record = v.asValueMap();
        const Value* name = record.find("name");
        const Value *x1 = record.find("x1"), *y1 = record.find("y1"), *x2 = record.find("x2"),
                    *y2 = record.find("y2");
        if (!name || !x1 || !y1 || !x2 || !y2) continue;
        int ax = x1->asInt(), bx = x2->asInt();
        if (isMirrored) {
            ax = int(blockformat::kBlockWidth) - ax;
            bx = int(blockformat::kBlockWidth) - bx;
        }
        addElement(elementCodeForName(name->asString()), ax, y1->asInt(), bx, y2->asInt(), false);
    }
}

BaseElementNode* BlockNode::addElement(int code, int x1, int y1, int x2, int y2, bool needFlip) {
    if (x1 == x2 && y1 == y2) return nullptr;
    const ElementKind* kind = findElementKind(code);
    if (!kind) return nullptr;
    BaseElementNode* element = kind->create();
    if (!element) {
        logf(LogLevel::Warning, "BlockNode: element of code %d could not be built; skipped", code);
        return nullptr;
    }
    if (code == kHeroCode) hero = static_cast<HeroNode*>(element);
    element->setNeedFlip(needFlip);
    element->initWithPoints(Vec2(float(x1), float(y1)), Vec2(float(x2), float(y2)));
    addChild(element, kind->drawOrder);
    element->run();
    return element;
}
