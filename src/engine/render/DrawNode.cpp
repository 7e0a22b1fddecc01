/*
 * Turns shapes into coloured triangles that are stored once and submitted each time the node is
 * drawn. Outlines break down into segments and each segment into a quad; filled shapes become fans
 * round their first vertex. Positions and colours run in parallel and the indices point into both,
 * so the three lists are cleared together. Drawing shades a copy of the colours and hands
 * everything to the renderer in one call.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

DrawNode* DrawNode::create() {
    return createWithInit<DrawNode>();
}

bool DrawNode::init() {
    return Node::init();
}

int DrawNode::addVertex(const Vec2& p, const Color4B& c) {
    _positions.push_back(p);
    _colors.push_back(c);
    return static_cast<int>(_positions.size() - 1);
}

void DrawNode::addTriangle(int a, int b, int c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

// Offsets both ends by the normal scaled to `radius`: from (0,0) to (10,0) with radius 2 gives
// corners at y = 2 and y = -2. A zero-length segment has no normal and adds nothing. The ends are
// cut square at the end points.
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 d = to - from;
    if (d.lengthSquared() == 0 || radius <= 0) return;
    Vec2 n = Vec2(-d.y, d.x).getNormalized() * radius;
    Color4B c(color);
    int a = addVertex(from + n, c), b = addVertex(from - n, c), e = addVertex(to + n, c),
        f = addVertex(to - n, c);
    addTriangle(a, b, e);
    addTriangle(e, b, f);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    drawSegment(from, to, _lineWidth * 0.5f, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 pts[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPoly(pts, 4, true, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 pts[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawSolidPoly(pts, 4, color);
}

void DrawNode::drawPoly(const Vec2* points, int count, bool closed, const Color4F& color) {
    if (!points || count < 2) return;
    for (int i = 0; i + 1 < count; ++i)
        drawLine(points[i], points[i + 1], color);
    // Two points are already joined by the loop; closing them would lay the same line down twice,
    // which shows when the colour is translucent.
    if (closed && count > 2) drawLine(points[count - 1], points[0], color);
}

void DrawNode::drawSolidPoly(const Vec2* points, int count, const Color4F& color) {
    if (!points || count < 3) return;
    Color4B c(color);
    int first = addVertex(points[0], c);
    int prev = addVertex(points[1], c);
    for (int i = 2; i < count; ++i) {
        int next = addVertex(points[i], c);
        addTriangle(first, prev, next);
        prev = next;
    }
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    drawSolidPoly(points, count, fill);
    if (borderWidth > 0) {
        // drawPoly takes its thickness from _lineWidth, so the border width is lent to it and put
        // back.
        float keep = _lineWidth;
        _lineWidth = borderWidth;
        drawPoly(points, count, true, border);
        _lineWidth = keep;
    }
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    const Vec2 pts[3] = {a, b, c};
    drawSolidPoly(pts, 3, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (radius <= 0) return;
    // Enough sides that the edge stays within a tenth of a unit of the circle.
    const double step = std::acos(std::max(-1.0, 1 - 0.1 / radius));
    // Radius 10 gives acos(0.99) = 0.1415, and pi / 0.1415 = 22.2 becomes 23 sides. The limit of
    // 64 is applied before the cast because a huge radius makes the step zero and the quotient
    // infinite.
    const int sides = std::clamp(static_cast<int>(std::ceil(std::min(64.0, std::numbers::pi / step))), 8, 64);
    Color4B c(color);
    int centre = addVertex(position, c);
    int firstRim = static_cast<int>(_positions.size());
    for (int i = 0; i < sides; ++i) {
        double a = 2 * std::numbers::pi * i / sides;
        addVertex(position + Vec2(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))) * radius,
                  c);
    }
    // The modulo joins the last rim vertex back to the first.
    for (int i = 0; i < sides; ++i)
        addTriangle(centre, firstRim + i, firstRim + (i + 1) % sides);
}

void DrawNode::clear() {
    _positions.clear();
    _colors.clear();
    _indices.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_indices.empty() || _displayedOpacity == 0) return;
    _shaded.resize(_colors.size());
    // The stored colours stay untouched, or the tint would compound with every frame. Red 200
    // under a displayed red of 128 gives 200 * 128 / 255 = 100.
    for (std::size_t i = 0; i < _colors.size(); ++i) {
        const Color4B& c = _colors[i];
        _shaded[i] = Color4B(static_cast<uint8_t>(c.r * _displayedColor.r / 255),
                             static_cast<uint8_t>(c.g * _displayedColor.g / 255),
                             static_cast<uint8_t>(c.b * _displayedColor.b / 255),
                             static_cast<uint8_t>(c.a * _displayedOpacity / 255));
    }
    renderer.drawTriangles(nullptr, _blend, transform, _positions.data(), nullptr, _shaded.data(),
                           static_cast<int>(_positions.size()), _indices.data(),
                           static_cast<int>(_indices.size()));
}

} // namespace engine
