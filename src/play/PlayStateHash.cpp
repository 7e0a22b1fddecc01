#include "play/PlayStateHash.h"

#include "engine/nodes/Node.h"
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace engine;

namespace {

// FNV-1a over the exact bits, so -0 and 0 or two nearly equal floats never pass for one.
class Fnv {
  public:
    void add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(&bits, sizeof bits);
    }
    void add(int v) { add(&v, sizeof v); }
    void add(const Vec2& v) {
        add(v.x);
        add(v.y);
    }
    uint64_t h = 1469598103934665603ull;
};

uint64_t nodeHash(const Node* node) {
    Fnv f;
    f.add(node->getTag());
    f.add(node->getPosition());
    f.add(node->getRotation());
    f.add(node->getScaleX());
    f.add(node->getScaleY());
    f.add(int(node->isVisible()));
    f.add(int(node->getOpacity()));
    if (const PhysicsBody* body = node->getPhysicsBody()) {
        f.add(body->getPosition());
        f.add(body->getRotation());
        f.add(body->getVelocity());
        f.add(body->getAngularVelocity());
    }
    // Children by their hashes: the list is sorted into drawing order only when something
    // asks (a touch, a frame drawn), which says nothing of the state.
    std::vector<uint64_t> children;
    children.reserve(node->getChildren().size());
    for (const Node* child : node->getChildren())
        children.push_back(nodeHash(child));
    std::sort(children.begin(), children.end());
    f.add(int(children.size()));
    for (uint64_t h : children)
        f.add(&h, sizeof h);
    return f.h;
}

} // namespace

uint64_t playStateHash(const Node* root) {
    return root ? nodeHash(root) : 0;
}
