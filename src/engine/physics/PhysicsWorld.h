#pragma once
// The simulation of one scene (Scene::createWithPhysics). The Director steps it once per frame
// after the scheduler: bodies first take their nodes' positions, the solver runs `substeps`
// times over the frame, then dynamic bodies move their nodes.
//
// Coordinates are those of the frame node (the scene unless set), so a camera that moves a
// layer above the frame node leaves the simulation alone.
#include "engine/base/Types.h"
#include "engine/nodes/Scene.h"

#include <memory>
#include <vector>

struct cpSpace;
struct cpArbiter;

namespace engine {

class Node;
class PhysicsBody;
class PhysicsContact;
class PhysicsShape;

struct PhysicsDebugLine {
    Vec2 from, to; // world coordinates
    Color4B color;
};

class PhysicsWorld : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Design units per second squared; default (0, -98).
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    // Solver steps per frame; default 1, at least 1.
    void setSubsteps(int substeps);
    int getSubsteps() const { return _substeps; }
    // Multiplies the frame time; 0 stops the world, 1 (default) runs it in real time.
    void setSpeed(float speed);
    float getSpeed() const { return _speed; }

    // The node whose coordinates the simulation uses; null means the scene. Retained.
    void setFrameNode(Node* node);
    Node* getFrameNode() const;

    // Steps one frame of `dt` seconds (the Director passes 1/60).
    void step(float dt) override;

    // True while the solver is running (inside contact callbacks).
    bool isLocked() const;

    // Bodies currently taking part (enabled, in a scene).
    std::vector<PhysicsBody*> getAllBodies() const;

    // Outline of every shape in the world, sensors in their own colour.
    void setDebugDrawEnabled(bool enabled) { _debugDraw = enabled; }
    bool isDebugDrawEnabled() const { return _debugDraw; }
    void collectDebugLines(std::vector<PhysicsDebugLine>& out) const;
    static constexpr Color4B DEBUG_SOLID_COLOR{64, 230, 64, 255};
    static constexpr Color4B DEBUG_SENSOR_COLOR{255, 200, 40, 255};

    Scene* getScene() const { return _scene; }
    cpSpace* getCPSpace() const { return _space; }

  private:
    friend class PhysicsBody;
    struct Callbacks;

    void join(PhysicsBody* body);
    // Applies the body's wished state to the solver now or, while locked, after the step.
    void requestApply(PhysicsBody* body);
    void apply(PhysicsBody* body);
    void flushPending();
    void noteDynamicChange(const PhysicsBody* body);
    void takeOutOfSpace(PhysicsBody* body);
    // `signature` is the node's chain signature when the caller has it (0: work it out).
    void placeBody(PhysicsBody* body, bool reindex, uint64_t signature = 0);
    // Lists the bodies under the nodes that moved since the last step in their worlds.
    static void collectMovedBodies();
    void queueSync(PhysicsBody* body);
    void syncBeforeStep();
    void syncBodyToNode(PhysicsBody* body, Node* frame);
    void syncAfterStep();
    void moveNodeToBody(PhysicsBody* body, Node* frame);
    // Sweeps the null slots once they outnumber the bodies (or always when `force`).
    void compactBodies(bool force = false);
    void addBodyToSpace(PhysicsBody* body);
    void addShapeToSpace(PhysicsShape* shape);
    void removeShapeFromSpace(PhysicsShape* shape);
    void indexWaitingShapes();
    void removeBodyFromSpace(PhysicsBody* body);

    bool contactBegin(cpArbiter* arb);
    bool contactPreSolve(cpArbiter* arb);
    void contactPostSolve(cpArbiter* arb);
    void contactSeparate(cpArbiter* arb);
    // Whether some contact listener has a pre-solve or post-solve callback. Every solid pair
    // asks on every substep, and only game code changes the answer, so it is kept from the
    // first question until game code may have run: a delivery to any listener (which may add,
    // remove or change listeners) or the next step.
    struct SolveListeners {
        static constexpr int kPreSolve = 1, kPostSolve = 4; // each with its "known" bit above it
        int bits = 0;
        bool has(int kind);
    };
    PhysicsContact* acquireContact(PhysicsShape* a, PhysicsShape* b);
    void releaseContact(PhysicsContact* contact);

    Scene* _scene;
    cpSpace* _space;
    Node* _frameNode = nullptr; // retained
    int _substeps = 1;
    float _speed = 1;
    bool _debugDraw = false;
    bool _destroying = false;
    bool _resyncAll = false;   // every body is checked against its node before the next step
    bool _dynamicDirty = true; // _dynamicSlots needs rebuilding
    int _applyDepth = 0;
    int _iterating = 0;
    std::size_t _bodyHoles = 0;             // null slots in _bodies
    std::vector<PhysicsBody*> _bodies;      // retained; null slots until swept
    std::vector<PhysicsBody*> _pending;     // retained
    std::vector<PhysicsBody*> _syncQueue;   // retained; bodies whose node chain may have changed
    std::vector<std::size_t> _dynamicSlots; // places in _bodies of the dynamic bodies
    std::size_t _dynamicScanned = 0;        // _bodies' size when _dynamicSlots was made
    std::vector<PhysicsShape*> _unindexed;  // retained; static shapes waiting for the index
    std::vector<std::unique_ptr<PhysicsContact>> _contacts;
    std::vector<PhysicsContact*> _freeContacts;
    SolveListeners _solveListeners;
};

} // namespace engine
