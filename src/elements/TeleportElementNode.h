#pragma once
// A pair of portals: touching the entry (at the record's first point) carries the hero to
// the exit (at its second point). Only the entry has a body; the exit is a landing point.
#include "play/BaseElementNode.h"

namespace engine {
class SkeletonAnimation;
}

class TeleportElementNode : public BaseElementNode {
  public:
    // Both portals are squeezed to this x scale; their pulses swing around it.
    static constexpr float kPortalScaleX = 0.6f;

    // An initialised, autoreleased teleport, or null.
    static TeleportElementNode* create();
    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    bool eventBeginContact(bool heroOnGround) override;
    // The editor's pick: the entry's square selects the whole element, the exit's square the
    // exit alone (for the dragging that follows).
    bool touchInElement(engine::Touch* touch) override;
    // The editor's drag: moves the whole element, or only the exit when the exit was picked.
    // The exit keeps its place in the block while the entry moves.
    using BaseElementNode::setPosition;
    void setPosition(const engine::Vec2& position) override;

    // The exit's one-shot "Open" animation, queued over its idle loop.
    void openTeleport();

    engine::SkeletonAnimation* getEntryPortal() const { return entryPortal; }
    engine::SkeletonAnimation* getExitPortal() const { return exitPortal; }
    bool getMoveEntry() const { return moveEntry; }

  private:
    engine::SkeletonAnimation* entryPortal = nullptr;
    engine::SkeletonAnimation* exitPortal = nullptr;
    bool moveEntry = true;
};
