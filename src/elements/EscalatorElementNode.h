#pragma once
// A solid block whose top is a moving belt: a hero standing on it is carried sideways,
// to the left by "escalatorLeft", to the right by "escalatorRight". Its belt sound loops
// from creation to removal, louder the nearer the hero is.
#include "play/BaseElementNode.h"

namespace engine {
class Sprite;
}
class MoveEscalatorNode;

class EscalatorElementNode : public BaseElementNode {
  public:
    // The hero's extra speed per belt unit a frame (units/s per units/frame).
    static constexpr float kCarryFactor = 50;

    // An initialised, autoreleased escalator carrying left (true) or right (false); null on failure.
    static EscalatorElementNode* create(bool isLeft);
    bool init(bool isLeft);
    // The right-carrying form.
    bool init() override { return init(false); }
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // Rebuilds the belt and the body and rescales the looks, so the editor can resize it.
    void setContentSize(const engine::Size& size) override;
    // Solid; a hero landing on it (ground sensor touching) starts being carried.
    bool eventBeginContact(bool heroOnGround) override;
    // Any hero shape leaving it stops the carrying.
    void eventEndContact() override;
    // While carrying, re-applies the belt's speed to the hero every frame.
    void update(float dt) override;
    bool getSleepsFarFromView() const override { return false; } // counts frames

    bool getIsLeft() const { return isLeft; }
    bool getIsHeroOn() const { return isHeroOn; }
    float getSpeed() const { return speed; }
    MoveEscalatorNode* getMoveNode() const { return moveNode; }
    engine::Sprite* getOutSprite() const { return outSprite; }
    engine::Sprite* getInSprite() const { return inSprite; }

  private:
    void carryHero();

    engine::Sprite* outSprite = nullptr;
    engine::Sprite* inSprite = nullptr;
    MoveEscalatorNode* moveNode = nullptr;
    bool isLeft = false;
    float speed = 0;
    bool isHeroOn = false;
};
