#pragma once
#include "engine/nodes/Node.h"

#include <memory>

namespace engine {

class PhysicsWorld;

// Something a scene steps once per frame after the scheduler (the physics world).
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // dt is the fixed frame time, 1/60 s.
    virtual void step(float dt) = 0;
};

// The root of what the Director shows. Its content size is the design resolution.
class Scene : public Node {
  public:
    static Scene* create();
    // Made with a physics world (gravity 0, -98 until set). Defined by the physics library.
    static Scene* createWithPhysics();
    bool init() override;
    bool initWithPhysics(); // physics library

    // Null for a scene made without physics. Defined by the physics library.
    PhysicsWorld* getPhysicsWorld() const;

    // Runs the scene's systems for one frame; the Director calls it after the scheduler.
    void stepSystems(float dt);
    void setPhysicsSystem(std::unique_ptr<SceneSystem> system);
    SceneSystem* getPhysicsSystem() const { return _physics.get(); }

    Scene(); // use create()

  protected:
    ~Scene() override;

  private:
    std::unique_ptr<SceneSystem> _physics;
};

// A full-screen node that places its content from the bottom-left corner.
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;

    Layer(); // use create()
};

} // namespace engine
