#pragma once

namespace engine {

// Surface and mass properties of one shape. Density is mass per square design unit; when every
// shape of a dynamic body has density 0 the body weighs 1. Restitution and friction of two
// touching shapes are multiplied together.
struct PhysicsMaterial {
    float density = 0.1f;     // default 0.1
    float restitution = 0.5f; // default 0.5 (0 = no bounce)
    float friction = 0.5f;    // default 0.5

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float d, float r, float f) : density(d), restitution(r), friction(f) {}
    constexpr bool operator==(const PhysicsMaterial&) const = default;
};

inline constexpr PhysicsMaterial PHYSICSBODY_MATERIAL_DEFAULT{0.1f, 0.5f, 0.5f};

} // namespace engine
