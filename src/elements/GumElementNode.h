#pragma once
// A sticky jelly strip: a hero landing on it stops running and gets its speed back when it
// leaves (it can still jump off).
#include "play/BaseElementNode.h"

class GumElementNode : public BaseElementNode {
  public:
    static constexpr const char* kLeftCap = "newThemes/elements/gum/jelly01.png";
    static constexpr const char* kRightCap = "newThemes/elements/gum/jelly05.png";

    bool init() override;
    // A row of jelly tiles between two caps, at least as wide as the record, whole tiles only.
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // Solid; a landing hero (ground sensor touching) is stopped and its speed kept.
    bool eventBeginContact(bool heroOnGround) override;
    // Any hero shape leaving the strip gives the kept speed back.
    void eventEndContact() override;

    // The hero's speed taken away on landing; 0 when nothing is held.
    float getSavedSpeed() const { return savedSpeed; }

  private:
    float savedSpeed = 0;
};
