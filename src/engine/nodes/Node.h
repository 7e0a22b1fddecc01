#pragma once
// The scene graph. Every visible thing is a Node: a transform (position, anchor, content
// size, scale, rotation in degrees clockwise), a colour and opacity that can cascade to
// children, a tag and a name, and children kept in local z-order with ties broken by order
// of arrival. A node does its own scheduling, actions and input through the Director's
// scheduler, action manager and event dispatcher, all paused while it is off stage.
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Action;
class Component;
class EventDispatcher;
class PhysicsBody;
class Renderer;
class Scene;
class Scheduler;
class ActionManager;

class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    // Contract: called once by create(); subclasses call the base first and return false to
    // make create() return null.
    virtual bool init();

    // ---- transform (design units, y up) ----
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    // Anchor in fractions of the content size; default (0, 0), sprites and labels (0.5, 0.5).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y};
    }
    // When true the anchor does not shift the node (layers and scenes): the origin of its
    // content sits at its position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return _scaleX; } // the x scale, as used where both are the same
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // ---- appearance ----
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    // When enabled, children multiply their own colour/opacity by this node's displayed one.
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    // Contract: called after the displayed colour or opacity changed, so drawables can
    // refresh cached vertex colours. Must not change colours itself.
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // ---- identity ----
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // Free pointer for callers; the node neither owns nor reads it.
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // ---- tree ----
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Cleanup stops the child's actions and schedules (recursively) before it is released.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const RefVector<Node>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    // Among siblings, lower z is drawn first (behind); equal z keeps the order of arrival.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void reorderChild(Node* child, int localZOrder);
    // Sorts children by (z, arrival) if anything changed; visit() calls it.
    void sortAllChildren();
    // Stamped from one rising counter when the node is added or reordered: the tie-break
    // of the drawing order among equal z.
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    // The scene this node is in, or null.
    Scene* getScene() const;
    bool isRunning() const { return _running; }

    // ---- life cycle (contracts) ----
    // onEnter: the node joined the running scene; children get it after the parent. Resumes
    // the node's schedules, actions and listeners. Overrides must call the base.
    virtual void onEnter();
    // onEnterTransitionDidFinish: the scene's entry fade finished (or there was none).
    virtual void onEnterTransitionDidFinish();
    // onExitTransitionDidStart: the scene starts fading out.
    virtual void onExitTransitionDidStart();
    // onExit: the node left the running scene; pauses everything it runs. Call the base.
    virtual void onExit();
    // cleanup: stops actions and unschedules everything, recursively. Called on removal
    // with cleanup; the node may still be reused afterwards.
    virtual void cleanup();

    // ---- transforms and spaces ----
    // Node space -> parent space.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the content's origin.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned).
    Rect getBoundingBox() const;

    // ---- drawing (contracts) ----
    // visit: draws this node and its children in z order with the given parent transform.
    // Override to wrap the children in extra drawing state (a clip, a matrix); call the base.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // draw: draws this node's own content with its final transform. Nothing by default.
    virtual void draw(Renderer& renderer, const AffineTransform& transform) {}

    // ---- scheduling ----
    using ScheduleCallback = std::function<void(float)>;
    // Calls update(dt) every frame while the node runs, in the order of scheduling.
    void scheduleUpdate();
    void unscheduleUpdate();
    // Contract: per-frame hook, dt = 1/60 s; may add or remove nodes and actions.
    virtual void update(float dt) {}
    // Calls `callback` every `interval` seconds (0 = every frame); `key` names it so it can be
    // unscheduled; scheduling a key again changes its interval.
    void schedule(ScheduleCallback callback, float interval, const std::string& key);
    void schedule(ScheduleCallback callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // ---- actions ----
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Pauses / resumes this node's schedules, actions and event listeners (not the children's).
    // What a paused node starts later starts paused too.
    virtual void pause();
    virtual void resume();
    // Whether a scene-graph listener added to this node now starts paused.
    bool startsListenersPaused() const { return !_running || holdsPaused(kHeldListeners); }
    // Forgets every node's pause (the director's reset, which empties all three tables).
    static void forgetAllPauses();

    Scheduler& getScheduler() const;
    ActionManager& getActionManager() const;
    EventDispatcher& getEventDispatcher() const;

    // ---- components ----
    void addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    bool removeComponent(const std::string& name);
    // The physics body slot (defined by the physics library).
    PhysicsBody* getPhysicsBody() const;
    void setPhysicsBody(PhysicsBody* body);

    // A monotonically increasing counter that changes whenever this node's transform does;
    // attached bodies use it to notice that an action or the game moved their node.
    uint32_t getTransformVersion() const { return _transformVersion; }

    // Nodes on stage whose transform changed since the last call while a component that
    // follows placement sat on them or below them, each once, in the order they first
    // changed. Whoever keeps such components in step looks below these nodes instead of
    // at every component each frame. (A component that joins the stage, or changes parent,
    // enters it again and is placed then.)
    // They replace what `out` held; the lists swap buffers, so a frame allocates nothing.
    static void takeMovedNodes(std::vector<Node*>& out);
    // Appends to `out` every component that follows placement on this node and below it, in
    // tree order, without looking inside `stopAt` (a node whose own movement carries
    // everything under it along).
    void collectPlacementFollowers(const Node* stopAt, std::vector<Component*>& out) const;

    // Public so createWithInit can build any subclass; code creates nodes through create().
    Node();
    // Called by createWithInit with the new node's own type, before init(): whether that type
    // overrides a hook the walks over the tree may pass by (the transition hooks and cleanup).
    // A node made any other way counts as overriding them.
    template <class T> void learnKind() {
        constexpr bool overrides =
            !std::is_same_v<decltype(&T::onEnterTransitionDidFinish), void (Node::*)()> ||
            !std::is_same_v<decltype(&T::onExitTransitionDidStart), void (Node::*)()> ||
            !std::is_same_v<decltype(&T::cleanup), void (Node::*)()>;
        if constexpr (!overrides) _hooksBelow = 0;
    }

  private:
    // What the walks over the tree (entering, leaving, cleaning up, destroying) read of every
    // node comes first, beside the object's table pointer, so that a walk touches as few cache
    // lines per node as it can.
    // Nodes here and below whose kind overrides a transition hook or cleanup, and nodes here
    // and below that a table may hold something of: the transition walks pass by a subtree
    // with none of the first, cleanup one with none of either. A level's thousands of
    // pictures have neither, and a level's leaving no longer visits them three times.
    struct ChildWalk;
    uint32_t _hooksBelow = 1;
    Node* _parent = nullptr;
    RefVector<Node> _children;
    ChildWalk* _walks = nullptr; // the innermost walk over _children in progress
    uint32_t _entriesBelow = 0;
    bool _running = false;
    bool _leaving = false; // inside onExit
    bool _reorderDirty = false;
    uint8_t _heldIn = 0;    // kHeld* bits, valid while _heldEpoch is current
    uint8_t _entriesIn = 0; // kEntriesIn* bits: tables that may hold something of this node
    uint32_t _heldEpoch = 0;
    int _movedSlot = -1; // place in the list of moved nodes, while there
    RefVector<Component> _components;
    std::string _name;

  protected:
    ~Node() override;
    void markTransformDirty();

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;

    Color3B _realColor = Color3B::WHITE, _displayedColor = Color3B::WHITE;
    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    bool _cascadeColor = false, _cascadeOpacity = false;

  private:
    // Which of the tables a pause is remembered for here: the tables keep a paused entry only
    // for a node they hold something of, so pausing thousands of idle nodes fills none of them.
    enum : uint8_t { kHeldSchedules = 1, kHeldActions = 2, kHeldListeners = 4, kHeldAll = 7 };
    // The action manager and the event dispatcher mark a node when they first keep something
    // of it (an action, a listener, a remembered pause), and the node marks itself when it
    // first schedules (the scheduler is keyed by any object, and only Node hands it nodes). A
    // level's pictures mostly never have any of them, and leave the stage, are cleaned up and
    // destroyed without asking those tables: for a large level each question was a wait on
    // memory, three times per node.
    friend class ActionManager;
    friend class EventDispatcher;
    enum : uint8_t { kEntriesInActions = 1, kEntriesInListeners = 2, kEntriesInSchedules = 4 };
    bool mayBeScheduled() const { return _entriesIn & kEntriesInSchedules; }
    // Sets a kEntriesIn* bit; the first one counts this node in its own and its ancestors' tally.
    void markEntries(uint8_t table);
    // Adds to the tallies of this node and its ancestors (a subtree joining or leaving).
    void addBelow(int64_t hooks, int64_t entries);
    // Whether cleaning up `child` could change anything: nothing below it overrides cleanup or
    // is held by a table, and it is off stage (so its pause memory waits for its next entry).
    static bool needsCleanup(const Node* child) {
        return child->_hooksBelow != 0 || child->_entriesBelow != 0 || child->_running;
    }
    Scheduler& schedulerForNewEntry();
    bool holdsPaused(uint8_t table) const;
    bool startsPaused(uint8_t table) const { return !_running || holdsPaused(table); }
    // Calls `fn` with each child there when the walk began that is still a child when its turn
    // comes. Hooks may add or remove children meanwhile: the list is copied only then.
    template <class F> void walkChildren(F&& fn);
    // Before visiting list[i]: asks the memory for the nodes a few places on, so the waits for
    // a level's thousands of children overlap instead of coming one after another.
    static void prefetchAhead(const std::vector<Node*>& list, std::size_t i);
    // The same for a walk from the back.
    static void prefetchBehind(const std::vector<Node*>& list, std::size_t i);
    static void prefetchAround(const std::vector<Node*>& list, std::size_t far, std::size_t near);
    // Before the child list changes: walks in progress over it keep the list they began with.
    void keepChildrenForWalks();
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::ptrdiff_t index, bool cleanup);
    void propagateColor();
    void propagateOpacity();
    void addFollowers(int count);
    void noteMoved();

    int _tag = INVALID_TAG;
    void* _userData = nullptr;
    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;

    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
    // The turn whose cosine and sine the transform last used.
    mutable float _turnedFor = 0, _turnCos = 1, _turnSin = 0;
    uint32_t _transformVersion = 0;
    int _followers = 0; // components that follow placement, here and below
};

} // namespace engine
