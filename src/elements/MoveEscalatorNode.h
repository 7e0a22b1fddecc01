#pragma once
// The escalator's belt: an endless row of belt tiles scrolling sideways, drawn only inside
// the node's own rectangle (0, 0, content width, content height).
#include "engine/render/ClippingRectNode.h"

namespace engine {
class Sprite;
}

class MoveEscalatorNode : public engine::ClippingRectNode {
  public:
    static constexpr const char* kLeftTile = "newThemes/elements/escalator/escalate1.png";
    static constexpr const char* kRightTile = "newThemes/elements/escalator/escalate2.png";
    // A tile is dropped once it is this far past the trailing edge, design units.
    static constexpr float kTrailingMargin = 10;

    // An initialised, autoreleased belt standing still (null on failure).
    static MoveEscalatorNode* create();
    bool init() override;

    // Units the tiles move each frame; negative moves left. Default 0.
    virtual float getSpeed() const { return speed; }
    virtual void setSpeed(float s) { speed = s; }

    // Lays the first row of tiles across the content width, hanging from the top edge.
    void postInit();
    // Moves every tile by the speed (the frame time is not used: the belt counts frames).
    void update(float dt) override;
    // The clip follows the content rectangle.
    void setContentSize(const engine::Size& size) override;

  private:
    // A tile for the belt's direction, hanging from its top-left corner; null when its
    // picture cannot be loaded.
    engine::Sprite* makeTile() const;

    float speed = 0;
};
