/*
 * Sets up a childlike touch target whose colour and opacity cascade, and runs its callback when
 * activated.
 */
#include "engine/render/MenuItem.h"

namespace engine {

MenuItem::MenuItem() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

MenuItem* MenuItem::create() {
    return createWithInit<MenuItem>(Callback());
}

MenuItem* MenuItem::create(const Callback& callback) {
    return createWithInit<MenuItem>(callback);
}

bool MenuItem::init(const Callback& callback) {
    if (!Node::init()) return false;
    _callback = callback;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    retain(); // the callback may remove the item from its menu
    // Called through a copy, so a callback that calls setCallback() does not replace the function
    // still running.
    Callback cb = _callback;
    cb(this);
    release();
}

} // namespace engine
