#pragma once
// Base of every level element and of the hero: placement from the two points of a level
// record, the two body configurations through which the hero's contacts reach an element,
// per-frame movement bookkeeping and a sound whose volume follows the hero's distance.
#include "engine/nodes/Node.h"

namespace engine {
class PhysicsBody;
class Touch;
} // namespace engine

// Marks a body as belonging to a level element; the hero's contact listener looks for it.
constexpr int kElementBodyTag = 37;

// How the hero died.
enum DeathKind : int {
    kDeathFall = 65,
    kDeathFire = 66,
    kDeathRocket = 67,
    kDeathWater = 68,
    kDeathSpikes = 69,
    kDeathElectro = 70,
};

class BaseElementNode : public engine::Node {
  public:
    ~BaseElementNode() override;

    // Schedules the per-frame bookkeeping. Kinds call it first
    // from their own init, then set their kind name and node tag.
    bool init() override;

    virtual bool getNeedFlip() const { return needFlip; }
    // Set by the block factory before initWithPoints; kinds with a mirrored form read it.
    virtual void setNeedFlip(bool flip) { needFlip = flip; }
    // Builds the element from its level record's points (block coordinates, whole numbers).
    // May be called again; kinds start by removing their children.
    virtual void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) = 0;
    // Position in the play layer's coordinates (the block's position added when the parent
    // is a block).
    virtual engine::Vec2 getP1();
    virtual engine::Vec2 getP2();
    virtual bool touchInElement(engine::Touch* touch);
    // The hero (or a death fragment) began touching this element; `heroOnGround` tells
    // whether the hero's ground sensor touches something now. False lets it pass through.
    virtual bool eventBeginContact(bool heroOnGround);
    virtual void eventEndContact() {}
    // Back to the start state (the editor's replay); the base re-enables the body.
    virtual void reset();
    // Starts the kind's own motion; the block factory calls it once after adding it.
    virtual void run() {}
    virtual void stop() {}

    void setPosition(const engine::Vec2& position) override { Node::setPosition(position); }
    void setPosition(float x, float y) { setPosition(engine::Vec2(x, y)); }
    void setContentSize(const engine::Size& size) override { Node::setContentSize(size); }
    void update(float dt) override;
    // Whether the per-frame update may stop while the element is more than a screen away from
    // the view (the play layer starts it again before it comes into sight). True for kinds
    // whose update only keeps track of their last position; kinds whose behaviour counts
    // frames must say false, or a replay would change.
    virtual bool getSleepsFarFromView() const { return true; }

    // Body set-ups: sensed bodies count as ground and walls for the hero's sensors; unsensed
    // ones meet only its main box. Both are static and tagged as element bodies.
    void initBodyWithTouchSensors(engine::PhysicsBody* body);
    void initBodyWithoutTouchSensors(engine::PhysicsBody* body);

    void updateSoundVolume(float dt);
    // Attaches a sound whose volume follows the hero's distance, refreshed at 30 Hz.
    void initSound3DWithId(int id);
    void initSoundLoopWithId(int id) { soundLoopId = id; }
    void stopSoundLoop();
    engine::Vec2 getDelta() const { return delta; }
    void setIsActive(bool active);
    bool getIsActive() const { return isActive; }

    // Volume of a sound at `elementY` heard by a hero at `heroY` (both in the same space).
    static float volumeForDistance(double heroY, double elementY);

  protected:
    engine::Vec2 auxPoint;
    engine::Vec2 extent;
    engine::Vec2 lastPosition;
    engine::Vec2 delta;
    bool isActive = true;
    bool needFlip = false;
    int sound3DId = -1;
    int soundLoopId = -1;
};
