#pragma once
// One 40-unit ice tile: shakes once the hero lands on it, shatters into falling pieces after
// the configured delay (the hero falls through), and grows back in a new random look.
#include "play/BaseElementNode.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
} // namespace engine

class IceTileNode : public BaseElementNode {
  public:
    static constexpr float kTileSize = 40;
    static constexpr float kShakeStep = 0.2f; // seconds, one move down and back

    // An initialised, autoreleased tile, or null.
    static IceTileNode* create();
    bool init() override;
    // The parent lays the tile out; the points are not used.
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override {}
    // Solid always; starts the countdown when the hero stands on something.
    bool eventBeginContact(bool heroOnGround) override;

    // Builds the tile afresh in a randomly chosen look, body enabled.
    void refresh();
    // Starts the countdown to the shattering; a shaking tile ignores further calls.
    void shake();
    // Shatters the tile now: the pieces fall, the body is disabled, the rebuild is scheduled.
    void drop();

    bool getIsShaking() const { return isShaking; }
    bool getIsDropped() const { return isDropped; }
    engine::SpriteBatchNode* getBatchNode() const { return batchNode; }
    engine::Sprite* getMainSprite() const { return mainSprite; }
    float getDelayToCrash() const { return delayToCrash; }
    float getDelayToRefresh() const { return delayToRefresh; }

  private:
    void buildLook();

    engine::SpriteBatchNode* batchNode = nullptr;
    bool isShaking = false;
    bool isDropped = false;
    engine::Sprite* mainSprite = nullptr;
    bool fadeIn = false;
    float delayToCrash = 0;   // seconds
    float delayToRefresh = 0; // seconds
};
