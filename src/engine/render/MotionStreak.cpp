/*
 * Records the node's path in update() and turns it into a ribbon of triangles in visit(). The two
 * steps share _points and _ages, which run in parallel, oldest first, so whatever is dropped from
 * one must be dropped from the other. Nothing is recorded until setPosition() has been called.
 */
#include "engine/render/MotionStreak.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& path) {
    return create(fade, minSeg, stroke, color, TextureCache::getInstance()->addImage(path));
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   Texture* texture) {
    return createWithInit<MotionStreak>(fade, minSeg, stroke, color, texture);
}

bool MotionStreak::init(float fade, float minSeg, float stroke, const Color3B& color, Texture* texture) {
    if (!Node::init()) return false;
    // The lower bound keeps the division by _fade in visit() away from zero.
    _fade = std::max(fade, 1.f / 60);
    _minSeg = std::max(minSeg, 0.f);
    _stroke = stroke;
    setRetained(_texture, texture);
    setColor(color);
    // One point per frame at most, each living `fade` seconds.
    _maxPoints = static_cast<std::size_t>(std::ceil(_fade * 60)) + 2;
    // A fade of 0.5 gives a cap of 30 + 2 = 32 points, hence room for 64 vertices and 192 indices.
    _points.reserve(_maxPoints);
    _ages.reserve(_maxPoints);
    _vertices.reserve(_maxPoints * 2);
    _uv.reserve(_maxPoints * 2);
    _colors.reserve(_maxPoints * 2);
    _indices.reserve(_maxPoints * 6);
    scheduleUpdate();
    return true;
}

MotionStreak::~MotionStreak() {
    if (_texture) _texture->release();
}

// _positionSet stays as it is, so after a move the next update() starts again from wherever the
// node is then.
void MotionStreak::reset() {
    _points.clear();
    _ages.clear();
}

void MotionStreak::setPosition(const Vec2& position) {
    _positionSet = true;
    Node::setPosition(position);
}

void MotionStreak::update(float dt) {
    for (float& a : _ages)
        a += dt;
    // New points are appended with age 0, so ages fall from front to back and the scan can stop at
    // the first point still alive.
    std::size_t expired = 0;
    while (expired < _ages.size() && _ages[expired] >= _fade)
        ++expired;
    if (expired) {
        _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(expired));
        _ages.erase(_ages.begin(), _ages.begin() + static_cast<std::ptrdiff_t>(expired));
    }
    if (!_positionSet) return;
    const Vec2 head = getPosition();
    // Measured from the last recorded point, not from the last frame, so slow movement adds up:
    // with a minimum of 10 and steps of 4, the third step (12) adds a point.
    if (_points.empty() || head.distance(_points.back()) >= _minSeg) {
        // Above 60 updates a second the cap can be reached before points expire; the oldest then
        // makes room.
        if (_points.size() >= _maxPoints) {
            _points.erase(_points.begin());
            _ages.erase(_ages.begin());
        }
        _points.push_back(head);
        _ages.push_back(0);
    }
}

void MotionStreak::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const std::size_t n = _points.size();
    if (n >= 2 && _displayedOpacity > 0) {
        _vertices.clear();
        _uv.clear();
        _colors.clear();
        _indices.clear();
        const float half = _stroke * 0.5f;
        for (std::size_t i = 0; i < n; ++i) {
            // Across the ribbon: perpendicular to the path through the neighbours.
            Vec2 dir = _points[std::min(i + 1, n - 1)] - _points[i == 0 ? 0 : i - 1];
            // For a path going right and a stroke of 4, `across` is (0, 2): the two vertices lie 2
            // above and 2 below the point. The end points have one neighbour only and use
            // themselves as the other.
            Vec2 across = Vec2(-dir.y, dir.x).getNormalized() * half;
            _vertices.push_back(_points[i] + across);
            _vertices.push_back(_points[i] - across);
            const float u = static_cast<float>(i) / static_cast<float>(n - 1);
            _uv.push_back({u, 0});
            _uv.push_back({u, 1});
            const float life = std::clamp(1.f - _ages[i] / _fade, 0.f, 1.f);
            Color4B c(_displayedColor, static_cast<uint8_t>(_displayedOpacity * life));
            _colors.push_back(c);
            _colors.push_back(c);
            if (i + 1 < n) {
                // Point i owns vertices 2i and 2i + 1. For i = 1 the segment to the next point is
                // the triangles 2, 3, 4 and 4, 3, 5.
                const int a = static_cast<int>(2 * i);
                for (int k : {a, a + 1, a + 2, a + 2, a + 1, a + 3})
                    _indices.push_back(k);
            }
        }
        // The points are positions in the parent's space, so the parent's transform is used; the
        // node's own would add its position a second time.
        renderer.drawTriangles(_texture, BlendMode::ALPHA, parentTransform, _vertices.data(),
                               _texture ? _uv.data() : nullptr, _colors.data(),
                               static_cast<int>(_vertices.size()), _indices.data(),
                               static_cast<int>(_indices.size()));
    }
    // Children, if any, follow the head as usual.
    Node::visit(renderer, parentTransform);
}

} // namespace engine
