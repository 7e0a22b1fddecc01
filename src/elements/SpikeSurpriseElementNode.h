#pragma once
// A spike hidden behind its base that shoots out while the hero is in the zone above it and
// slides back a second after the hero has left; lethal only once fully out. It is drawn
// through a clip in front of its base, so the retracted spike cannot be seen.
#include "elements/ElementGeometry.h"
#include "play/BaseElementNode.h"

#include <optional>

namespace engine {
class ClippingRectNode;
}

class SpikeSurpriseElementNode : public BaseElementNode {
  public:
    static constexpr float kSize = 24;
    static constexpr float kSlideTime = 0.3f;   // seconds, out and back in
    static constexpr float kHideDelay = 1.0f;   // seconds after the hero has left the zone
    static constexpr float kHideDistance = 100; // how far behind its base the spike waits
    // The visible band in front of the base: across and along the pointing direction.
    static constexpr float kClipWidth = 100;
    static constexpr float kClipLength = 400;

    // An initialised, autoreleased spike, or null.
    static SpikeSurpriseElementNode* create();
    bool init() override;
    // The spike points from p1 towards p2; its trigger zone is built with it.
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // Kills the hero (spikes); reachable only while the body is enabled.
    bool eventBeginContact(bool heroOnGround) override;
    // The square above the anchor, whatever the orientation.
    bool touchInElement(engine::Touch* touch) override;

    // The hero entered the zone: slide out, lethal once there. Nothing while already shown.
    void showSpike();
    // The hero left the zone: retract after kHideDelay (a later exit restarts the wait).
    void hideSpike();
    // Harmless at once, then slides back behind the base.
    void hideSpike2();
    void enableBody();
    void disableBody();
    // Where the sliding part waits while retracted, by orientation.
    engine::Vec2 getHidePoint() const;

    // Which way the element points; all false until initWithPoints.
    bool getIsUp() const { return direction == elementgeometry::Direction::Up; }
    bool getIsDown() const { return direction == elementgeometry::Direction::Down; }
    bool getIsLeft() const { return direction == elementgeometry::Direction::Left; }
    bool getIsRight() const { return direction == elementgeometry::Direction::Right; }
    bool getIsShown() const { return isShown; }
    engine::Node* getSpikeNode() const { return spikeNode; }
    // The band the spike is drawn in, in world units, for a node origin at `world`.
    engine::Rect clipRectAt(const engine::Vec2& world) const;

  private:
    engine::ClippingRectNode* clipNode = nullptr; // holds the sliding part
    engine::Node* spikeNode = nullptr;
    std::optional<elementgeometry::Direction> direction;
    bool isShown = false;
};
