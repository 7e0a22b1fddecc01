#pragma once
// What a physics-contact listener is told about two touching shapes. One PhysicsContact lives
// from the begin of a reported contact to its separate; the same object is passed to every
// callback of that pair.
#include "engine/base/Types.h"

struct cpArbiter;

namespace engine {

class PhysicsShape;

struct PhysicsContactData {
    static constexpr int POINT_MAX = 2;
    Vec2 points[POINT_MAX]; // world coordinates
    int count = 0;
    Vec2 normal; // from shape A towards shape B
};

class PhysicsContact {
  public:
    enum class EventCode { NONE, BEGIN, PRESOLVE, POSTSOLVE, SEPARATE };

    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }
    // Where the shapes touched when the contact began.
    const PhysicsContactData* getContactData() const { return &_data; }
    EventCode getEventCode() const { return _code; }
    // Free pointer for listeners; cleared when the contact begins.
    void setData(void* data) { _userData = data; }
    void* getData() const { return _userData; }

  private:
    friend class PhysicsWorld;
    PhysicsShape* _shapeA = nullptr; // retained while the contact lives
    PhysicsShape* _shapeB = nullptr;
    PhysicsContactData _data;
    EventCode _code = EventCode::NONE;
    void* _userData = nullptr;
};

// Lets a pre-solve listener change this step's response.
class PhysicsContactPreSolve {
  public:
    explicit PhysicsContactPreSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}
    float getRestitution() const;
    void setRestitution(float restitution);
    float getFriction() const;
    void setFriction(float friction);
    // Lets the shapes pass through each other until they separate.
    void ignore();

  private:
    cpArbiter* _arbiter;
};

class PhysicsContactPostSolve {
  public:
    explicit PhysicsContactPostSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}
    float getRestitution() const;
    float getFriction() const;
    // Impulse the solver applied this step (mass × design units per second).
    Vec2 getTotalImpulse() const;

  private:
    cpArbiter* _arbiter;
};

} // namespace engine
