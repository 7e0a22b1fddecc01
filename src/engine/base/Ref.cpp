#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
std::atomic<std::size_t> g_live{0};
}

Ref::Ref() {
    ++g_live;
}

Ref::~Ref() {
    --g_live;
}

std::size_t Ref::liveCount() {
    return g_live.load();
}

void Ref::retain() {
    assert(_referenceCount > 0 && "retain on a destroyed object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release on a destroyed object");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Releasing may destroy objects whose destructors autorelease others; keep draining
    // until the pool is empty so nothing survives the frame by accident.
    while (!_objects.empty()) {
        _draining.swap(_objects);
        for (Ref* r : _draining)
            r->release();
        _draining.clear(); // keeps its capacity: no allocation in steady state
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    for (const Ref* r : _objects)
        if (r == object) return true;
    return false;
}

} // namespace engine
