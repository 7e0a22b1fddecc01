#pragma once
// A pass-through arrow: while the hero overlaps it the hero may jump once more in mid-air,
// and a left or right arrow turns the hero that way when it jumps.
#include "elements/ElementGeometry.h"
#include "play/AirJump.h"
#include "play/BaseElementNode.h"

#include <optional>

namespace engine {
class Texture;
}

class ArrowElementNode : public BaseElementNode, public AirJump {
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

    // Which way the element points; all false until initWithPoints.
    bool getIsUp() const { return direction == elementgeometry::Direction::Up; }
    bool getIsDown() const { return direction == elementgeometry::Direction::Down; }
    bool getIsLeft() const { return direction == elementgeometry::Direction::Left; }
    bool getIsRight() const { return direction == elementgeometry::Direction::Right; }

    // One particle flowing the way the arrow points; re-arms itself every 0.05 s.
    void addParticle();
    // The "used" pulse and burst, played by the hero when it jumps with this arrow.
    void animScale();

    // A left arrow turns the hero left, a right one right; up and down keep its run.
    int turnsHeroTo() const override { return getIsLeft() ? -1 : getIsRight() ? 1 : 0; }
    void usedForJump() override { animScale(); }

    // The rotated child that carries the pictures and particles (null before initWithPoints).
    engine::Node* getArrowNode() const { return arrowNode; }

  private:
    void releaseHero();
    std::optional<elementgeometry::Direction> direction;
    engine::Node* arrowNode = nullptr;
    // The particle picture (retained; null when missing): a particle is made every few
    // frames, and finding the picture by its themed name each time cost more than the rest.
    engine::Texture* particleTexture = nullptr;
};
