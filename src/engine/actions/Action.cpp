/*
 * Keeps the clock of interval and instant actions: starting resets it, step advances it and passes
 * the progress to update, and the unused time is kept for getOvershoot.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
    ++_starts;
}

void Action::stop() {
    _target = nullptr;
}

bool ActionInterval::initWithDuration(float d) {
    _duration = std::max(0.f, d);
    _elapsed = 0;
    _done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
    _done = false;
}

bool ActionInterval::isDone() const {
    return _done;
}

double ActionInterval::getOvershoot() const {
    // The epsilon can end an action just short of its duration, hence the floor at zero.
    return _done ? std::max(0.0, _elapsed - _duration) : 0.0;
}

void ActionInterval::step(float dt) {
    if (_done) return;
    _firstTick = false;
    _elapsed += dt;
    float t = 1;
    // Also catches a zero duration before the division. With duration 0.25 and dt 0.1, t is 0.4,
    // 0.8, then 1 with 0.05 s over.
    if (_elapsed + kActionTimeEpsilon >= _duration)
        _done = true; // the final state lands exactly on this frame
    else
        t = static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0));
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
    _stepped = 0;
}

void ActionInstant::step(float dt) {
    if (_done) return;
    _stepped = dt;
    update(1);
    _done = true;
}

} // namespace engine
