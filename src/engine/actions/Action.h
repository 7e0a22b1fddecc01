#pragma once
// Timed changes of a node. An action is started on a target by Node::runAction; the
// action manager steps it every frame with the fixed dt until it is done.
//
// Timing is exact at the fixed step: an interval action of duration D reaches its final
// state on the frame where the accumulated time first reaches D (a 0.3 s move ends on
// frame 18 at its target), and instant actions act on the frame they start.
//
// Units everywhere below: durations `d` in seconds, positions in design units (the parent's
// space), angles in degrees clockwise, opacity and colour channels 0..255. Every create()
// returns an autoreleased action, or null when given a null inner action.
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    // Contract: called when the action starts on `target`; subclasses call the base first
    // and read the target's starting state here.
    virtual void startWithTarget(Node* target);
    // Contract: called once when the action finishes or is stopped; the base clears the target.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1] (interval actions) to the target.
    virtual void update(float t) {}
    // A fresh copy that has not started, for repeats and reuse.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    // How many times the action was started; composites use it to notice that a child's
    // callback stopped and restarted them.
    unsigned int getStartCount() const { return _starts; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

  protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
    unsigned int _starts = 0;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    // Seconds of the last step not used up by the action once it is done (0 while it runs);
    // sequences and repeats hand them to what comes next.
    virtual double getOvershoot() const { return 0; }

  protected:
    float _duration = 0;
};

// Accumulated frame times differ from decimal durations by a few ulps; anything this close
// (seconds) counts as having reached the duration.
inline constexpr double kActionTimeEpsilon = 1e-5;

class ActionInterval : public FiniteTimeAction {
  public:
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    double getElapsed() const { return _elapsed; }
    double getOvershoot() const override;

  protected:
    bool initWithDuration(float d);
    double _elapsed = 0;
    bool _firstTick = true;
    bool _done = false;
};

class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    // An instant action uses no time: all of its step is left for what follows.
    double getOvershoot() const override { return _done ? _stepped : 0; }

  protected:
    bool _done = false;
    double _stepped = 0;
};

// ---- instant actions ----

class Show : public ActionInstant {
  public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Action* clone() const override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Action* clone() const override;
};

class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;
    Action* clone() const override;

  private:
    bool _cleanup = true;
};

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(float t) override;
    Action* clone() const override;

  private:
    std::function<void()> _fn;
};

// ---- interval actions ----

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float d);
    bool init(float d) { return initWithDuration(d); }
    Action* clone() const override;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float d, const Vec2& delta);
    bool init(float d, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

  protected:
    Vec2 _delta, _start, _previous;
};

class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float d, const Vec2& position);
    bool init(float d, const Vec2& position);
    void startWithTarget(Node* target) override;
    // Absolute: lands exactly on the position it was given.
    void update(float t) override;
    Action* clone() const override;

  private:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float d, float s);
    static ScaleTo* create(float d, float sx, float sy);
    bool init(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

  protected:
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1, _deltaX = 0, _deltaY = 0;
};

class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float d, float s);
    static ScaleBy* create(float d, float sx, float sy);
    bool init(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    Action* clone() const override;

  private:
    float _factorX = 1, _factorY = 1;
};

class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float d, float degrees);
    bool init(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

  private:
    float _end = 0, _start = 0, _delta = 0;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float d, float degrees);
    bool init(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

  private:
    float _delta = 0, _start = 0;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float d, uint8_t opacity);
    bool init(float d, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

  protected:
    uint8_t _to = 255, _from = 255;
};

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float d);
    Action* clone() const override;
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float d);
    Action* clone() const override;
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float d, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float d, const Color3B& color) { return create(d, color.r, color.g, color.b); }
    bool init(float d, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;

  private:
    Color3B _to, _from;
};

// Runs its actions one after the other. Instant actions between interval ones run on the
// frame the previous one ends.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(RefVector<FiniteTimeAction> actions);
    template <class... A> static Sequence* create(A*... actions) {
        RefVector<FiniteTimeAction> v;
        v.reserve(sizeof...(actions));
        ((actions ? v.pushBack(actions) : void()), ...);
        return create(std::move(v));
    }
    bool init(RefVector<FiniteTimeAction> actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Under an ease: advances (never rewinds) to progress t.
    void update(float t) override;
    bool isDone() const override;
    void stop() override;
    Action* clone() const override;

  private:
    RefVector<FiniteTimeAction> _actions;
    std::size_t _current = 0;
    bool _currentStarted = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(RefVector<FiniteTimeAction> actions);
    template <class... A> static Spawn* create(A*... actions) {
        RefVector<FiniteTimeAction> v;
        v.reserve(sizeof...(actions));
        ((actions ? v.pushBack(actions) : void()), ...);
        return create(std::move(v));
    }
    bool init(RefVector<FiniteTimeAction> actions);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override; // under an ease: advances (never rewinds) to progress t
    bool isDone() const override;
    void stop() override;
    Action* clone() const override;

  private:
    bool isFinished(std::size_t i) const;
    void markFinished(std::size_t i);

    RefVector<FiniteTimeAction> _actions;
    // Which children are done: a bit each for the first 64 (every spawn the game makes), so
    // starting one allocates nothing; a flag each for any beyond.
    uint64_t _finishedBits = 0;
    std::vector<uint8_t> _finishedMore;
    std::size_t _unfinished = 0;
};

class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool init(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override; // under an ease: advances (never rewinds) to progress t
    bool isDone() const override;
    void stop() override;
    Action* clone() const override;

  private:
    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 0, _count = 0;
    bool _innerStarted = false;
};

class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Action* clone() const override;

  private:
    ActionInterval* _inner = nullptr;
    bool _innerStarted = false;
};

// Eases the progress of an inner interval action.
class ActionEase : public ActionInterval {
  public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return _inner; }

  protected:
    bool initWithAction(ActionInterval* action);
    ActionInterval* _inner = nullptr;
};

// Overshoots and settles like a spring; ends exactly at t = 1. Period default 0.3.
class EaseElasticOut : public ActionEase {
  public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);
    void update(float t) override;
    Action* clone() const override;

  private:
    float _period = 0.3f;
};

// Overshoots a little before the end and comes back; ends exactly at t = 1.
class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void update(float t) override;
    Action* clone() const override;
};

// Runs the inner action at `speed` times its rate.
class Speed : public Action {
  public:
    static Speed* create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);
    ~Speed() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Action* clone() const override;
    void setSpeed(float s) { _speed = s; }
    float getSpeed() const { return _speed; }

  private:
    ActionInterval* _inner = nullptr;
    float _speed = 1;
};

} // namespace engine
