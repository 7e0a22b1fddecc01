#pragma once
// One box of a body. Masks decide what the shape meets:
//   a contact between shapes A and B is reported when A.category & B.contactTest and
//   B.category & A.contactTest are both non-zero;
//   they collide (push each other) when A.category & B.collision and B.category & A.collision
//   are both non-zero and neither is a sensor.
// All masks default to all bits (-1).
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/physics/PhysicsMaterial.h"

#include <array>

struct cpShape;

namespace engine {

class PhysicsBody;

class PhysicsShape : public Ref {
  public:
    // A box of `size` (design units) centred `offset` away from the centre of the owner node's
    // content rectangle (from the node's origin when it has no content size).
    static PhysicsShape* createBox(const Size& size,
                                   const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                   const Vec2& offset = Vec2::ZERO);

    // The body this shape belongs to; null before it is added and after the body is gone.
    PhysicsBody* getBody() const { return _body; }
    const Size& getSize() const { return _size; }
    const Vec2& getOffset() const { return _offset; }
    // Square design units.
    float getArea() const { return _size.width * _size.height; }

    const PhysicsMaterial& getMaterial() const { return _material; }
    void setMaterial(const PhysicsMaterial& material);
    float getDensity() const { return _material.density; }
    void setDensity(float density);
    float getRestitution() const { return _material.restitution; }
    void setRestitution(float restitution);
    float getFriction() const { return _material.friction; }
    void setFriction(float friction);

    // Bit masks, default -1 (all bits).
    void setCategoryBitmask(int mask);
    int getCategoryBitmask() const { return _category; }
    void setCollisionBitmask(int mask);
    int getCollisionBitmask() const { return _collision; }
    void setContactTestBitmask(int mask);
    int getContactTestBitmask() const { return _contactTest; }

    // A sensor reports contacts but never collides. Default false.
    void setSensor(bool sensor);
    bool isSensor() const { return _sensor; }

    // Free number for the game; default 0.
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    // Corners (counter-clockwise) in the physics world's coordinates, as last placed.
    std::array<Vec2, 4> getPoints() const;

    // Whether the rules above report / collide this pair (sensors included).
    static bool reportsContact(const PhysicsShape& a, const PhysicsShape& b);
    static bool collides(const PhysicsShape& a, const PhysicsShape& b);

    cpShape* getCPShape() const { return _cpShape; }

    PhysicsShape(); // use createBox()
    bool init(const Size& size, const PhysicsMaterial& material, const Vec2& offset);

  protected:
    ~PhysicsShape() override;

  private:
    friend class PhysicsBody;
    friend class PhysicsWorld;
    bool attachTo(PhysicsBody* body);
    void detach();
    // Places the box around `centre` in the body's own coordinates (design units).
    void placeAt(const Vec2& centre);
    void applyFilter();
    void applyMaterial();

    PhysicsBody* _body = nullptr;
    cpShape* _cpShape = nullptr;
    Size _size;
    Vec2 _offset;
    Vec2 _centre; // in body coordinates
    PhysicsMaterial _material;
    int _category = -1;
    int _collision = -1;
    int _contactTest = -1;
    bool _sensor = false;
    bool _inSpace = false;
    bool _awaitingIndex = false; // in the space, but not yet in its index (see PhysicsWorld)
    unsigned long _reservedId = 0;
    int _tag = 0;
};

} // namespace engine
