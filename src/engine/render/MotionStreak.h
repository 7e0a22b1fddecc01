#pragma once
// A ribbon that trails behind the node as it moves: every time the node has moved at least
// the minimum segment a point is added at its position; points fade out over the fade time
// and are dropped after it. The ribbon lies in the parent's space (moving the parent moves
// the trail with it). Textured across its width when a texture is given.
#include "engine/nodes/Node.h"

#include <string>
#include <vector>

namespace engine {

class Texture;

class MotionStreak : public Node {
  public:
    // `fade` seconds, `minSeg` and `stroke` (the ribbon's width) in design units. A texture
    // file that cannot be loaded gives an untextured ribbon (and a log line).
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                const std::string& path);
    static MotionStreak* create(float fade, float minSeg, float stroke, const Color3B& color,
                                Texture* texture);
    bool init(float fade, float minSeg, float stroke, const Color3B& color, Texture* texture);

    void tintWithColor(const Color3B& color) { setColor(color); }
    // Drops every point: the next position starts a new ribbon.
    void reset();
    Texture* getTexture() const { return _texture; }
    float getStroke() const { return _stroke; }
    void setStroke(float stroke) { _stroke = stroke; }
    // Points currently in the ribbon.
    int getPointCount() const { return static_cast<int>(_points.size()); }

    // The ribbon starts at the first position given, not at the origin the node was made at.
    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    MotionStreak() = default;

  protected:
    ~MotionStreak() override;

  private:
    float _fade = 0.3f, _minSeg = 1, _stroke = 1;
    Texture* _texture = nullptr; // retained
    std::vector<Vec2> _points;   // oldest first
    std::vector<float> _ages;
    std::size_t _maxPoints = 0;
    bool _positionSet = false;
    // Built every frame, kept to avoid allocating.
    std::vector<Vec2> _vertices, _uv;
    std::vector<Color4B> _colors;
    std::vector<int> _indices;
};

} // namespace engine
