#pragma once
// The moving water: an endless strip of wave tiles scrolling left by a fixed amount each
// frame over one deep body of water, with an unsensed body that drowns the hero and a looping
// sound that grows louder as the hero comes near the surface. The water is see-through, so
// its pieces are drawn edge to edge on whole pixels: a seam would show what lies behind.
#include "play/BaseElementNode.h"

class InfinityWaterNode : public BaseElementNode {
  public:
    static constexpr float kStripEnd = 1000; // tiles are added while the next one starts at or before this x
    static constexpr float kDeepHeight = 2000; // the water drawn below the waves, design units
    // The deep water reaches this far past both ends of the strip, so no tile ever runs off it.
    static constexpr float kDeepOverhang = 200;

    // An initialised, autoreleased node (null on failure).
    static InfinityWaterNode* create();
    bool init() override;
    // Scrolls the strip by `speed` units (per frame, not per second) and recycles tiles.
    void update(float dt) override;
    // Draws the surface on a whole pixel row and each tile from one whole pixel column to the
    // next tile's, wherever the camera and the screen's scale put them.
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;
    bool getSleepsFarFromView() const override { return false; } // counts frames
    // The water is placed by its element, never by points.
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override {}
    bool eventBeginContact(bool heroOnGround) override;

    // Adds one wave tile at the end of the strip while the strip is short; false once it is long enough.
    bool addSprite();

    // Leftward scroll per frame, design units; default 5.5.
    virtual float getSpeed() const { return speed; }
    virtual void setSpeed(float s) { speed = s; }
    // Wave crests; default (99, 255, 192, 255).
    virtual engine::Color4B getColorTop() const { return colorTop; }
    virtual void setColorTop(const engine::Color4B& c) { colorTop = c; }
    // Wave body and the deep water; default (0, 38, 59, 150).
    virtual engine::Color4B getColorBottom() const { return colorBottom; }
    virtual void setColorBottom(const engine::Color4B& c) { colorBottom = c; }

    float getNextWaveX() const { return nextWaveX; }
    // The one body of deep water under the whole strip; null when it could not be made.
    engine::Node* getDeepWater() const { return deepWater; }
    // Height of the surface (this node's origin) in the space the hero moves in.
    float getSurfaceY() const;

  private:
    void updateWaterVolume();

    engine::Size winSize;
    engine::Node* deepWater = nullptr; // a child; it stays where it is while the tiles scroll
    float nextWaveX = 0;
    float speed = 5.5f;
    engine::Color4B colorTop{99, 255, 192, 255};
    engine::Color4B colorBottom{0, 38, 59, 150};
};
