#include "engine/physics/PhysicsShape.h"

#include "engine/base/FloatBits.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_unsafe.h>

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {
std::array<cpVect, 4> boxCorners(const Vec2& centre, const Size& size) {
    cpFloat hw = size.width * 0.5, hh = size.height * 0.5;
    cpFloat cx = centre.x, cy = centre.y;
    return {cpv(cx - hw, cy - hh), cpv(cx + hw, cy - hh), cpv(cx + hw, cy + hh), cpv(cx - hw, cy + hh)};
}
} // namespace

PhysicsShape::PhysicsShape() = default;

PhysicsShape::~PhysicsShape() {
    detach();
}

PhysicsShape* PhysicsShape::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    return createWithInit<PhysicsShape>(size, material, offset);
}

bool PhysicsShape::init(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    _size = Size(std::max(0.f, size.width), std::max(0.f, size.height));
    _offset = offset;
    _centre = offset;
    _material = material;
    return true;
}

bool PhysicsShape::attachTo(PhysicsBody* body) {
    if (_body) return false;
    _body = body;
    auto corners = boxCorners(_centre, _size);
    _cpShape = cpPolyShapeNewRaw(body->getCPBody(), 4, corners.data(), 0);
    cpShapeSetUserData(_cpShape, this);
    applyFilter();
    applyMaterial();
    return true;
}

void PhysicsShape::detach() {
    if (_cpShape) {
        if (_inSpace) log(LogLevel::Error, "PhysicsShape: freed while still in the physics world");
        cpShapeFree(_cpShape);
        _cpShape = nullptr;
    }
    _body = nullptr;
    _inSpace = false;
}

void PhysicsShape::placeAt(const Vec2& centre) {
    // The solver's corners are always those of _centre and _size (the size never changes), so
    // placing a shape where it is already (as a new body does before it has a node) would
    // only work its corners and area out again. Compared bit for bit: -0 and 0 stay distinct.
    const bool same =
        floatBits(centre.x) == floatBits(_centre.x) && floatBits(centre.y) == floatBits(_centre.y);
    _centre = centre;
    if (!_cpShape || same) return;
    auto corners = boxCorners(centre, _size);
    cpPolyShapeSetVertsRaw(_cpShape, 4, corners.data());
}

void PhysicsShape::applyFilter() {
    if (!_cpShape) return;
    // The solver's own filter only has to let through every pair that either reports or
    // collides; the world sorts out which of the two it is when the pair begins. A sensor
    // never collides, so only its contact test bits can let a pair through: the hero's side
    // and ground sensors would otherwise be tested against every pass-through element they
    // overlap, on every substep, for a contact nobody hears.
    auto category = static_cast<cpBitmask>(_category);
    auto mask = static_cast<cpBitmask>(_contactTest);
    if (!_sensor) mask |= static_cast<cpBitmask>(_collision);
    cpShapeSetFilter(_cpShape, cpShapeFilterNew(CP_NO_GROUP, category, mask));
    cpShapeSetSensor(_cpShape, _sensor ? cpTrue : cpFalse);
}

void PhysicsShape::applyMaterial() {
    if (!_cpShape) return;
    cpShapeSetElasticity(_cpShape, _material.restitution);
    cpShapeSetFriction(_cpShape, _material.friction);
}

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
    bool densityChanged = material.density != _material.density;
    _material = material;
    applyMaterial();
    if (densityChanged && _body) {
        _body->_massDirty = true;
        _body->changed();
    }
}

void PhysicsShape::setDensity(float density) {
    PhysicsMaterial m = _material;
    m.density = density;
    setMaterial(m);
}

void PhysicsShape::setRestitution(float restitution) {
    _material.restitution = restitution;
    applyMaterial();
}

void PhysicsShape::setFriction(float friction) {
    _material.friction = friction;
    applyMaterial();
}

void PhysicsShape::setCategoryBitmask(int mask) {
    _category = mask;
    applyFilter();
}

void PhysicsShape::setCollisionBitmask(int mask) {
    _collision = mask;
    applyFilter();
}

void PhysicsShape::setContactTestBitmask(int mask) {
    _contactTest = mask;
    applyFilter();
}

void PhysicsShape::setSensor(bool sensor) {
    _sensor = sensor;
    applyFilter();
}

std::array<Vec2, 4> PhysicsShape::getPoints() const {
    auto corners = boxCorners(_centre, _size);
    std::array<Vec2, 4> out;
    for (std::size_t i = 0; i < 4; ++i) {
        cpVect p = _body ? cpBodyLocalToWorld(_body->getCPBody(), corners[i]) : corners[i];
        out[i] = Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
    }
    return out;
}

bool PhysicsShape::reportsContact(const PhysicsShape& a, const PhysicsShape& b) {
    return (a._category & b._contactTest) != 0 && (b._category & a._contactTest) != 0;
}

bool PhysicsShape::collides(const PhysicsShape& a, const PhysicsShape& b) {
    if (a._sensor || b._sensor) return false;
    return (a._category & b._collision) != 0 && (b._category & a._collision) != 0;
}

} // namespace engine
