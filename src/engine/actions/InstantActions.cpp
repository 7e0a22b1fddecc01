/*
 * Actions that do all their work in update() and ignore the time passed to it: they show, hide or
 * remove the target, or call a function. Each clone() goes back through create() with the stored
 * parameters, so the copy starts without the original's target.
 */
#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

namespace engine {

Show* Show::create() {
    return createWithInit<Show>();
}
void Show::update(float) {
    if (_target) _target->setVisible(true);
}
Action* Show::clone() const {
    return Show::create();
}

Hide* Hide::create() {
    return createWithInit<Hide>();
}
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}
Action* Hide::clone() const {
    return Hide::create();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createWithInit<RemoveSelf>(cleanup);
}
bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}
void RemoveSelf::update(float) {
    // With cleanup this stops the running action too; the action manager keeps it alive
    // until the step is over.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}
Action* RemoveSelf::clone() const {
    return RemoveSelf::create(_cleanup);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createWithInit<CallFunc>(std::move(fn));
}
bool CallFunc::init(std::function<void()> fn) {
    _fn = std::move(fn);
    return true;
}
void CallFunc::update(float) {
    if (_fn) _fn();
}
// Copies the function object: state captured by value is duplicated, while captured pointers and
// references still lead to the same objects.
Action* CallFunc::clone() const {
    return CallFunc::create(_fn);
}

} // namespace engine
