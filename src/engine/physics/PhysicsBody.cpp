/*
 * Wraps one Chipmunk body as a component and keeps its shapes, mass and motion in step with the
 * node that carries it. Setters that alter the body's make-up record the new state and call
 * changed(): outside a world that updates the solver's body on the spot, inside one it passes the
 * body to the world through requestApply(). Geometry is settled before mass, because the centre of
 * gravity is worked out from the placed shapes. Entering a scene that has a physics world joins
 * it, and leaving goes through leaveWorld().
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

const std::string PhysicsBody::COMPONENT_NAME = "PhysicsBody";

PhysicsBody::PhysicsBody() : Component(COMPONENT_NAME) {
    // The infinite moment keeps the body from being turned until updateMass() works out a real
    // one.
    _cpBody = cpBodyNew(1, INFINITY);
    cpBodySetUserData(_cpBody, this);
}

PhysicsBody::~PhysicsBody() {
    if (_inSpace) log(LogLevel::Error, "PhysicsBody: destroyed while still in the physics world");
    // Shapes must let go of the solver's body before it is freed below; dropped ones still hold
    // the reference taken in addShape().
    for (PhysicsShape* s : _droppedShapes) {
        s->detach();
        s->release();
    }
    for (PhysicsShape* s : _shapes) {
        s->detach();
        s->release();
    }
    cpBodyFree(_cpBody);
}

PhysicsBody* PhysicsBody::create() {
    return createWithInit<PhysicsBody>();
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    PhysicsBody* body = create();
    body->addShape(PhysicsShape::createBox(size, material, offset));
    return body;
}

bool PhysicsBody::init() {
    return true;
}

// ---- shapes ----

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape) {
    if (!shape) return nullptr;
    if (shape->getBody()) {
        log(LogLevel::Warning, "PhysicsBody::addShape: the shape already belongs to a body");
        return nullptr;
    }
    shape->retain();
    _shapes.push_back(shape);
    shape->attachTo(this);
    _geometrySize = Size(-1, -1); // place the new box against the node's content
    _massDirty = true;
    changed();
    return shape;
}

void PhysicsBody::removeShape(PhysicsShape* shape) {
    auto it = std::find(_shapes.begin(), _shapes.end(), shape);
    if (it == _shapes.end()) return;
    _shapes.erase(it);
    _droppedShapes.push_back(shape); // keeps the reference until it is out of the solver
    _massDirty = true;
    changed();
}

void PhysicsBody::removeShape(int tag) {
    // Collected first because removeShape() erases from _shapes, which would invalidate a loop
    // over it.
    std::vector<PhysicsShape*> matching;
    for (PhysicsShape* s : _shapes)
        if (s->getTag() == tag) matching.push_back(s);
    for (PhysicsShape* s : matching)
        removeShape(s);
}

void PhysicsBody::removeAllShapes() {
    if (_shapes.empty()) return;
    _droppedShapes.insert(_droppedShapes.end(), _shapes.begin(), _shapes.end());
    _shapes.clear();
    _massDirty = true;
    changed();
}

PhysicsShape* PhysicsBody::getShape(int tag) const {
    for (PhysicsShape* s : _shapes)
        if (s->getTag() == tag) return s;
    return nullptr;
}

// Reaches only the shapes attached now; one added later keeps its own mask. The getter reports the
// first shape's mask, or -1 with no shapes.
void PhysicsBody::setCategoryBitmask(int mask) {
    for (PhysicsShape* s : _shapes)
        s->setCategoryBitmask(mask);
}
int PhysicsBody::getCategoryBitmask() const {
    return _shapes.empty() ? -1 : _shapes.front()->getCategoryBitmask();
}
void PhysicsBody::setCollisionBitmask(int mask) {
    for (PhysicsShape* s : _shapes)
        s->setCollisionBitmask(mask);
}
int PhysicsBody::getCollisionBitmask() const {
    return _shapes.empty() ? -1 : _shapes.front()->getCollisionBitmask();
}
void PhysicsBody::setContactTestBitmask(int mask) {
    for (PhysicsShape* s : _shapes)
        s->setContactTestBitmask(mask);
}
int PhysicsBody::getContactTestBitmask() const {
    return _shapes.empty() ? -1 : _shapes.front()->getContactTestBitmask();
}

// ---- state ----

void PhysicsBody::setDynamic(bool dynamic) {
    if (_dynamic == dynamic) return;
    _dynamic = dynamic;
    _massDirty = true;
    changed();
}

void PhysicsBody::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    changed();
}

void PhysicsBody::setRotationEnable(bool enable) {
    if (_rotationEnabled == enable) return;
    _rotationEnabled = enable;
    _massDirty = true;
    // An infinite moment stops torque from changing the spin but does not end a spin already
    // there, so it is zeroed here.
    if (!enable && _dynamic) cpBodySetAngularVelocity(_cpBody, 0);
    changed();
}

bool PhysicsBody::isActive() const {
    return _world && _joined && _enabled && getNode();
}

void PhysicsBody::changed() {
    if (_world) {
        _world->requestApply(this);
        return;
    }
    // Out of any world nothing is locked: bring the solver's body up to date at once so that
    // mass and velocity read back right before the node enters a scene.
    std::vector<PhysicsShape*> dropped;
    dropped.swap(_droppedShapes);
    for (PhysicsShape* s : dropped) {
        s->detach();
        s->release();
    }
    cpBodyType type = _dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC;
    if (cpBodyGetType(_cpBody) != type) {
        // Chipmunk resets mass and moment when the type changes, so both must be computed again.
        cpBodySetType(_cpBody, type);
        _massDirty = true;
    }
    // Must run before the mass update: moving the shapes moves the centre of gravity and marks the
    // mass dirty.
    updateGeometry(false);
    if (_dynamic && _massDirty) updateMass();
}

// Places the shapes again only if the content size or anchor differs from the last placement,
// unless forced; the result says whether that was done.
bool PhysicsBody::updateGeometry(bool force) {
    Node* owner = getNode();
    Size content = owner ? owner->getContentSize() : Size::ZERO;
    Vec2 anchor = owner ? owner->getAnchorPointInPoints() : Vec2::ZERO;
    if (!force && content == _geometrySize && anchor == _geometryAnchor) return false;
    _geometrySize = content;
    _geometryAnchor = anchor;
    // Centre of the content measured from the anchor: content 100 x 40 gives (50, 20) with the
    // anchor at (0, 0), and (0, 0) with the anchor in the middle.
    Vec2 centre(content.width * 0.5f - anchor.x, content.height * 0.5f - anchor.y);
    for (PhysicsShape* s : _shapes)
        s->placeAt(centre + s->getOffset());
    _massDirty = true;
    return true;
}

void PhysicsBody::updateMass() {
    _massDirty = false;
    if (!_dynamic) return;
    double densityMass = 0, area = 0;
    for (PhysicsShape* s : _shapes) {
        densityMass += static_cast<double>(s->getDensity()) * s->getArea();
        area += s->getArea();
    }
    // Without density the body weighs 1, spread over its shapes by area.
    bool byDensity = densityMass > 0;
    double mass = byDensity ? densityMass : 1.0;
    double total = byDensity ? densityMass : area;
    cpVect cog = cpvzero;
    if (total > 0) {
        for (PhysicsShape* s : _shapes) {
            // Areas 300 and 100 without density get shares 0.75 and 0.25; as soon as one shape has
            // density, shapes without it count for nothing.
            double w = (byDensity ? s->getDensity() * s->getArea() : s->getArea()) / total;
            cog = cpvadd(cog, cpvmult(cpv(s->_centre.x, s->_centre.y), w));
        }
    }
    double moment = 0;
    if (total > 0) {
        for (PhysicsShape* s : _shapes) {
            double m = mass * (byDensity ? s->getDensity() * s->getArea() : s->getArea()) / total;
            double w = s->getSize().width, h = s->getSize().height;
            // A box's moment about its own centre, plus the parallel-axis term for its distance
            // from the centre of gravity: mass 3, size 6 x 8, 2 away gives 3 * 100 / 12 + 3 * 4 =
            // 37.
            moment += m * (w * w + h * h) / 12.0 + m * cpvdistsq(cpv(s->_centre.x, s->_centre.y), cog);
        }
    }
    if (!(moment > 0)) moment = mass; // a body of points still needs a finite moment
    if (!_rotationEnabled) moment = INFINITY;

    cpVect origin = cpBodyGetPosition(_cpBody);
    cpBodySetMass(_cpBody, mass);
    cpBodySetMoment(_cpBody, moment);
    cpBodySetCenterOfGravity(_cpBody, cog);
    cpBodySetPosition(_cpBody, origin); // keep the origin where it was now that the centre moved
}

// ---- motion ----

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (!_dynamic) return;
    cpBodySetVelocity(_cpBody, cpv(velocity.x, velocity.y));
}

Vec2 PhysicsBody::getVelocity() const {
    cpVect v = cpBodyGetVelocity(_cpBody);
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
    if (!_dynamic || !_rotationEnabled) return;
    cpBodySetAngularVelocity(_cpBody, radiansPerSecond);
}

float PhysicsBody::getAngularVelocity() const {
    return static_cast<float>(cpBodyGetAngularVelocity(_cpBody));
}

void PhysicsBody::applyImpulse(const Vec2& impulse) {
    if (!_dynamic) return;
    // The impulse acts at the centre of gravity, so it adds no spin, and it is given in the body's
    // own axes: on a body turned 90 degrees counter-clockwise, (10, 0) pushes along (0, 10) in the
    // world.
    cpBodyApplyImpulseAtLocalPoint(_cpBody, cpv(impulse.x, impulse.y), cpBodyGetCenterOfGravity(_cpBody));
}

float PhysicsBody::getMass() const {
    return _dynamic ? static_cast<float>(cpBodyGetMass(_cpBody)) : 0.f;
}

Vec2 PhysicsBody::getPosition() const {
    cpVect p = cpBodyGetPosition(_cpBody);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

float PhysicsBody::getRotation() const {
    // Chipmunk's angle is in radians counter-clockwise and a node's in degrees clockwise, so pi /
    // 2 becomes -90.
    return static_cast<float>(-cpBodyGetAngle(_cpBody) * 180.0 / std::numbers::pi);
}

// ---- world membership ----

void PhysicsBody::onAdd() {
    changed();
}

void PhysicsBody::onEnter() {
    Node* owner = getNode();
    Scene* scene = owner ? owner->getScene() : nullptr;
    PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    if (world) world->join(this);
}

void PhysicsBody::onExit() {
    leaveWorld();
}

void PhysicsBody::onRemove() {
    leaveWorld();
}

void PhysicsBody::removeFromWorld() {
    leaveWorld();
}

void PhysicsBody::leaveWorld() {
    if (!_joined) return;
    // From here isActive() is false, while the solver's side is left to the world's apply. A
    // repeated call, such as onRemove() after onExit(), has already returned above.
    _joined = false;
    if (_world) _world->requestApply(this);
}

} // namespace engine
