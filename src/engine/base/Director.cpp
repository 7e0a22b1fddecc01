/*
 * Runs the game one fixed step at a time and changes scenes between steps. runFrame() delivers
 * input, runs the schedule and steps the scene, while a scene asked for meanwhile waits in
 * _nextScene until setNextScene() puts it in place. stepFrame() adds the frame count, the queued
 * tasks and the hook; stepUnseenFrame() leaves those out. _inFrame decides whether replaceScene()
 * and runAfterFrame() act at once or wait.
 */
#include "engine/base/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/base/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/InputQueue.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionScene.h"

namespace engine {

Director* Director::getInstance() {
    static Director instance;
    return &instance;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()), _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()), _inputQueue(std::make_unique<InputQueue>()) {
    // The pool must outlive the Director (statics die in reverse order of construction).
    AutoreleasePool::current();
    scheduleActionManager();
}

Director::~Director() {
    reset();
}

void Director::scheduleActionManager() {
    ActionManager* am = _actionManager.get();
    _scheduler->scheduleUpdate(am, Scheduler::PRIORITY_SYSTEM, false, [am](float dt) { am->update(dt); });
}

void Director::setView(View* view) {
    _view = view;
}

View* Director::getView() {
    // A view that was set wins; the headless one is made on first need and kept until reset().
    if (_view) return _view;
    if (!_headlessView) _headlessView = std::make_unique<View>();
    return _headlessView.get();
}

Size Director::getWinSize() {
    return getView()->getDesignResolutionSize();
}
Size Director::getVisibleSize() {
    return getView()->getVisibleSize();
}
Vec2 Director::getVisibleOrigin() {
    return getView()->getVisibleOrigin();
}
// A design width of 480 at a scale factor of 2 gives 960.
Size Director::getWinSizeInPixels() {
    return getWinSize() * _contentScaleFactor;
}

void Director::runWithScene(Scene* scene) {
    if (_runningScene)
        log(LogLevel::Warning, "Director::runWithScene: a scene is already running; replacing it");
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log(LogLevel::Error, "Director::replaceScene: no scene given; keeping the current one");
        return;
    }
    // A second call in the same frame overwrites the first, so the last scene asked for takes
    // over.
    setRetained(_nextScene, scene);
    if (!_inFrame) setNextScene();
}

void Director::setNextScene() {
    Scene* old = _runningScene;
    Scene* next = _nextScene;
    _nextScene = nullptr;
    // Going from A to B through transition T takes two calls here. With T as next, A gets no exit
    // calls and loses the Director's reference, so T must hold its own. With T as old and B as its
    // incoming scene, T exits and B is not entered a second time.
    auto* oldTransition = dynamic_cast<TransitionScene*>(old);
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;

    // A transition takes over the outgoing scene and ends it itself.
    if (old && !nextIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    _runningScene = next; // the reference held as _nextScene moves here
    // The incoming scene of a finished transition entered when the transition began.
    const bool alreadyEntered = oldTransition && oldTransition->getInScene() == next;
    if (next && !alreadyEntered) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    // Released last, so the new scene is in place before the old one can be destroyed.
    if (old) old->release();
}

void Director::end() {
    _ending = true;
    getView()->end();
}

void Director::runFrame() {
    _inFrame = true;
    _inputQueue->flush(*_eventDispatcher);
    _scheduler->update(kFrameTime);
    if (_runningScene) _runningScene->stepSystems(kFrameTime);
    _inFrame = false;
    if (_nextScene) setNextScene();
    // Drained after the swap, so what the outgoing scene autoreleases while it exits goes in this
    // same frame.
    AutoreleasePool::current().clear();
}

void Director::stepFrame() {
    runFrame();
    // Raised before the tasks and the hook, which therefore see 1 after the first frame.
    ++_totalFrames;
    // A task may queue another (a catch-up that needs a second one); each runs once.
    while (!_afterFrame.empty()) {
        // Moved out before the loop: a task may call stepUnseenFrame(), and code in that frame can
        // push to _afterFrame, which would invalidate the iteration. The outer loop then picks up
        // what was pushed.
        std::vector<std::function<void()>> tasks;
        tasks.swap(_afterFrame);
        for (auto& task : tasks)
            task();
    }
    if (_afterStep) _afterStep();
}

void Director::runAfterFrame(std::function<void()> task) {
    // Calling an empty std::function would throw, so one is dropped here.
    if (!task) return;
    if (_inFrame) {
        _afterFrame.push_back(std::move(task));
    } else {
        task();
    }
}

void Director::stepUnseenFrame() {
    if (_inFrame) {
        log(LogLevel::Error, "Director::stepUnseenFrame: called inside a frame; use runAfterFrame");
        return;
    }
    // Tasks queued during this frame are not run here; they wait for the loop in stepFrame().
    runFrame();
}

void Director::drawScene(Renderer& renderer) {
    if (_runningScene) _runningScene->visit(renderer, AffineTransform::IDENTITY);
}

Scheduler& Director::getScheduler() {
    return *_scheduler;
}
ActionManager& Director::getActionManager() {
    return *_actionManager;
}
EventDispatcher& Director::getEventDispatcher() {
    return *_eventDispatcher;
}
InputQueue& Director::getInputQueue() {
    return *_inputQueue;
}

void Director::reset() {
    _inFrame = false;
    if (_nextScene) {
        Scene* pending = _nextScene;
        _nextScene = nullptr;
        pending->release();
    }
    if (Scene* running = _runningScene) {
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
        // Cleared before the release, so a destructor that asks for the running scene gets null
        // instead of the one being destroyed.
        _runningScene = nullptr;
        running->release();
    }
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _eventDispatcher->removeAllEventListeners();
    Node::forgetAllPauses();
    _eventDispatcher->setEnabled(true);
    _inputQueue->clear();
    AutoreleasePool::current().clear();
    // Whatever the drained objects still ran is gone with them; start from a clean slate
    // (the action manager's own update stays).
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _scheduler->resumeTarget(_actionManager.get());
    _scheduler->setTimeScale(1);

    _view = nullptr;
    _headlessView.reset();
    _contentScaleFactor = 1;
    _animationInterval = 1.0 / 60.0;
    _gameSpeed = 1;
    _afterFrame.clear();
    _animating = true;
    _ending = false;
    _totalFrames = 0;
    _afterStep = nullptr;
    _quitRequestHandler = nullptr;
}

} // namespace engine
