#pragma once
// Runs per-frame updates and timed callbacks in a deterministic order.
//
// Order within one update(dt): first every per-frame update, by priority (lower first;
// equal priority in the order they were scheduled), then the timed callbacks in the order
// they were first scheduled. Paused targets are skipped. Callbacks may schedule and
// unschedule anything, themselves included; what is added during a frame first runs in the
// next one.
//
// Time (seconds) is accumulated with a tolerance far below one frame, so intervals and
// delays that are whole numbers of frames land exactly: every 1/30 s at 60 frames per second
// fires on every second frame, a 0.2 s delay on the twelfth. A timer fires at most once a
// frame and keeps the remainder, so it does not drift.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace engine {

class Node;

// A node schedules through its own methods (Node::schedule, Node::scheduleUpdate): they mark
// it, and only a marked node asks this table again when it pauses, resumes, is cleaned up or
// goes. Handing a node here directly is refused when compiling, since it would not be marked.
class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = std::numeric_limits<unsigned int>::max();
    // The action manager and other engine systems update before any node.
    static constexpr int PRIORITY_SYSTEM = std::numeric_limits<int>::min();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame update per target; scheduling it again replaces the callback and priority.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // Calls `callback` every `interval` seconds (0 = every frame), first after `delay`
    // (seconds; no delay = one interval), then `repeat` more times (REPEAT_FOREVER for no
    // end). The pair (target, key) names it; scheduling an existing pair changes its timing
    // and callback and keeps its place (the time already waited still counts). A timer that
    // schedules its own key from its callback starts over, so a one-shot can re-arm itself.
    void schedule(Callback callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
    }
    void scheduleUpdate(Node* node, int priority, bool paused, Callback callback) = delete;
    void schedule(Callback callback, Node* node, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key) = delete;
    void schedule(Callback callback, Node* node, float interval, bool paused,
                  const std::string& key) = delete;
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Removes the update and every timed callback of `target`.
    void unscheduleAllForTarget(const void* target);
    // Everything except the engine's own PRIORITY_SYSTEM updates.
    void unscheduleAll();

    // A target with nothing scheduled is remembered as paused, so that what it schedules next
    // starts paused, unless `rememberIfIdle` is false (its owner passes the state itself).
    void pauseTarget(const void* target, bool rememberIfIdle = true);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Multiplies dt for everything (default 1).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

  private:
    struct Impl;
    Impl* _impl;
    float _timeScale = 1.f;
};

} // namespace engine
