#pragma once
// The look of a framed block in the current world's theme: the frame picture stretched over
// the whole block and the fill stretched over the inside, a frame's width in from each edge.
namespace engine {
class Node;
struct Size;
class Sprite;
} // namespace engine

namespace framedlooks {

constexpr float kFrame = 3;

// Adds the frame, then the fill, to `owner` when neither exists yet (either may stay null
// when its picture is missing), then stretches both to `size`.
void buildFramedLooks(engine::Node& owner, engine::Sprite*& outSprite, engine::Sprite*& inSprite,
                      const engine::Size& size);

} // namespace framedlooks
