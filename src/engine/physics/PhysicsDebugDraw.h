#pragma once
// Outlines of the physics shapes drawn over a frame, sensors in their own colour. The desktop
// host toggles it with F3 and calls draw() after drawing the scene.
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine {

class Renderer;
class Scene;

class PhysicsDebugDraw {
  public:
    // Off by default; applies to every scene (a world can also ask for itself).
    static void setEnabled(bool enabled);
    static bool isEnabled();
    static void toggle() { setEnabled(!isEnabled()); }

    // Draws the outlines of `scene`'s world when enabled; nothing for a scene without a world.
    static void draw(Renderer& renderer, Scene* scene);
    // Lines in world coordinates, `width` design units thick (default 2).
    static void drawLines(Renderer& renderer, const std::vector<PhysicsDebugLine>& lines, float width = 2);
};

} // namespace engine
