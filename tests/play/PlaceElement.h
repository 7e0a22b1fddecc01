#pragma once
// Builds an element the way the block factory does (create, mirror flag, points, added with
// its drawing order, run), for kinds a test places straight into a running level's block.
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"

namespace playtest {

template <class T>
T* placeElement(engine::Node* block, const engine::Vec2& p1, const engine::Vec2& p2, int drawOrder,
                bool needFlip = false) {
    T* element = engine::createWithInit<T>();
    if (!element) return nullptr;
    element->setNeedFlip(needFlip);
    element->initWithPoints(p1, p2);
    block->addChild(element, drawOrder);
    element->run();
    return element;
}

} // namespace playtest
