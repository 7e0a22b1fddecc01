#pragma once
// The player's cube or disc: runs sideways, turns at walls, jumps on taps, tumbles or rolls,
// leaves dust, and dies in one of six ways. It owns the one physics-contact listener through
// which every element hears about contacts.
#include "play/AirJump.h"
#include "play/BaseElementNode.h"

#include <functional>

namespace engine {
class EventListenerPhysicsContact;
class MotionStreak;
class PhysicsContact;
class Sprite;
} // namespace engine

class HeroNode : public BaseElementNode {
  public:
    static constexpr float kRunSpeed = 360;                 // design units per second
    static constexpr int kJumpImpulse = 725;                // the player's jump
    static constexpr float kTumblePerFrame = 8.571428f;     // square hero in the air, degrees
    static constexpr float kRollAir = 18, kRollGround = 12; // disc hero, degrees per frame
    static constexpr int kRightSensorTag = 61, kLeftSensorTag = 62, kGroundSensorTag = 64;

    // The dust counter is shared by every hero of a run (it draws random numbers, so replays
    // depend on it); a new run starts it at zero.
    static void resetSharedCounters();

    ~HeroNode() override;
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    engine::Vec2 getP1() override { return auxPoint; }
    engine::Vec2 getP2() override { return extent; }
    void reset() override;
    void update(float dt) override;

    virtual bool getIsDead() const { return isDead; }
    virtual void setIsDead(bool dead) { isDead = dead; }
    virtual float getAddedSpeedX() const { return addedSpeedX; }
    virtual void setAddedSpeedX(float speed) { addedSpeedX = speed; }
    virtual AirJump* getAccessJumpNode() const { return accessJumpNode; }
    virtual void setAccessJumpNode(AirJump* arrow) { accessJumpNode = arrow; }
    // Where a pad's high jump gets its trail (the play layer adds it); without one the
    // jump leaves none.
    using TaleMaker = std::function<engine::MotionStreak*(const engine::Vec2& at)>;
    void setTaleMaker(TaleMaker make) { taleMaker = std::move(make); }

    void jump(int impulse);
    void resetIsJumpAfterCallJumpFunc() { isJump = false; }
    void changeSpeed();
    float getHeroSpeed() const { return heroSpeed; }
    void setHeroSpeed(float speed) { heroSpeed = speed; }

    bool onContactBegin(engine::PhysicsContact& contact);
    void onContactSeparate(engine::PhysicsContact& contact);

    // The angle brought into 0..360, then rounded to the nearest multiple of 90.
    static int getRotation90(int angle);
    void addParticle(int dx);

    void dead(int kind);
    void showDeadFire();
    void showDeadRocket() { showDeadSpike(); }
    void showDeadWater();
    void showDeadSpike();
    void showDeadElectro();
    void showDeadUnknown();
    void updateWaterBubbles(float dt);
    void finish();
    void setBurn(int opacity);
    void goToTeleportPoint(const engine::Vec2& target);
    void endTeleport();

    // For tests and tools.
    int getGroundCount() const { return groundCount; }
    int getLeftCount() const { return leftCount; }
    int getRightCount() const { return rightCount; }
    bool getIsSquare() const { return isSquare; }
    bool getIsJump() const { return isJump; }
    bool getIsFinished() const { return isFinished; }
    // The kind of the death, 0 while alive.
    int getDeathKind() const { return deathKind; }
    engine::Node* getHeroSprite() const { return heroSprite; }
    engine::MotionStreak* getTale() const { return tale; }

  private:
    void addBody();
    void buildSkin();
    // Which counter a sensor shape of the contact belongs to, or null.
    int* counterFor(engine::PhysicsContact& contact);
    BaseElementNode* elementOf(engine::PhysicsContact& contact);

    engine::Node* heroSprite = nullptr;
    engine::Sprite* burnSprite = nullptr;
    bool isDead = false;
    bool isSquare = true;
    bool isJump = false;
    int groundCount = 0;
    int leftCount = 0;
    int rightCount = 0;
    float heroSpeed = kRunSpeed;
    float addedSpeedX = 0;
    AirJump* accessJumpNode = nullptr;
    TaleMaker taleMaker;
    engine::EventListenerPhysicsContact* contactListener = nullptr;
    engine::MotionStreak* tale = nullptr;
    engine::Vec2 deathVelocity;
    bool isBurned = false;
    bool isFinished = false;
    int deathKind = 0;
};
