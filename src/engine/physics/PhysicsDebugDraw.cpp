/*
 * Turns the outlines a physics world collects into thin coloured quads for the renderer. One
 * process-wide switch covers every scene, and a world's own flag can turn drawing on without it.
 */
#include "engine/physics/PhysicsDebugDraw.h"

#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

namespace {
bool g_enabled = false;
} // namespace

void PhysicsDebugDraw::setEnabled(bool enabled) {
    g_enabled = enabled;
}
bool PhysicsDebugDraw::isEnabled() {
    return g_enabled;
}

void PhysicsDebugDraw::draw(Renderer& renderer, Scene* scene) {
    PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    if (!world || !(g_enabled || world->isDebugDrawEnabled())) return;
    std::vector<PhysicsDebugLine> lines;
    world->collectDebugLines(lines);
    drawLines(renderer, lines);
}

void PhysicsDebugDraw::drawLines(Renderer& renderer, const std::vector<PhysicsDebugLine>& lines,
                                 float width) {
    static const Vec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const PhysicsDebugLine& l : lines) {
        Vec2 d = l.to - l.from;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // A box with zero width or height yields such lines, and the division below needs a
        // length.
        if (len <= 0) continue;
        // Half the width to each side, and half a width past each end so corners close.
        Vec2 along = d * (width * 0.5f / len);
        // From (0, 0) to (10, 0) at width 2, along is (1, 0) and side (0, 1), so the quad spans x
        // -1 to 11 and y -1 to 1.
        Vec2 side(-along.y, along.x);
        Vec2 a = l.from - along, b = l.to + along;
        const Vec2 corners[4] = {a - side, b - side, a + side, b + side};
        renderer.drawQuad(nullptr, BlendMode::ALPHA, AffineTransform::IDENTITY, corners, uv, l.color);
    }
}

} // namespace engine
