#include "game/RunStateHash.h"

#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// FNV-1a over the bits of each value: floats are compared exactly, as a replay must match.
class Fingerprint {
  public:
    void add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            _h ^= v & 0xff;
            _h *= 1099511628211ull;
            v >>= 8;
        }
    }
    void add(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        add(uint64_t(bits));
    }
    void add(const engine::Vec2& v) {
        add(v.x);
        add(v.y);
    }
    uint64_t value() const { return _h; }

  private:
    uint64_t _h = 14695981039346656037ull;
};

void addNode(Fingerprint& f, const engine::Node* node) {
    f.add(uint64_t(int64_t(node->getTag())));
    f.add(node->getPosition());
    f.add(node->getRotation());
    f.add(node->getScaleX());
    f.add(node->getScaleY());
    f.add(uint64_t(node->isVisible()));
    if (const engine::PhysicsBody* body = node->getPhysicsBody()) {
        f.add(body->getPosition());
        f.add(body->getVelocity());
        f.add(body->getRotation());
        f.add(body->getAngularVelocity());
    }
    f.add(uint64_t(node->getChildrenCount()));
    // In drawing order, whether or not a frame was drawn (drawing sorts the children in
    // place): a run that takes screenshots must fingerprint as the same run without them.
    std::vector<const engine::Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    for (const engine::Node* child : children)
        addNode(f, child);
}

} // namespace

uint64_t runStateHash() {
    Fingerprint f;
    f.add(engine::randomState());
    if (const engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) addNode(f, scene);
    return f.value();
}

std::string runStateLine() {
    char line[32];
    std::snprintf(line, sizeof line, "state: %016llx", static_cast<unsigned long long>(runStateHash()));
    return line;
}
