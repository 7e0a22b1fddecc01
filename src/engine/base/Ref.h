#pragma once
// Intrusive reference counting shared by every engine object.
//
// A new object starts with one reference owned by its creator. `create()` factories hand
// that reference to the autorelease pool, which gives it up at the end of the frame, so an
// object nobody retained by then is destroyed. Parents retain their children and owning
// setters retain what they are given.
#include <cstddef>

namespace engine {

class Ref {
  public:
    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Hands one reference to the current autorelease pool (released when the frame ends).
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

    // Number of Ref objects alive in the process; tests use it to prove nothing leaks.
    static std::size_t liveCount();

  protected:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

  private:
    unsigned int _referenceCount = 1;
};

// Builds T with `new`, runs init(args...) and autoreleases it; null (and nothing leaked)
// when init fails. This is what every `create()` of the engine and the game forwards to.
template <class T, class... Args> T* createWithInit(Args&&... args) {
    T* obj = new T();
    // A kind that wants to know its own type at creation (nodes: which hooks it overrides).
    if constexpr (requires { obj->template learnKind<T>(); }) obj->template learnKind<T>();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    obj->release();
    return nullptr;
}

// Replaces an owning pointer: retains the new object, releases the old one, and does
// nothing when both are the same object.
template <class T> void setRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

} // namespace engine
