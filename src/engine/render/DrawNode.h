#pragma once
// Shapes drawn in code: lines, rectangles, polygons and dots in RGBA, kept until clear().
// Lines are quads of the line width (design units, default 1). Filled polygons must be
// convex (they are fanned from their first point). Shapes take the node's displayed
// colour and opacity on top of their own colours.
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class DrawNode : public Node {
  public:
    static DrawNode* create();
    bool init() override;

    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }

    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A line `radius` units either side of the segment.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // Outline through `origin` and `destination` (opposite corners).
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPoly(const Vec2* points, int count, bool closed, const Color4F& color);
    void drawSolidPoly(const Vec2* points, int count, const Color4F& color);
    // Filled with `fill`, outlined `borderWidth` units wide in `border` (no outline at 0).
    void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    // A filled circle of `radius` units.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void clear();

    void setBlendMode(BlendMode mode) { _blend = mode; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    DrawNode() = default;

  private:
    int addVertex(const Vec2& p, const Color4B& c);
    void addTriangle(int a, int b, int c);

    std::vector<Vec2> _positions;
    std::vector<Color4B> _colors;
    std::vector<Color4B> _shaded; // _colors with the node's colour applied, reused every frame
    std::vector<int> _indices;
    float _lineWidth = 1;
    BlendMode _blend = BlendMode::ALPHA;
};

} // namespace engine
