#pragma once
// A rocket in flight: an element of its own in the launcher's block that kills the hero on
// touch and explodes once. It is drawn through a clip that starts just past its launch
// point, so it seems to come out of the launcher.
#include "play/BaseElementNode.h"

namespace engine {
class ClippingRectNode;
class SkeletonAnimation;
} // namespace engine

class FlyRocketNode : public BaseElementNode {
  public:
    static constexpr int kNodeTag = 56;
    // How far past the launch point the rocket starts to show, design units.
    static constexpr float kClipMargin = 46;

    // An initialised, autoreleased rocket (null on failure).
    static FlyRocketNode* create();
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // The hero's main box touched it: explodes (once) and kills the hero.
    bool eventBeginContact(bool heroOnGround) override;
    // Moves the clip to where the rocket is drawn from now, then draws.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

    // Unit direction of flight; (0, 0) until the launcher sets it.
    virtual engine::Vec2 getPointAngle() const { return pointAngle; }
    virtual void setPointAngle(const engine::Vec2& angle) { pointAngle = angle; }
    // Launch position in the block's coordinates.
    virtual engine::Vec2 getStarPosition() const { return starPosition; }
    virtual void setStarPosition(const engine::Vec2& position) { starPosition = position; }

    bool getIsExploded() const { return isExploded; }
    engine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    // The world rectangle the rocket is drawn in now; empty while it has no direction.
    engine::Rect getClipRect() const;

  private:
    engine::ClippingRectNode* clipNode = nullptr; // holds the skeleton
    engine::SkeletonAnimation* skeleton = nullptr;
    engine::Vec2 pointAngle;
    engine::Vec2 starPosition;
    bool isExploded = false;
};
