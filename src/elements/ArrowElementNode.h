#pragma once
// A pass-through arrow: while the hero overlaps it the hero may jump once more in mid-air,
// and a left or right arrow turns the hero that way when it jumps.
#include "play/BaseElementNode.h"

class ArrowElementNode : public BaseElementNode {
  public:
    // Both release the hero's binding when it still points here, so the hero never jumps
    // with an arrow that has left the level.
    ~ArrowElementNode() override;
    void onExit() override;

    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    bool eventBeginContact(bool heroOnGround) override;
    void eventEndContact() override;
    // The arrow's rectangle, centred on its anchor.
    bool touchInElement(engine::Touch* touch) override;

    bool getIsUp() const { return isUp; }
    bool getIsDown() const { return isDown; }
    bool getIsLeft() const { return isLeft; }
    bool getIsRight() const { return isRight; }

    // One particle flowing the way the arrow points; re-arms itself every 0.05 s.
    void addParticle();
    // The "used" pulse and burst, played by the hero when it jumps with this arrow.
    void animScale();

    // The rotated child that carries the pictures and particles (null before initWithPoints).
    engine::Node* getArrowNode() const { return arrowNode; }

  private:
    void releaseHero();
    bool isUp = false, isDown = false, isLeft = false, isRight = false;
    engine::Node* arrowNode = nullptr;
};
