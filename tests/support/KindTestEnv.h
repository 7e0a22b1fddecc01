#pragma once
// Set-up for testing one element kind against the real hero: a level of the floor and a hero
// at x = 200, with the kind built the way the block factory builds it and added to the block.
#include "support/KindTestHelpers.h"
#include "support/PlayTestEnv.h"
#include "support/RecordedAudio.h"

#include "engine/events/Event.h"
#include "engine/physics/PhysicsShape.h"
#include "play/BlockNode.h"

namespace playtest {

class KindTest : public PlayTest {
  protected:
    // `speed` 0 holds the hero where it landed.
    void startWithHero(float speed = 360, int heroX = 200) {
        writeLevel({{"hero", heroX, 0, heroX + 100, 0}});
        start();
        ASSERT_NE(hero(), nullptr);
        hero()->setHeroSpeed(speed);
        ASSERT_TRUE(settle());
    }
    // create and init, initWithPoints, added with drawing order 11, run.
    template <class T> T* add(const engine::Vec2& p1, const engine::Vec2& p2) {
        T* element = engine::createWithInit<T>();
        element->initWithPoints(p1, p2);
        playLayer()->getBlock()->addChild(element, 11);
        element->run();
        return element;
    }
    // Whether a touch at `local` (the element's own space) picks the element.
    static bool touchAt(BaseElementNode* element, engine::Vec2 local) {
        return element->touchInElement(engine::Touch::create(0, element->convertToWorldSpace(local)));
    }
    // The element's body is one static, unsensed box of `size` at `offset`.
    static void expectUnsensedBox(BaseElementNode* e, engine::Size size, engine::Vec2 offset) {
        engine::PhysicsBody* body = e->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(body->getTag(), kElementBodyTag);
        EXPECT_EQ(body->getCategoryBitmask(), 1);
        EXPECT_EQ(body->getCollisionBitmask(), 8);
        EXPECT_EQ(body->getContactTestBitmask(), -1);
        ASSERT_EQ(body->getShapes().size(), 1u);
        EXPECT_EQ(body->getFirstShape()->getSize(), size);
        EXPECT_EQ(body->getFirstShape()->getOffset(), offset);
    }

    RecordedAudio audio;
};

} // namespace playtest
