#pragma once
// Helpers for tests of single element kinds placed straight into a running level's block.
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "play/BaseElementNode.h"

#include <gtest/gtest.h>

namespace playtest {

// Builds an element the way the block factory does: create, mirror flag, points, added with
// its drawing order, run.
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

// A static element body that meets only the hero's main box, not its sensors.
inline void expectUnsensedBody(engine::PhysicsBody* body) {
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getTag(), kElementBodyTag);
    EXPECT_EQ(body->getCategoryBitmask(), 1);
    EXPECT_EQ(body->getCollisionBitmask(), 8);
    EXPECT_EQ(body->getContactTestBitmask(), -1);
    EXPECT_FALSE(body->isDynamic());
}

} // namespace playtest
