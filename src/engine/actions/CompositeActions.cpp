// Actions made of actions. Time left over when a child ends mid-frame goes to the next
// child in the same frame; when a child ends on a frame boundary (the usual case at the
// fixed step) the next interval child starts on the following frame, and instant children
// run at once. A composite stopped from inside one of its children (a callback that stops
// the node's actions) returns at once without touching its children again.
#include "engine/actions/Action.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
bool hasTimeLeft(double remaining) {
    return remaining > kActionTimeEpsilon;
}
// Where an ease asks a composite to be, as a forward step from where it is.
float forwardStep(double elapsed, float duration, float t) {
    double target = static_cast<double>(t) * duration;
    double d = std::max(0.0, target - elapsed);
    // At t = 1 make sure the last child gets over its line.
    if (t >= 1.f) d += 2 * kActionTimeEpsilon;
    return static_cast<float>(d);
}

// Steps children one after the other within one frame of `dt` seconds. `current` gives the
// child to run (null when the series is over), `advance` moves past one that finished;
// `started` says whether the current child has been started. Returns when the frame's time
// is used up, the series is over, or `owner` was stopped (or restarted) by one of its children.
template <class Current, class Advance>
void stepSeries(const Action& owner, bool& started, float dt, Current current, Advance advance) {
    double remaining = dt;
    bool first = true;
    const unsigned int run = owner.getStartCount();
    while (FiniteTimeAction* a = current()) {
        if (!started) {
            if (!first && !hasTimeLeft(remaining) && a->getDuration() > 0) return;
            a->startWithTarget(owner.getTarget());
            started = true;
        }
        a->step(static_cast<float>(remaining));
        first = false;
        if (!owner.getTarget() || owner.getStartCount() != run || !a->isDone()) return;
        remaining = a->getOvershoot();
        a->stop();
        started = false;
        advance();
    }
}
} // namespace

// ---- Sequence ----

Sequence* Sequence::create(RefVector<FiniteTimeAction> actions) {
    return createWithInit<Sequence>(std::move(actions));
}

bool Sequence::init(RefVector<FiniteTimeAction> actions) {
    _actions = std::move(actions);
    float total = 0;
    for (FiniteTimeAction* a : _actions)
        total += a->getDuration();
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

bool Sequence::isDone() const {
    return _current >= _actions.size();
}

void Sequence::step(float dt) {
    _elapsed += dt;
    stepSeries(
        *this, _currentStarted, dt,
        [this] { return _current < _actions.size() ? _actions[_current] : nullptr; }, [this] { ++_current; });
}

void Sequence::update(float t) {
    if (!isDone()) step(forwardStep(_elapsed, _duration, t));
}

void Sequence::stop() {
    if (_currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

Action* Sequence::clone() const {
    RefVector<FiniteTimeAction> copies;
    for (FiniteTimeAction* a : _actions)
        copies.pushBack(static_cast<FiniteTimeAction*>(a->clone()));
    return Sequence::create(std::move(copies));
}

// ---- Spawn ----

Spawn* Spawn::create(RefVector<FiniteTimeAction> actions) {
    return createWithInit<Spawn>(std::move(actions));
}

bool Spawn::init(RefVector<FiniteTimeAction> actions) {
    _actions = std::move(actions);
    float longest = 0;
    for (FiniteTimeAction* a : _actions)
        longest = std::max(longest, a->getDuration());
    return initWithDuration(longest);
}

bool Spawn::isFinished(std::size_t i) const {
    return i < 64 ? (_finishedBits >> i) & 1 : _finishedMore[i - 64] != 0;
}

void Spawn::markFinished(std::size_t i) {
    if (i < 64)
        _finishedBits |= uint64_t{1} << i;
    else
        _finishedMore[i - 64] = 1;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finishedBits = 0;
    _finishedMore.assign(_actions.size() > 64 ? _actions.size() - 64 : 0, 0);
    _unfinished = _actions.size();
    for (FiniteTimeAction* a : _actions)
        a->startWithTarget(target);
}

bool Spawn::isDone() const {
    return _unfinished == 0;
}

void Spawn::step(float dt) {
    _elapsed += dt;
    const unsigned int run = _starts;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (isFinished(i)) continue;
        FiniteTimeAction* a = _actions[i];
        a->step(dt);
        if (!_target || _starts != run) return;
        if (a->isDone()) {
            a->stop();
            markFinished(i);
            --_unfinished;
        }
    }
}

void Spawn::update(float t) {
    if (!isDone()) step(forwardStep(_elapsed, _duration, t));
}

void Spawn::stop() {
    // Children of a spawn that never started have nothing to stop.
    if (_starts > 0)
        for (std::size_t i = 0; i < _actions.size(); ++i)
            if (!isFinished(i)) _actions[i]->stop();
    ActionInterval::stop();
}

Action* Spawn::clone() const {
    RefVector<FiniteTimeAction> copies;
    for (FiniteTimeAction* a : _actions)
        copies.pushBack(static_cast<FiniteTimeAction*>(a->clone()));
    return Spawn::create(std::move(copies));
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createWithInit<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    setRetained(_inner, action);
    _times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _count = 0;
    _innerStarted = false;
}

bool Repeat::isDone() const {
    return _count >= _times;
}

void Repeat::step(float dt) {
    _elapsed += dt;
    stepSeries(
        *this, _innerStarted, dt, [this] { return _count < _times ? _inner : nullptr; },
        [this] { ++_count; });
}

void Repeat::update(float t) {
    if (!isDone()) step(forwardStep(_elapsed, _duration, t));
}

void Repeat::stop() {
    if (_innerStarted) _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

Action* Repeat::clone() const {
    return Repeat::create(static_cast<FiniteTimeAction*>(_inner->clone()), _times);
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createWithInit<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    setRetained(_inner, action);
    return true;
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _innerStarted = false;
}

void RepeatForever::step(float dt) {
    // At most one restart a frame, and none for a zero-length inner action, which would
    // otherwise run without end.
    int rounds = 0;
    const int limit = _inner->getDuration() > 0 ? 2 : 1;
    stepSeries(
        *this, _innerStarted, dt, [&] { return rounds < limit ? _inner : nullptr; }, [&] { ++rounds; });
}

void RepeatForever::stop() {
    if (_innerStarted) _inner->stop();
    _innerStarted = false;
    Action::stop();
}

Action* RepeatForever::clone() const {
    return RepeatForever::create(static_cast<ActionInterval*>(_inner->clone()));
}

// ---- Speed ----

Speed* Speed::create(ActionInterval* action, float speed) {
    return createWithInit<Speed>(action, speed);
}

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) return false;
    setRetained(_inner, action);
    _speed = speed;
    return true;
}

Speed::~Speed() {
    if (_inner) _inner->release();
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::step(float dt) {
    _inner->step(dt * _speed);
}

bool Speed::isDone() const {
    return _inner->isDone();
}

void Speed::stop() {
    _inner->stop();
    Action::stop();
}

Action* Speed::clone() const {
    return Speed::create(static_cast<ActionInterval*>(_inner->clone()), _speed);
}

} // namespace engine
