#pragma once
// Draws its children only inside a rectangle of its own space (through the renderer's
// scissor, so a clip inside another clip shows their overlap). Under rotation the clip is
// the rectangle's axis-aligned bounds on screen.
#include "engine/nodes/Node.h"

namespace engine {

class ClippingRectNode : public Node {
  public:
    // `region` in the node's space, design units.
    static ClippingRectNode* create(const Rect& region);
    static ClippingRectNode* create();
    bool init(const Rect& region);

    void setClippingRegion(const Rect& region) { _region = region; }
    const Rect& getClippingRegion() const { return _region; }
    // Default true; when off the children draw unclipped.
    void setClippingEnabled(bool enabled) { _enabled = enabled; }
    bool isClippingEnabled() const { return _enabled; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    ClippingRectNode() = default;

  private:
    Rect _region;
    bool _enabled = true;
};

} // namespace engine
