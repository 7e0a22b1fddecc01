#pragma once
// Steps every running action once per frame, target by target in the order targets first
// got an action, and actions of a target in the order they were started. Actions added
// during a step first run in the next frame; an action that finishes is stopped and
// released in the same frame. A target that is paused (or was paused while it had no
// action) does not advance until it is resumed.
#include <cstddef>

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and the target while the action runs.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // Stops every action of every target (Director::reset).
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    // A target without actions is remembered as paused, so that what it runs next waits too,
    // unless `rememberIfIdle` is false (it passes the state with each action itself).
    void pauseTarget(Node* target, bool rememberIfIdle = true);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

  private:
    struct Impl;
    Impl* _impl;
};

} // namespace engine
