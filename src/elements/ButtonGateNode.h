#pragma once
// The gate an active button opens: three wall tiles with an outline that sink below the
// gate's base line and rise again. Its solid part shrinks and grows with the visible part,
// and it is drawn through a clip so that sunk tiles vanish under the line. The timing is
// "activeButton"."durationOpenDoor" (seconds to sink or rise) and "delayToClosed" (seconds
// from the start of opening to the start of closing; 0 or less keeps it open).
#include "play/BaseElementNode.h"

namespace engine {
class ClippingRectNode;
}

class ButtonGateNode : public BaseElementNode {
  public:
    // The visible band above the base line, centred on the gate: design units.
    static constexpr float kClipWidth = 100, kClipHeight = 400;

    // An initialised, autoreleased gate, or null.
    static ButtonGateNode* create();
    bool init() override;
    void initWithPoints(const engine::Vec2&, const engine::Vec2&) override {}
    bool eventBeginContact(bool) override { return true; }

    // Sinks (once; ignored while open or opening) and schedules the closing.
    void open();
    // Rises again from wherever the tiles are (ignored while closed or closing) and gives
    // the owning button its idle look back.
    void closed();
    // Rebuilds the solid part from the tiles' current height.
    void updateShapes();
    // While the tiles move, the solid part follows them every frame.
    void update(float dt) override;
    bool getSleepsFarFromView() const override { return false; } // counts frames

    bool getIsOpen() const { return isOpen; }
    engine::Node* getTilesNode() const { return tilesNode; }
    int getTileWidth() const { return tileWidth; }
    int getGateHeight() const { return gateHeight; }
    float getDurationOpenDoor() const { return durationOpenDoor; }
    float getDelayToClosed() const { return delayToClosed; }
    // The band the tiles are drawn in, in world design units.
    engine::Rect getClipRect() const;

  private:
    engine::ClippingRectNode* clipNode = nullptr; // holds the tiles
    engine::Node* tilesNode = nullptr;
    bool isOpen = false;
    int tileWidth = 0;
    int gateHeight = 0;
    float durationOpenDoor = 0;
    float delayToClosed = 0;
};
