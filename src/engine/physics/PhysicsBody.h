#pragma once
// A rigid body attached to a node as its "PhysicsBody" component. It joins the physics world
// of the scene its node enters and leaves it when the node leaves the scene.
//
// Node and body stay in step:
//   - a dynamic body moves its node (position and, unless rotation is locked, rotation);
//   - a non-dynamic body follows its node wherever actions, the game or its parents move it.
// The body's origin is the node's anchor point; shape offsets are measured from the centre of
// the node's content rectangle. Node scale does not resize shapes.
//
// Every change may be made inside a contact callback: changes to what is in the world
// (enable, disable, removal, shapes added or removed, dynamic or not) take effect right after
// the current step. Until then a disabled or removed body reports no new contacts.
#include "engine/base/Types.h"
#include "engine/nodes/Component.h"
#include "engine/physics/PhysicsMaterial.h"

#include <cstdint>
#include <string>
#include <vector>

struct cpBody;

namespace engine {

class PhysicsShape;
class PhysicsWorld;

class PhysicsBody : public Component {
  public:
    static const std::string COMPONENT_NAME; // "PhysicsBody"

    // A dynamic body without shapes.
    static PhysicsBody* create();
    // A dynamic body with one box of `size` (design units) centred `offset` away from the centre
    // of the node's content rectangle.
    static PhysicsBody* createBox(const Size& size,
                                  const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                  const Vec2& offset = Vec2::ZERO);

    // Adds (and retains) `shape`; returns it, or null when it already belongs to a body.
    PhysicsShape* addShape(PhysicsShape* shape);
    void removeShape(PhysicsShape* shape);
    // Removes every shape with this tag.
    void removeShape(int tag);
    void removeAllShapes();
    const std::vector<PhysicsShape*>& getShapes() const { return _shapes; }
    // The first shape with `tag`, or null.
    PhysicsShape* getShape(int tag) const;
    PhysicsShape* getFirstShape() const { return _shapes.empty() ? nullptr : _shapes.front(); }

    // Set the mask on every current shape; the getters read the first shape (-1 without shapes).
    void setCategoryBitmask(int mask);
    int getCategoryBitmask() const;
    void setCollisionBitmask(int mask);
    int getCollisionBitmask() const;
    void setContactTestBitmask(int mask);
    int getContactTestBitmask() const;

    // Dynamic bodies are moved by the solver; others never move by themselves. Default true.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    // A disabled body stays attached but is out of the simulation. Default true.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // With rotation locked the body never turns. Default true (may rotate).
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return _rotationEnabled; }

    // Design units per second.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    // Radians per second, counter-clockwise positive (the node shows it as clockwise degrees).
    void setAngularVelocity(float radiansPerSecond);
    float getAngularVelocity() const;
    // Mass × design units per second, at the centre of mass. Dynamic bodies only.
    void applyImpulse(const Vec2& impulse);

    // Mass (1 when all shapes have density 0) of a dynamic body; 0 for other bodies.
    float getMass() const;
    // Body origin in the world's coordinates, and its turn in clockwise degrees.
    Vec2 getPosition() const;
    float getRotation() const;

    // Free number for the game; default 0.
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    // Takes the body out of the world (after the step when called inside one). It comes back
    // only when its node enters a scene again; setEnabled(true) alone does not bring it back.
    void removeFromWorld();
    // The world the body is in (or is leaving), or null.
    PhysicsWorld* getWorld() const { return _world; }
    // True when the body is meant to take part in the simulation now: attached to a node in a
    // scene with a world, enabled, not removed.
    bool isActive() const;
    // The owner node; null once the body is being detached (the node may be going away).
    Node* getNode() const { return _detached ? nullptr : getOwner(); }

    cpBody* getCPBody() const { return _cpBody; }

    PhysicsBody(); // use create()
    bool init();

  protected:
    ~PhysicsBody() override;
    void onAdd() override;
    void onRemove() override;
    void onEnter() override;
    void onExit() override;
    bool followsPlacement() const override { return true; }

  private:
    friend class PhysicsWorld;
    friend class PhysicsShape;
    void leaveWorld();
    void changed();
    void updateMass();
    // Recomputes the shape boxes from the owner's content size and anchor; true when moved.
    bool updateGeometry(bool force);

    cpBody* _cpBody = nullptr;
    std::vector<PhysicsShape*> _shapes;        // retained
    std::vector<PhysicsShape*> _droppedShapes; // retained until out of the space
    PhysicsWorld* _world = nullptr;
    bool _joined = false;  // wants to be in _world
    bool _inSpace = false; // the solver holds the body
    bool _pending = false; // queued for the world to apply changes
    bool _enabled = true;
    bool _dynamic = true;
    bool _rotationEnabled = true;
    bool _massDirty = true;
    bool _detached = false;
    bool _syncQueued = false; // listed to be checked against its node before the next step
    int _tag = 0;
    uint64_t _placedSignature = 0; // transform chain of the node when last placed
    // The last turned placement's transform entries (their bits) and the angle they gave.
    bool _placedTurn = false;
    uint32_t _placedTurnA = 0, _placedTurnB = 0;
    double _placedAngle = 0;
    std::size_t _worldSlot = 0; // index in the world's body list
    int _spaceSlot = -1;        // index in the solver's list of static bodies, when there
    Size _geometrySize{-1, -1};
    Vec2 _geometryAnchor;
};

} // namespace engine
