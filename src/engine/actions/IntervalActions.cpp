// Actions that change one property of their target over a duration. Each lands exactly on
// its end value when t reaches 1, so timing tests and game logic can compare with ==.
#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

#include <cmath>

namespace engine {

namespace {
// Returns b itself at the end because a + (b - a) can round away from it. From 1e8 to 1, the float
// difference rounds to -1e8 and the sum would be 0, not 1.
float lerp(float a, float b, float t) {
    return t == 1.f ? b : a + (b - a) * t;
}
// Rounds to the nearest step and clamps before the cast, since a t outside 0..1 can leave the byte
// range: 200 to 250 at t = 1.2 gives 260, which becomes 255. From 0 to 255 at t = 0.5 the result
// is 128.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    if (t == 1.f) return b;
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<uint8_t>(std::lround(std::fmin(255.f, std::fmax(0.f, v))));
}
} // namespace

DelayTime* DelayTime::create(float d) {
    return createWithInit<DelayTime>(d);
}
Action* DelayTime::clone() const {
    return DelayTime::create(_duration);
}

// ---- move ----

MoveBy* MoveBy::create(float d, const Vec2& delta) {
    return createWithInit<MoveBy>(d, delta);
}
bool MoveBy::init(float d, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(d);
}
// Both positions begin equal, so the first update() sees no outside movement.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}
void MoveBy::update(float t) {
    if (!_target) return;
    // Relative moves add up: whatever else moved the node since the last frame is kept.
    Vec2 current = _target->getPosition();
    // Shifts the start by what others did to the node. With a delta of 100 from 0, t = 0.5 sets
    // 50; if something then pushes the node to 60, the start becomes 10 and t = 0.6 sets 70.
    _start += current - _previous;
    Vec2 p = _start + _delta * t;
    _target->setPosition(p);
    // Must hold the position just set, or the next step would take this action's own movement for
    // an outside one and add it twice.
    _previous = p;
}
Action* MoveBy::clone() const {
    return MoveBy::create(_duration, _delta);
}

MoveTo* MoveTo::create(float d, const Vec2& position) {
    return createWithInit<MoveTo>(d, position);
}
bool MoveTo::init(float d, const Vec2& position) {
    _end = position;
    return initWithDuration(d);
}
// The base call has to come first: it reads _start from the node, and the distance to the fixed
// end is only known after that.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _delta = _end - _start;
}
// Unlike MoveBy, this works from the start position alone, so a move made by something else in the
// meantime is overwritten at the next step.
void MoveTo::update(float t) {
    if (!_target) return;
    _target->setPosition(t == 1.f ? _end : _start + _delta * t);
}
Action* MoveTo::clone() const {
    return MoveTo::create(_duration, _end);
}

// ---- scale ----

ScaleTo* ScaleTo::create(float d, float s) {
    return createWithInit<ScaleTo>(d, s, s);
}
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    return createWithInit<ScaleTo>(d, sx, sy);
}
bool ScaleTo::init(float d, float sx, float sy) {
    _endX = sx;
    _endY = sy;
    return initWithDuration(d);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start scale is read when the action starts, not when it is created, so changes made to
    // the node in between are taken into account.
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _deltaX = _endX - _startX;
    _deltaY = _endY - _startY;
}
void ScaleTo::update(float t) {
    if (_target) _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}
Action* ScaleTo::clone() const {
    return ScaleTo::create(_duration, _endX, _endY);
}

ScaleBy* ScaleBy::create(float d, float s) {
    return createWithInit<ScaleBy>(d, s, s);
}
ScaleBy* ScaleBy::create(float d, float sx, float sy) {
    return createWithInit<ScaleBy>(d, sx, sy);
}
// The factors are kept apart from _endX and _endY because startWithTarget() overwrites those with
// absolute scales, while clone() and a second start still need the factors.
bool ScaleBy::init(float d, float sx, float sy) {
    _factorX = sx;
    _factorY = sy;
    return ScaleTo::init(d, sx, sy);
}
// Turns the factors into end scales before the base call, which computes its differences from
// them. A scale of 2 with factor 1.5 ends at 3; starting again from there ends at 4.5.
void ScaleBy::startWithTarget(Node* target) {
    _endX = target->getScaleX() * _factorX;
    _endY = target->getScaleY() * _factorY;
    ScaleTo::startWithTarget(target);
}
Action* ScaleBy::clone() const {
    return ScaleBy::create(_duration, _factorX, _factorY);
}

// ---- rotate ----

RotateTo* RotateTo::create(float d, float degrees) {
    return createWithInit<RotateTo>(d, degrees);
}
bool RotateTo::init(float d, float degrees) {
    _end = degrees;
    return initWithDuration(d);
}
// std::remainder brings the turn into -180..180 degrees. From 350 to 10 the plain difference is
// -340, but the node turns by +20.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // The short way round.
    _delta = std::remainder(_end - _start, 360.f);
}
void RotateTo::update(float t) {
    if (!_target) return;
    if (t == 1.f) {
        // Land on the angle asked for unless going the short way needed a turn past it.
        float direct = _end - _start;
        // From 0 to 90 both differences are 90, so exactly _end is set. From 350 to 10 they differ
        // (-340 and 20), so the node ends at 370: the same direction as 10, without a jump in the
        // stored angle.
        _target->setRotation(direct == _delta ? _end : _start + _delta);
    } else {
        _target->setRotation(_start + _delta * t);
    }
}
Action* RotateTo::clone() const {
    return RotateTo::create(_duration, _end);
}

RotateBy* RotateBy::create(float d, float degrees) {
    return createWithInit<RotateBy>(d, degrees);
}
bool RotateBy::init(float d, float degrees) {
    _delta = degrees;
    return initWithDuration(d);
}
// The angle is not reduced to the short way here, so a delta of 720 makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}
void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}
Action* RotateBy::clone() const {
    return RotateBy::create(_duration, _delta);
}

// ---- colour ----

FadeTo* FadeTo::create(float d, uint8_t opacity) {
    return createWithInit<FadeTo>(d, opacity);
}
bool FadeTo::init(float d, uint8_t opacity) {
    _to = opacity;
    return initWithDuration(d);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}
void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_from, _to, t));
}
Action* FadeTo::clone() const {
    return FadeTo::create(_duration, _to);
}

// A fade with the end value fixed at 255. It runs from the opacity the node has at the start, so
// the fade is not forced to begin at 0.
FadeIn* FadeIn::create(float d) {
    return createWithInit<FadeIn>(d, uint8_t{255});
}
Action* FadeIn::clone() const {
    return FadeIn::create(_duration);
}

FadeOut* FadeOut::create(float d) {
    return createWithInit<FadeOut>(d, uint8_t{0});
}
Action* FadeOut::clone() const {
    return FadeOut::create(_duration);
}

TintTo* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    return createWithInit<TintTo>(d, Color3B(r, g, b));
}
bool TintTo::init(float d, const Color3B& color) {
    _to = color;
    return initWithDuration(d);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}
// The three channels are blended separately, each with its own rounding and exact end value.
void TintTo::update(float t) {
    if (_target)
        _target->setColor(
            Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}
Action* TintTo::clone() const {
    return TintTo::create(_duration, _to);
}

} // namespace engine
