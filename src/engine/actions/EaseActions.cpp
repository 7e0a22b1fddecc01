/*
 * Reshapes the progress of a wrapped interval action: an ease lasts as long as its inner action,
 * starts and stops with it, and drives it by passing a curved value to its update() instead of
 * stepping it.
 */
#include "engine/actions/Action.h"

#include <cmath>
#include <numbers>

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    setRetained(_inner, action);
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    // Null when init refused a null action.
    if (_inner) _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createWithInit<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period) {
    // The curve divides by the period, so zero or less becomes 0.3.
    _period = period > 0 ? period : 0.3f;
    return initWithAction(action);
}

void EaseElasticOut::update(float t) {
    float v = t;
    // The ends bypass the curve, which at t = 1 is generally only near 1.
    if (t > 0.f && t < 1.f) {
        // With period 0.3, s is 0.075; t = 0.15 gives about 1.35, past the end.
        double s = _period / 4.0;
        v = static_cast<float>(
            std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2.0 * std::numbers::pi / _period) + 1.0);
    }
    _inner->update(v);
}

Action* EaseElasticOut::clone() const {
    return EaseElasticOut::create(static_cast<ActionInterval*>(_inner->clone()), _period);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createWithInit<EaseBackOut>(action);
}

bool EaseBackOut::init(ActionInterval* action) {
    return initWithAction(action);
}

void EaseBackOut::update(float t) {
    float v = t;
    if (t > 0.f && t < 1.f) {
        constexpr double overshoot = 1.70158;
        double u = t - 1.0;
        // At t = 0.5, u is -0.5 and v about 1.088.
        v = static_cast<float>(u * u * ((overshoot + 1) * u + overshoot) + 1.0);
    }
    _inner->update(v);
}

Action* EaseBackOut::clone() const {
    return EaseBackOut::create(static_cast<ActionInterval*>(_inner->clone()));
}

} // namespace engine
