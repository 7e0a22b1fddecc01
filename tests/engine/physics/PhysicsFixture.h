#pragma once
// A running scene with a physics world set up as in play (gravity (0, -2000), 10 substeps),
// helpers that make box nodes, and a listener that writes down every contact it hears.
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korvo::test {

// Mask set-ups the game uses: the two element configurations, the hero's sensors and the
// death fragments.
struct Masks {
    int category = -1, collision = -1, contactTest = -1;
    bool sensor = false;
};
inline constexpr Masks kDefaultMasks{};
inline constexpr Masks kSensedElement{-1, -1, -1, false};
inline constexpr Masks kUnsensedElement{1, 8, -1, false};
inline constexpr Masks kHeroSensor{1, 3, 4, true};
inline constexpr Masks kFragment{1, 8, -1, false};

inline void applyMasks(engine::PhysicsShape* s, const Masks& m) {
    s->setCategoryBitmask(m.category);
    s->setCollisionBitmask(m.collision);
    s->setContactTestBitmask(m.contactTest);
    s->setSensor(m.sensor);
}

struct ContactLog {
    struct Entry {
        std::string what; // "begin", "separate", "presolve"
        engine::PhysicsShape* a;
        engine::PhysicsShape* b;
    };
    std::vector<Entry> entries;
    int count(const std::string& what) const {
        int n = 0;
        for (auto& e : entries)
            n += e.what == what;
        return n;
    }
    // Contacts of one kind that involve `shape`.
    int count(const std::string& what, const engine::PhysicsShape* shape) const {
        int n = 0;
        for (auto& e : entries)
            n += e.what == what && (e.a == shape || e.b == shape);
        return n;
    }
};

// Boxes dropped in tests do not bounce, so that one landing is one contact.
inline constexpr engine::PhysicsMaterial kNoBounce{0.1f, 0, 0.5f};

class PhysicsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = engine::Scene::createWithPhysics();
        world = scene->getPhysicsWorld();
        world->setGravity({0, -2000});
        world->setSubsteps(10);
        harness.run(scene);
        listener = engine::EventListenerPhysicsContact::create();
        listener->onContactBegin = [this](engine::PhysicsContact& c) {
            log.entries.push_back({"begin", c.getShapeA(), c.getShapeB()});
            return onBegin ? onBegin(c) : true;
        };
        listener->onContactPreSolve = [this](engine::PhysicsContact& c, engine::PhysicsContactPreSolve&) {
            log.entries.push_back({"presolve", c.getShapeA(), c.getShapeB()});
            return true;
        };
        listener->onContactSeparate = [this](engine::PhysicsContact& c) {
            log.entries.push_back({"separate", c.getShapeA(), c.getShapeB()});
            if (onSeparate) onSeparate(c);
        };
        engine::Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    }

    // Contacts still open when the engine is reset end with separates; nobody here listens then.
    void TearDown() override {
        engine::Director::getInstance()->getEventDispatcher().removeEventListener(listener);
        onBegin = nullptr;
        onSeparate = nullptr;
    }

    // A node at `position` (its bottom-left corner) with a box body of its content size.
    engine::Node* addBox(engine::Node* parent, engine::Vec2 position, engine::Size size, bool dynamic,
                         const engine::PhysicsMaterial& material = kNoBounce,
                         const Masks& masks = kDefaultMasks) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(size);
        node->setPosition(position);
        engine::PhysicsBody* body = engine::PhysicsBody::createBox(size, material);
        body->setDynamic(dynamic);
        applyMasks(body->getFirstShape(), masks);
        node->addComponent(body);
        parent->addChild(node);
        return node;
    }
    engine::Node* addFloor(engine::Vec2 position = {0, -35}, engine::Size size = {960, 40},
                           const Masks& masks = kDefaultMasks) {
        return addBox(scene, position, size, false, engine::PHYSICSBODY_MATERIAL_DEFAULT, masks);
    }

    Harness harness;
    engine::Scene* scene = nullptr;
    engine::PhysicsWorld* world = nullptr;
    engine::EventListenerPhysicsContact* listener = nullptr;
    ContactLog log;
    std::function<bool(engine::PhysicsContact&)> onBegin;
    std::function<void(engine::PhysicsContact&)> onSeparate;
};

inline constexpr engine::PhysicsMaterial kHeroMaterial{0, 0, 0};

} // namespace korvo::test
