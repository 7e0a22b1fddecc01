#include "engine/physics/PhysicsWorld.h"

#include "engine/base/Director.h"
#include "engine/base/FloatBits.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <string>
#include <unistd.h>

namespace engine {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Transform from `node`'s space into `frame`'s space, and a number that changes whenever any
// transform on the way does (transform versions only grow, so a sum weighted by position in
// the chain is enough to notice a change, and the node pointers notice re-parenting).
uint64_t chainSignature(const Node* node, const Node* frame) {
    uint64_t sig = 1469598103934665603ull;
    for (const Node* n = node; n && n != frame; n = n->getParent()) {
        sig = (sig ^ reinterpret_cast<uintptr_t>(n)) * 1099511628211ull;
        sig = (sig ^ n->getTransformVersion()) * 1099511628211ull;
    }
    return sig;
}

AffineTransform toFrame(const Node* node, const Node* frame) {
    if (node == frame) return AffineTransform::IDENTITY;
    AffineTransform t = node->getNodeToParentTransform();
    const Node* p = node->getParent();
    for (; p && p != frame; p = p->getParent())
        t = t.concat(p->getNodeToParentTransform());
    if (!p && frame) t = t.concat(frame->getWorldToNodeTransform()); // frame is not an ancestor
    return t;
}

PhysicsShape* shapeOf(cpShape* s) {
    return s ? static_cast<PhysicsShape*>(cpShapeGetUserData(s)) : nullptr;
}

// Calls `fn` with every active contact listener, in delivery order.
template <class F> void forEachContactListener(F&& fn) {
    Director::getInstance()->getEventDispatcher().forEachListener(
        EventListenerPhysicsContact::LISTENER_ID, [&](EventListener* l) {
            fn(*static_cast<EventListenerPhysicsContact*>(l));
            return false;
        });
}

// Whether a contact listener has the callback `Member`. Nearly every contact is solid and
// is solved each substep, but the game listens only for begins and separates, so the
// deliveries of each solve are skipped when nobody has a callback for them.
template <auto Member> bool someContactListenerHas() {
    return Director::getInstance()->getEventDispatcher().anyListener(
        EventListenerPhysicsContact::LISTENER_ID, [](const EventListener* l) {
            return static_cast<bool>(static_cast<const EventListenerPhysicsContact*>(l)->*Member);
        });
}

} // namespace

struct PhysicsWorld::Callbacks {
    static cpBool begin(cpArbiter* arb, cpSpace*, cpDataPointer world) {
        return static_cast<PhysicsWorld*>(world)->contactBegin(arb) ? cpTrue : cpFalse;
    }
    static cpBool preSolve(cpArbiter* arb, cpSpace*, cpDataPointer world) {
        return static_cast<PhysicsWorld*>(world)->contactPreSolve(arb) ? cpTrue : cpFalse;
    }
    static void postSolve(cpArbiter* arb, cpSpace*, cpDataPointer world) {
        static_cast<PhysicsWorld*>(world)->contactPostSolve(arb);
    }
    static void separate(cpArbiter* arb, cpSpace*, cpDataPointer world) {
        static_cast<PhysicsWorld*>(world)->contactSeparate(arb);
    }
    static void postStep(cpSpace*, void* world, void*) { static_cast<PhysicsWorld*>(world)->flushPending(); }
};

namespace {

// Debian's Chipmunk is built with its debug checks on and announces that on standard output
// when the first space is made. Standard output is for what our programs mean to print (a
// replay's result line), so that first announcement goes to the log instead.
cpSpace* newSpaceQuietly() {
    static bool announced = false;
    if (announced) return cpSpaceNew();
    announced = true;
    std::fflush(stdout);
    FILE* capture = std::tmpfile();
    const int saved = capture ? dup(STDOUT_FILENO) : -1;
    if (saved < 0 || dup2(fileno(capture), STDOUT_FILENO) < 0) {
        if (saved >= 0) close(saved);
        if (capture) std::fclose(capture);
        return cpSpaceNew();
    }
    cpSpace* space = cpSpaceNew();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::rewind(capture);
    char line[512];
    while (std::fgets(line, sizeof line, capture)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (!text.empty()) log(LogLevel::Debug, "physics: " + text);
    }
    std::fclose(capture);
    return space;
}

} // namespace

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene), _space(newSpaceQuietly()) {
    cpSpaceSetGravity(_space, cpv(0, -98));
    cpSpaceSetUserData(_space, this);
    // Every pair comes to the world's callbacks through the space's own default handler.
    // cpSpaceAddDefaultCollisionHandler would also switch on wildcard handlers, and the solver
    // would then look up two more handlers for every touching pair on every substep, for
    // callbacks that are never called.
    cpCollisionHandler& h = _space->defaultHandler;
    h.userData = this;
    h.beginFunc = &Callbacks::begin;
    h.preSolveFunc = &Callbacks::preSolve;
    h.postSolveFunc = &Callbacks::postSolve;
    h.separateFunc = &Callbacks::separate;
}

PhysicsWorld::~PhysicsWorld() {
    // Listeners hear nothing from here on; every body is taken out and forgets this world.
    _destroying = true;
    flushPending();
    std::vector<PhysicsBody*> bodies;
    for (PhysicsBody* b : _bodies)
        if (b) {
            b->retain();
            bodies.push_back(b);
        }
    for (PhysicsBody* b : bodies) {
        apply(b);
        b->release();
    }
    compactBodies(true);
    for (PhysicsBody* b : _syncQueue) {
        b->_syncQueued = false;
        b->release();
    }
    for (PhysicsShape* s : _unindexed)
        s->release();
    for (auto& c : _contacts) {
        if (c->_shapeA) c->_shapeA->release();
        if (c->_shapeB) c->_shapeB->release();
        c->_shapeA = c->_shapeB = nullptr;
    }
    if (_frameNode) _frameNode->release();
    cpSpaceFree(_space);
}

// ---- settings ----

void PhysicsWorld::setGravity(const Vec2& gravity) {
    cpSpaceSetGravity(_space, cpv(gravity.x, gravity.y));
}

Vec2 PhysicsWorld::getGravity() const {
    cpVect g = cpSpaceGetGravity(_space);
    return {static_cast<float>(g.x), static_cast<float>(g.y)};
}

void PhysicsWorld::setSubsteps(int substeps) {
    _substeps = std::max(1, substeps);
}

void PhysicsWorld::setSpeed(float speed) {
    _speed = std::max(0.f, speed);
}

void PhysicsWorld::setFrameNode(Node* node) {
    setRetained(_frameNode, node);
    for (PhysicsBody* b : _bodies)
        if (b) b->_placedSignature = 0; // every body is placed again in the new coordinates
    _resyncAll = true;
}

Node* PhysicsWorld::getFrameNode() const {
    return _frameNode ? _frameNode : _scene;
}

bool PhysicsWorld::isLocked() const {
    return cpSpaceIsLocked(_space);
}

std::vector<PhysicsBody*> PhysicsWorld::getAllBodies() const {
    std::vector<PhysicsBody*> out;
    for (PhysicsBody* b : _bodies)
        if (b && b->_inSpace && b->isActive()) out.push_back(b);
    return out;
}

// ---- membership and deferred changes ----

void PhysicsWorld::join(PhysicsBody* body) {
    if (body->_world && body->_world != this) {
        log(LogLevel::Warning,
            "PhysicsWorld: a body entered a second world before leaving the first; ignored");
        return;
    }
    if (!body->_world) {
        body->_world = this;
        body->retain();
        body->_worldSlot = _bodies.size();
        _bodies.push_back(body);
    }
    body->_joined = true;
    body->_placedSignature = 0;
    if (body->_inSpace) queueSync(body); // otherwise placed as it goes in
    requestApply(body);
}

void PhysicsWorld::requestApply(PhysicsBody* body) {
    noteDynamicChange(body);
    if (cpSpaceIsLocked(_space) || _applyDepth > 0) {
        if (!body->_pending) {
            body->_pending = true;
            body->retain();
            _pending.push_back(body);
        }
        // Runs when the solver unlocks; a no-op when the key is already queued.
        if (cpSpaceIsLocked(_space)) cpSpaceAddPostStepCallback(_space, &Callbacks::postStep, this, nullptr);
        return;
    }
    body->retain();
    ++_applyDepth;
    apply(body);
    --_applyDepth;
    body->release();
    flushPending();
}

void PhysicsWorld::flushPending() {
    if (_applyDepth > 0 || cpSpaceIsLocked(_space)) return;
    ++_applyDepth;
    // Applying can queue more (listeners hear separates while shapes leave); drain them all.
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        PhysicsBody* b = _pending[i];
        b->_pending = false;
        apply(b);
    }
    std::vector<PhysicsBody*> done;
    done.swap(_pending);
    --_applyDepth;
    for (PhysicsBody* b : done)
        b->release();
    compactBodies();
}

void PhysicsWorld::noteDynamicChange(const PhysicsBody* body) {
    // Wanting to be dynamic, or still dynamic in the solver: the list of dynamic bodies may change.
    if (body->_dynamic || cpBodyGetType(body->_cpBody) == CP_BODY_TYPE_DYNAMIC) _dynamicDirty = true;
}

void PhysicsWorld::takeOutOfSpace(PhysicsBody* body) {
    // Separate reports may change the body's shapes; those it had stay alive until all are
    // out. Nearly every body has one or two, copied on the stack: a level leaving the stage
    // made and freed a list for each of its thousands of bodies.
    constexpr std::size_t kOnStack = 4;
    PhysicsShape* onStack[kOnStack];
    std::vector<PhysicsShape*> onHeap;
    std::span<PhysicsShape*> shapes;
    if (body->_shapes.size() <= kOnStack) {
        std::copy(body->_shapes.begin(), body->_shapes.end(), onStack);
        shapes = std::span<PhysicsShape*>(onStack, body->_shapes.size());
    } else {
        onHeap = body->_shapes;
        shapes = onHeap;
    }
    for (PhysicsShape* s : shapes)
        s->retain();
    for (PhysicsShape* s : shapes) {
        if (s->_inSpace) removeShapeFromSpace(s); // reports separate for what it touched
    }
    for (PhysicsShape* s : shapes)
        s->release();
    if (body->_inSpace) {
        body->_inSpace = false;
        removeBodyFromSpace(body);
    }
}

void PhysicsWorld::apply(PhysicsBody* body) {
    if (body->_world != this) return;
    noteDynamicChange(body);
    std::vector<PhysicsShape*> dropped;
    dropped.swap(body->_droppedShapes);
    for (PhysicsShape* s : dropped) {
        if (s->_inSpace) removeShapeFromSpace(s);
        s->detach();
        s->release();
    }

    bool want = !_destroying && body->isActive();
    cpBodyType type = body->_dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC;
    if (body->_inSpace && (!want || cpBodyGetType(body->_cpBody) != type)) takeOutOfSpace(body);
    if (!body->_inSpace && cpBodyGetType(body->_cpBody) != type) {
        cpBodySetType(body->_cpBody, type);
        body->_massDirty = true;
    }

    if (!want) {
        if (!body->_joined || _destroying) {
            // Leaving for good: forget it (the caller still holds a reference).
            std::size_t slot = body->_worldSlot;
            if (slot >= _bodies.size() || _bodies[slot] != body)
                slot = std::size_t(std::find(_bodies.begin(), _bodies.end(), body) - _bodies.begin());
            if (slot < _bodies.size()) {
                _bodies[slot] = nullptr;
                ++_bodyHoles;
                body->_world = nullptr;
                body->_joined = false;
                body->release();
            }
            if (!_iterating) compactBodies();
        }
        return;
    }

    bool moved = body->updateGeometry(false);
    if (body->_dynamic && body->_massDirty) body->updateMass();
    if (!body->_inSpace) {
        placeBody(body, false);
        addBodyToSpace(body);
        body->_inSpace = true;
    }
    // Adding a shape never changes the body's list, so it is walked in place (a copy per body
    // was one allocation for every element of a level entering).
    for (std::size_t i = 0; i < body->_shapes.size(); ++i) {
        PhysicsShape* s = body->_shapes[i];
        if (!s->_inSpace && s->getBody() == body) addShapeToSpace(s);
    }
    if (moved) cpSpaceReindexShapesForBody(_space, body->_cpBody);
}

void PhysicsWorld::compactBodies(bool force) {
    if (_iterating || _bodyHoles == 0) return;
    // A scene letting go of all its bodies would otherwise sweep the list once per body.
    if (!force && _bodyHoles * 2 <= _bodies.size() + 32) return;
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), nullptr), _bodies.end());
    for (std::size_t i = 0; i < _bodies.size(); ++i)
        _bodies[i]->_worldSlot = i;
    _bodyHoles = 0;
    _dynamicDirty = true;
}

// The solver finds a body to remove by walking its whole list, which makes a scene of n
// static bodies cost n² to leave. Static bodies remember their place in that list instead
// and are taken out by swapping the last one into it, as the solver itself would.
void PhysicsWorld::addBodyToSpace(PhysicsBody* body) {
    cpSpaceAddBody(_space, body->_cpBody);
    cpArray* list = _space->staticBodies;
    const bool isStatic = cpBodyGetType(body->_cpBody) == CP_BODY_TYPE_STATIC;
    body->_spaceSlot =
        isStatic && list->num > 0 && list->arr[list->num - 1] == body->_cpBody ? list->num - 1 : -1;
}

void PhysicsWorld::removeBodyFromSpace(PhysicsBody* body) {
    cpBody* cp = body->_cpBody;
    cpArray* list = _space->staticBodies;
    const int slot = body->_spaceSlot;
    body->_spaceSlot = -1;
    if (cpBodyGetType(cp) != CP_BODY_TYPE_STATIC || slot < 0 || slot >= list->num || list->arr[slot] != cp) {
        cpSpaceRemoveBody(_space, cp);
        return;
    }
    // What cpSpaceRemoveBody does for a static body (activating it does nothing), in
    // constant time.
    const int last = list->num - 1;
    list->arr[slot] = list->arr[last];
    list->arr[last] = nullptr;
    --list->num;
    if (slot != last) {
        auto* moved = static_cast<PhysicsBody*>(cpBodyGetUserData(static_cast<cpBody*>(list->arr[slot])));
        if (moved) moved->_spaceSlot = slot;
    }
    cp->space = nullptr;
}

// The solver's index of static shapes is a tree that grows one leaf at a time without ever
// rebalancing, and a level's shapes arrive from the bottom up: added as they come, the tree
// becomes a list and building a tall level costs the square of its size. Static shapes wait
// until the next step and go in middle-first, which keeps the tree shallow. Each keeps the id
// it would have had when added at once, so pairs and their order in the solver's tables stay
// the same.
void PhysicsWorld::addShapeToSpace(PhysicsShape* shape) {
    shape->_inSpace = true;
    if (cpBodyGetType(cpShapeGetBody(shape->_cpShape)) != CP_BODY_TYPE_STATIC) {
        cpSpaceAddShape(_space, shape->_cpShape);
        return;
    }
    shape->_awaitingIndex = true;
    shape->_reservedId = static_cast<unsigned long>(_space->shapeIDCounter++);
    shape->retain();
    _unindexed.push_back(shape);
}

void PhysicsWorld::removeShapeFromSpace(PhysicsShape* shape) {
    shape->_inSpace = false;
    if (shape->_awaitingIndex) {
        shape->_awaitingIndex = false; // its place in the waiting list is skipped
        return;
    }
    cpSpaceRemoveShape(_space, shape->_cpShape);
}

void PhysicsWorld::indexWaitingShapes() {
    if (_unindexed.empty()) return;
    std::vector<PhysicsShape*> waiting;
    waiting.swap(_unindexed);
    // Everything the middle-first pass needs is copied out in one sweep in arrival order, so
    // that pass, which jumps all over the level, reads this list and not thousands of
    // scattered shapes. The two lists are kept from one call to the next: for a large level
    // they are big enough that getting them from the allocator anew each time cost more than
    // filling them.
    struct Waiting {
        cpVect centre;
        unsigned long id;
        cpShape* shape;
    };
    static std::vector<Waiting> byPlace;
    static std::vector<std::pair<std::size_t, std::size_t>> ranges;
    byPlace.clear();
    byPlace.reserve(waiting.size());
    for (PhysicsShape* s : waiting) {
        if (!s->_awaitingIndex) continue; // taken out meanwhile, or listed twice
        s->_awaitingIndex = false;
        const cpBB bb = cpShapeUpdate(s->_cpShape, cpShapeGetBody(s->_cpShape)->transform);
        byPlace.push_back({cpv((bb.l + bb.r) / 2, (bb.b + bb.t) / 2), s->_reservedId, s->_cpShape});
    }
    std::sort(byPlace.begin(), byPlace.end(), [](const Waiting& a, const Waiting& b) {
        if (a.centre.y != b.centre.y) return a.centre.y < b.centre.y;
        if (a.centre.x != b.centre.x) return a.centre.x < b.centre.x;
        return a.id < b.id;
    });
    const cpHashValue nextId = _space->shapeIDCounter;
    // Each range queued adds at most two more: 2n + 1 in all, so the queue never grows.
    ranges.clear();
    ranges.reserve(2 * byPlace.size() + 1);
    ranges.emplace_back(0, byPlace.size());
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        const auto [lo, hi] = ranges[r];
        if (lo >= hi) continue;
        const std::size_t mid = lo + (hi - lo) / 2;
        _space->shapeIDCounter = static_cast<cpHashValue>(byPlace[mid].id);
        cpSpaceAddShape(_space, byPlace[mid].shape);
        ranges.emplace_back(lo, mid);
        ranges.emplace_back(mid + 1, hi);
    }
    _space->shapeIDCounter = nextId;
    for (PhysicsShape* s : waiting)
        s->release();
}

// ---- node <-> body ----

void PhysicsWorld::placeBody(PhysicsBody* body, bool reindex, uint64_t signature) {
    Node* owner = body->getNode();
    if (!owner) return;
    Node* frame = getFrameNode();
    AffineTransform t = toFrame(owner, frame);
    Vec2 origin = t.apply(owner->getAnchorPointInPoints());
    // Most placed bodies only slide: atan2(±0, a > 0) is that same zero. The others mostly keep
    // their turn from frame to frame (a rocket flying under a turned launcher), so the angle
    // of the last turn placed is kept. Setting the angle the body already has would only work
    // out the rotation it already holds again.
    double angle;
    if (t.b == 0 && t.a > 0) {
        angle = static_cast<double>(t.b);
    } else if (body->_placedTurn && floatBits(t.a) == body->_placedTurnA &&
               floatBits(t.b) == body->_placedTurnB) {
        // Compared bit for bit: atan2 tells -0 from +0.
        angle = body->_placedAngle;
    } else {
        angle = std::atan2(static_cast<double>(t.b), static_cast<double>(t.a));
        body->_placedTurn = true;
        body->_placedTurnA = floatBits(t.a);
        body->_placedTurnB = floatBits(t.b);
        body->_placedAngle = angle;
    }
    const cpFloat had = cpBodyGetAngle(body->_cpBody);
    if (had != angle || std::signbit(had) != std::signbit(angle))
        cpBodySetAngle(body->_cpBody, angle); // before the position: turning moves the origin
    cpBodySetPosition(body->_cpBody, cpv(origin.x, origin.y));
    if (reindex && body->_inSpace && !body->_dynamic) cpSpaceReindexShapesForBody(_space, body->_cpBody);
    body->_placedSignature = signature != 0 ? signature : chainSignature(owner, frame);
}

// A node's transform changes are told through Node::takeMovedNodes, so a step looks only
// at the bodies below what moved, not at every body of the level.
void PhysicsWorld::collectMovedBodies() {
    // The moved nodes of a frame nearly always share one root, whose world is looked up once.
    const Node* lastRoot = nullptr;
    PhysicsWorld* world = nullptr;
    // Kept from frame to frame, so that listing allocates nothing.
    static std::vector<Node*> movedNodes;
    static std::vector<Component*> followers;
    Node::takeMovedNodes(movedNodes);
    for (Node* moved : movedNodes) {
        const Node* root = moved;
        while (root->getParent())
            root = root->getParent();
        if (root != lastRoot) {
            lastRoot = root;
            Scene* scene = moved->getScene();
            world = scene ? scene->getPhysicsWorld() : nullptr;
        }
        if (!world) continue; // bodies out of a world are placed when they join one
        // What moves the frame node (the camera) carries its bodies along: no body moves.
        followers.clear();
        moved->collectPlacementFollowers(world->getFrameNode(), followers);
        // Components are told apart by name, as Node::getPhysicsBody does.
        for (Component* c : followers)
            if (c->getName() == PhysicsBody::COMPONENT_NAME) world->queueSync(static_cast<PhysicsBody*>(c));
    }
    movedNodes.clear();
}

void PhysicsWorld::queueSync(PhysicsBody* body) {
    if (body->_world != this || body->_syncQueued) return;
    body->_syncQueued = true;
    body->retain();
    _syncQueue.push_back(body);
}

void PhysicsWorld::syncBeforeStep() {
    collectMovedBodies();
    Node* frame = getFrameNode();
    std::vector<PhysicsBody*> queue;
    queue.swap(_syncQueue);
    for (PhysicsBody* b : queue)
        b->_syncQueued = false;
    ++_iterating;
    if (_resyncAll) {
        _resyncAll = false;
        for (std::size_t i = 0; i < _bodies.size(); ++i)
            if (_bodies[i]) syncBodyToNode(_bodies[i], frame);
    } else {
        // In the order of the world's list, as a walk over every body would place them: the
        // solver's index then changes in the same order, and so does everything it decides.
        std::erase_if(queue, [this](PhysicsBody* b) {
            if (b->_world == this && b->_worldSlot < _bodies.size() && _bodies[b->_worldSlot] == b)
                return false;
            b->release();
            return true;
        });
        std::sort(queue.begin(), queue.end(),
                  [](const PhysicsBody* a, const PhysicsBody* b) { return a->_worldSlot < b->_worldSlot; });
        for (PhysicsBody* b : queue)
            syncBodyToNode(b, frame);
    }
    --_iterating;
    for (PhysicsBody* b : queue)
        b->release();
    compactBodies();
}

void PhysicsWorld::syncBodyToNode(PhysicsBody* b, Node* frame) {
    if (!b->_inSpace) return;
    Node* owner = b->getNode();
    if (!owner) return;
    // Non-dynamic bodies follow their node; a dynamic one is put back where the game (or a
    // moving parent) put its node. Content size and anchor changes bump the node's
    // transform version too, so the boxes only need checking then.
    const uint64_t signature = chainSignature(owner, frame);
    if (signature == b->_placedSignature) return;
    if (b->updateGeometry(false) && b->_dynamic) b->updateMass();
    placeBody(b, true, signature);
}

void PhysicsWorld::syncAfterStep() {
    Node* frame = getFrameNode();
    if (_dynamicDirty) {
        _dynamicDirty = false;
        _dynamicSlots.clear();
        for (std::size_t i = 0; i < _bodies.size(); ++i)
            if (_bodies[i] && _bodies[i]->_dynamic) _dynamicSlots.push_back(i);
        _dynamicScanned = _bodies.size();
    }
    ++_iterating;
    // Slots stay put while iterating (no sweep); bodies that join meanwhile come last.
    const std::size_t listed = _dynamicSlots.size();
    for (std::size_t k = 0; k < listed; ++k)
        moveNodeToBody(_bodies[_dynamicSlots[k]], frame);
    for (std::size_t i = _dynamicScanned; i < _bodies.size(); ++i)
        moveNodeToBody(_bodies[i], frame);
    --_iterating;
    compactBodies();
}

void PhysicsWorld::moveNodeToBody(PhysicsBody* b, Node* frame) {
    if (!b || !b->_inSpace || !b->_dynamic || !b->isActive()) return;
    Node* owner = b->getNode();
    b->retain();
    cpVect o = cpBodyGetPosition(b->_cpBody);
    Vec2 origin(static_cast<float>(o.x), static_cast<float>(o.y));
    Node* parent = owner->getParent();
    AffineTransform toParent = parent ? toFrame(parent, frame).inverse() : AffineTransform::IDENTITY;
    Vec2 local = toParent.apply(origin);
    if (owner->isIgnoreAnchorPointForPosition()) local -= owner->getAnchorPointInPoints();
    owner->setPosition(local);
    if (b->_rotationEnabled) {
        double parentAngle = std::atan2(static_cast<double>(-toParent.b), static_cast<double>(toParent.a));
        double angle = cpBodyGetAngle(b->_cpBody);
        owner->setRotation(static_cast<float>(-(angle - parentAngle) * kRadToDeg));
    }
    if (b->getNode()) b->_placedSignature = chainSignature(b->getNode(), frame);
    b->release();
}

// ---- stepping ----

void PhysicsWorld::step(float dt) {
    if (_speed <= 0 || dt <= 0) return;
    flushPending();
    syncBeforeStep();
    indexWaitingShapes();
    cpFloat sub = static_cast<cpFloat>(dt) * _speed / _substeps;
    _solveListeners = {}; // game code ran since the last step
    for (int i = 0; i < _substeps; ++i)
        cpSpaceStep(_space, sub);
    flushPending();
    syncAfterStep();
}

// ---- contacts ----

bool PhysicsWorld::SolveListeners::has(int kind) {
    const int known = kind << 1;
    if (!(bits & known)) {
        const bool some = kind == kPreSolve
                              ? someContactListenerHas<&EventListenerPhysicsContact::onContactPreSolve>()
                              : someContactListenerHas<&EventListenerPhysicsContact::onContactPostSolve>();
        bits |= known | (some ? kind : 0);
    }
    return bits & kind;
}

PhysicsContact* PhysicsWorld::acquireContact(PhysicsShape* a, PhysicsShape* b) {
    PhysicsContact* c;
    if (_freeContacts.empty()) {
        _contacts.push_back(std::make_unique<PhysicsContact>());
        c = _contacts.back().get();
    } else {
        c = _freeContacts.back();
        _freeContacts.pop_back();
    }
    a->retain();
    b->retain();
    c->_shapeA = a;
    c->_shapeB = b;
    c->_userData = nullptr;
    c->_data = PhysicsContactData();
    return c;
}

void PhysicsWorld::releaseContact(PhysicsContact* c) {
    PhysicsShape* a = c->_shapeA;
    PhysicsShape* b = c->_shapeB;
    c->_shapeA = c->_shapeB = nullptr;
    c->_code = PhysicsContact::EventCode::NONE;
    _freeContacts.push_back(c);
    if (a) a->release();
    if (b) b->release();
}

bool PhysicsWorld::contactBegin(cpArbiter* arb) {
    CP_ARBITER_GET_SHAPES(arb, ca, cb);
    PhysicsShape* a = shapeOf(ca);
    PhysicsShape* b = shapeOf(cb);
    if (_destroying || !a || !b || !a->getBody() || !b->getBody()) return false;
    // A body switched off earlier in this step is still in the solver until the step ends.
    if (!a->getBody()->isActive() || !b->getBody()->isActive()) return false;
    bool collide = PhysicsShape::collides(*a, *b);
    if (!PhysicsShape::reportsContact(*a, *b)) return collide;

    PhysicsContact* contact = acquireContact(a, b);
    cpArbiterSetUserData(arb, contact);
    cpContactPointSet set = cpArbiterGetContactPointSet(arb);
    contact->_data.count = std::min(set.count, PhysicsContactData::POINT_MAX);
    contact->_data.normal = Vec2(static_cast<float>(set.normal.x), static_cast<float>(set.normal.y));
    for (int i = 0; i < contact->_data.count; ++i)
        contact->_data.points[i] =
            Vec2(static_cast<float>(set.points[i].pointA.x), static_cast<float>(set.points[i].pointA.y));
    contact->_code = PhysicsContact::EventCode::BEGIN;

    bool solid = true;
    forEachContactListener([&](EventListenerPhysicsContact& listener) {
        if (listener.onContactBegin && !listener.onContactBegin(*contact)) solid = false;
    });
    _solveListeners = {};
    // Not solid: the solver ignores the pair until it separates, and still reports that.
    return solid && collide;
}

bool PhysicsWorld::contactPreSolve(cpArbiter* arb) {
    CP_ARBITER_GET_SHAPES(arb, ca, cb);
    PhysicsShape* a = shapeOf(ca);
    PhysicsShape* b = shapeOf(cb);
    if (_destroying || !a || !b || !a->getBody() || !b->getBody()) return false;
    if (!a->getBody()->isActive() || !b->getBody()->isActive()) return false;
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arb));
    if (!contact) return true;
    contact->_code = PhysicsContact::EventCode::PRESOLVE;
    if (!_solveListeners.has(SolveListeners::kPreSolve)) return true;
    PhysicsContactPreSolve solve(arb);
    bool keep = true;
    forEachContactListener([&](EventListenerPhysicsContact& listener) {
        if (listener.onContactPreSolve && !listener.onContactPreSolve(*contact, solve)) keep = false;
    });
    _solveListeners = {};
    return keep;
}

void PhysicsWorld::contactPostSolve(cpArbiter* arb) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arb));
    if (!contact || _destroying) return;
    contact->_code = PhysicsContact::EventCode::POSTSOLVE;
    if (!_solveListeners.has(SolveListeners::kPostSolve)) return;
    PhysicsContactPostSolve solve(arb);
    forEachContactListener([&](EventListenerPhysicsContact& listener) {
        if (listener.onContactPostSolve) listener.onContactPostSolve(*contact, solve);
    });
    _solveListeners = {};
}

void PhysicsWorld::contactSeparate(cpArbiter* arb) {
    auto* contact = static_cast<PhysicsContact*>(cpArbiterGetUserData(arb));
    if (!contact) return;
    cpArbiterSetUserData(arb, nullptr);
    if (!_destroying) {
        contact->_code = PhysicsContact::EventCode::SEPARATE;
        forEachContactListener([&](EventListenerPhysicsContact& listener) {
            if (listener.onContactSeparate) listener.onContactSeparate(*contact);
        });
        _solveListeners = {};
    }
    releaseContact(contact);
}

// ---- debug drawing ----

void PhysicsWorld::collectDebugLines(std::vector<PhysicsDebugLine>& out) const {
    Node* frame = getFrameNode();
    AffineTransform toWorld = frame ? frame->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    for (PhysicsBody* b : _bodies) {
        if (!b || !b->_inSpace) continue;
        for (PhysicsShape* s : b->_shapes) {
            if (!s->_inSpace) continue;
            auto p = s->getPoints();
            Color4B color = s->isSensor() ? DEBUG_SENSOR_COLOR : DEBUG_SOLID_COLOR;
            for (std::size_t i = 0; i < 4; ++i)
                out.push_back({toWorld.apply(p[i]), toWorld.apply(p[(i + 1) % 4]), color});
        }
    }
}

} // namespace engine
