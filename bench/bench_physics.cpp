// One play frame of physics: a hero body (main box and three sensors) running along a floor
// between two walls, among 300 static blocks, at 10 substeps. Stepped through our world and,
// for comparison, the same shapes stepped directly with Chipmunk.
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <vector>

using namespace engine;

namespace {

// Both versions use this count: the world through setSubsteps, the direct loop by stepping
// kFrameTime / 10 ten times per frame, so their figures cover the same simulated time.
constexpr int kSubsteps = 10;
constexpr float kHeroSpeed = 360;

// x and y are the lower left corner; the floor at y -35 with height 40 therefore has its top at y
// 5, where the hero starts.
struct Block {
    float x, y, w, h;
};

// The floor, the two side walls and a grid of blocks above the hero's path.
std::vector<Block> levelBlocks(int count) {
    std::vector<Block> blocks{{0, -35, 960, 40}, {-40, -35, 40, 5000}, {960, -35, 40, 5000}};
    // The count includes the floor and walls, so 300 gives 297 grid blocks in rows of ten; the
    // last, i = 296, lies in column 6 of row 29, at (580, 2150). A count of 3 or less adds none.
    for (int i = 0; static_cast<int>(blocks.size()) < count; ++i)
        blocks.push_back({40.f + (i % 10) * 90.f, 120.f + (i / 10) * 70.f, 60, 20});
    return blocks;
}

// ox and oy move the box's centre away from the body's centre.
struct HeroShape {
    float w, h, ox, oy;
    bool sensor;
};
// The main box reaches 15 from the centre; the side sensors span 12 to 22, so they stick out 7
// beyond it and touch a wall first.
constexpr HeroShape kHeroShapes[] = {
    {30, 30, 0, 0, false}, {10, 20, 17, 0, true}, {10, 20, -17, 0, true}, {20, 10, 0, -17, true}};

// ---- through our world ----

void BM_WorldFrame(benchmark::State& state) {
    const bool movingCamera = state.range(0) != 0;
    const bool frameOnLayer = state.range(1) != 0;
    Director* d = Director::getInstance();
    d->reset();
    Scene* scene = Scene::createWithPhysics();
    d->runWithScene(scene);
    PhysicsWorld* world = scene->getPhysicsWorld();
    world->setGravity({0, -2000});
    world->setSubsteps(kSubsteps);
    Node* layer = Node::create();
    scene->addChild(layer);
    if (frameOnLayer) world->setFrameNode(layer);

    for (const Block& b : levelBlocks(300)) {
        Node* n = Node::create();
        n->setContentSize({b.w, b.h});
        n->setPosition({b.x, b.y});
        PhysicsBody* body = PhysicsBody::createBox({b.w, b.h});
        body->setDynamic(false);
        body->setTag(37);
        n->addComponent(body);
        layer->addChild(n);
    }
    Node* hero = Node::create();
    hero->setContentSize({30, 30});
    hero->setPosition({100, 5});
    PhysicsBody* heroBody = PhysicsBody::create();
    for (const HeroShape& s : kHeroShapes) {
        PhysicsShape* shape =
            heroBody->addShape(PhysicsShape::createBox({s.w, s.h}, {0, 0, 0}, {s.ox, s.oy}));
        if (s.sensor) {
            shape->setSensor(true);
            shape->setCategoryBitmask(1);
            shape->setCollisionBitmask(3);
            shape->setContactTestBitmask(4);
        }
    }
    heroBody->setRotationEnable(false);
    hero->addComponent(heroBody);
    layer->addChild(hero);

    float speed = kHeroSpeed;
    auto* listener = EventListenerPhysicsContact::create();
    // The listener holds speed and hero by reference, so it must not be called once this function
    // has returned. A contact that begins with x between 40 and 880 leaves the direction alone.
    listener->onContactBegin = [&](PhysicsContact& c) {
        if (c.getShapeA()->getTag() == 0 && c.getShapeB()->getTag() == 0) {
            float x = hero->getPositionX();
            if (x < 40) speed = kHeroSpeed;
            if (x > 880) speed = -kHeroSpeed;
        }
        return true;
    };
    d->getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    float cameraY = 0;
    for (auto _ : state) {
        // Only x is overwritten: keeping y lets gravity build up, while the forced x keeps a wall
        // contact from stopping the run for good.
        Vec2 v = heroBody->getVelocity();
        heroBody->setVelocity({speed, v.y});
        // The layer sinks half a unit further each frame and carries the hero and all blocks with
        // it, since they are its children.
        if (movingCamera) layer->setPosition({0, cameraY -= 0.5f});
        world->step(Director::kFrameTime);
    }
    // Read before the reset, which ends the scene the hero belongs to.
    benchmark::DoNotOptimize(hero->getPositionX());
    d->reset();
}
BENCHMARK(BM_WorldFrame)->ArgNames({"camera", "frameOnLayer"})->Args({0, 0})->Args({1, 0})->Args({1, 1});

// 300 dynamic boxes (the size of the hero's death fragments) dropped into a walled pit and
// left to settle: the world's cost when everything moves its node.
void BM_WorldDynamicPile(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->reset();
    Scene* scene = Scene::createWithPhysics();
    d->runWithScene(scene);
    PhysicsWorld* world = scene->getPhysicsWorld();
    world->setGravity({0, -2000});
    world->setSubsteps(kSubsteps);
    auto addBox = [&](Vec2 pos, Size size, bool dynamic) {
        Node* n = Node::create();
        n->setContentSize(size);
        n->setPosition(pos);
        PhysicsBody* body = PhysicsBody::createBox(size);
        body->setDynamic(dynamic);
        n->addComponent(body);
        scene->addChild(n);
    };
    for (const Block& b : levelBlocks(3))
        addBox({b.x, b.y}, {b.w, b.h}, false);
    // Ten rows of thirty, 30 apart for boxes of 15, so none overlap at the start; the last one, i
    // = 299, starts at (890, 310), inside the right wall at 960.
    for (int i = 0; i < 300; ++i)
        addBox({20.f + (i % 30) * 30.f, 40.f + (i / 30) * 30.f}, {15, 15}, true);
    // The boxes are dropped once, not per iteration, so a longer run gives the settled pile more
    // weight in the average.
    for (auto _ : state)
        world->step(Director::kFrameTime);
    state.SetItemsProcessed(state.iterations()); // frames per second
    d->reset();
}
BENCHMARK(BM_WorldDynamicPile);

// ---- directly with Chipmunk ----

cpBool directBegin(cpArbiter*, cpSpace*, cpDataPointer) {
    // True lets the collision go on to be solved; false would make Chipmunk ignore the pair until
    // it separates.
    return cpTrue;
}

void BM_DirectChipmunkFrame(benchmark::State& state) {
    cpSpace* space = cpSpaceNew();
    cpSpaceSetGravity(space, cpv(0, -2000));
    cpCollisionHandler* h = cpSpaceAddDefaultCollisionHandler(space);
    h->beginFunc = directBegin;
    std::vector<cpBody*> bodies;
    std::vector<cpShape*> shapes;
    for (const Block& b : levelBlocks(300)) {
        cpBody* body = cpBodyNewStatic();
        cpBodySetPosition(body, cpv(b.x, b.y));
        cpSpaceAddBody(space, body);
        // The box runs from (0, 0) to (w, h), so the body's position is the block's corner; the
        // hero's boxes are centred on their body instead.
        cpShape* s = cpBoxShapeNew2(body, cpBBNew(0, 0, b.w, b.h), 0);
        cpShapeSetElasticity(s, 0.5);
        cpShapeSetFriction(s, 0.5);
        cpSpaceAddShape(space, s);
        bodies.push_back(body);
        shapes.push_back(s);
    }
    // An infinite moment keeps the hero from turning, as setRotationEnable(false) does in the
    // world version.
    cpBody* hero = cpSpaceAddBody(space, cpBodyNew(1, INFINITY));
    // The centre of a 30 by 30 box whose corner is at (100, 5): 100 + 15 and 5 + 15.
    cpBodySetPosition(hero, cpv(115, 20));
    for (const HeroShape& hs : kHeroShapes) {
        cpShape* s = cpBoxShapeNew2(hero, cpBBNewForExtents(cpv(hs.ox, hs.oy), hs.w / 2, hs.h / 2), 0);
        // Chipmunk multiplies the values of two touching shapes, so these zeros cancel the blocks'
        // 0.5: the hero neither bounces nor is slowed by friction.
        cpShapeSetElasticity(s, 0);
        cpShapeSetFriction(s, 0);
        if (hs.sensor) {
            cpShapeSetSensor(s, cpTrue);
            // One mask, 3 | 4 = 7, stands in for the separate collision and contact test masks of
            // the world version.
            cpShapeSetFilter(s, cpShapeFilterNew(CP_NO_GROUP, 1, 3 | 4));
        }
        cpSpaceAddShape(space, s);
        shapes.push_back(s);
    }
    cpFloat speed = kHeroSpeed;
    for (auto _ : state) {
        cpVect p = cpBodyGetPosition(hero);
        // The world version's turning points, 40 and 880, moved by the half width of 15 because
        // this position is the centre. They are tested every frame here, not on contact.
        if (p.x < 55) speed = kHeroSpeed;
        if (p.x > 895) speed = -kHeroSpeed;
        cpBodySetVelocity(hero, cpv(speed, cpBodyGetVelocity(hero).y));
        for (int i = 0; i < kSubsteps; ++i)
            cpSpaceStep(space, Director::kFrameTime / kSubsteps);
    }
    benchmark::DoNotOptimize(cpBodyGetPosition(hero).x);
    // Shapes go before the bodies they point to, and each leaves the space before it is freed.
    // Freeing the space releases neither, and the hero is not in bodies, so it is freed on its
    // own.
    for (cpShape* s : shapes) {
        cpSpaceRemoveShape(space, s);
        cpShapeFree(s);
    }
    cpSpaceRemoveBody(space, hero);
    cpBodyFree(hero);
    for (cpBody* b : bodies) {
        cpSpaceRemoveBody(space, b);
        cpBodyFree(b);
    }
    cpSpaceFree(space);
}
BENCHMARK(BM_DirectChipmunkFrame);

} // namespace

BENCHMARK_MAIN();
