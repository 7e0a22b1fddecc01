#pragma once
// What the hero asks of the element that lets it jump in the air (an arrow): which way the
// jump turns it, and telling the element it was used. Elements implement it; the hero knows
// no element kind.
class AirJump {
  public:
    // -1 turns the hero to run left, +1 right, 0 keeps its run.
    virtual int turnsHeroTo() const = 0;
    // The hero has just jumped with this grant.
    virtual void usedForJump() = 0;

  protected:
    ~AirJump() = default;
};
