#pragma once
// Owns the running scene and the engine's clocks. One frame is one call of stepFrame(),
// always 1/60 s of game time (whatever the display rate), in this order:
//   1. input queued since the last frame is delivered;
//   2. the scheduler runs (the action manager first, then node updates, then timers);
//   3. the running scene's systems step (its physics world);
//   4. a pending scene change takes effect;
//   5. the autorelease pool is drained.
// The window loop and the tests call the same stepFrame(); drawing is separate.
#include "engine/base/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class InputQueue;
class Renderer;
class Scene;
class Scheduler;
class View;

class Director {
  public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    static Director* getInstance();

    // The surface. The Director creates a headless View when none was set.
    void setView(View* view); // not owned
    View* getView();

    // Design units.
    Size getWinSize();
    Size getVisibleSize();
    Vec2 getVisibleOrigin();
    Size getWinSizeInPixels();

    // Images from the high-resolution folder carry this many pixels per design unit.
    void setContentScaleFactor(float scale) { _contentScaleFactor = scale; }
    float getContentScaleFactor() const { return _contentScaleFactor; }

    // Share of real time the game runs at (1 = real time, 0.5 = half speed): the host runs
    // that many fewer steps per second; each step is still 1/60 s of game time. Default 1.
    void setGameSpeed(double share) { _gameSpeed = share > 0 ? share : 1; }
    double getGameSpeed() const { return _gameSpeed; }

    // The display rate wished for by the game; the simulation step stays 1/60 s.
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    // A stopped loop means the host neither steps nor draws (the game is in the background).
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    void runWithScene(Scene* scene);
    // Takes effect at the end of the current frame (immediately when no frame is running).
    // The old scene gets onExit and cleanup, then the new one onEnter, then the old one is
    // released: the new scene exists before the old one can be destroyed. Replacing with a
    // TransitionScene leaves the old scene to the transition.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    // The scene that will run after a pending replace, or null.
    Scene* getNextScene() const { return _nextScene; }

    // Asks the host to finish; the game's last frame has run.
    void end();
    // The window's close button: true when the game may go now. A screen with work to lose
    // sets a handler that asks first (and calls end() itself once the player agrees); it is
    // cleared with an empty function.
    bool requestQuit() { return !_quitRequestHandler || _quitRequestHandler(); }
    void setQuitRequestHandler(std::function<bool()> handler) { _quitRequestHandler = std::move(handler); }
    bool isEnding() const { return _ending; }

    void stepFrame();
    // Runs `task` once the current frame has ended (at once when no frame is running). A task
    // may step frames itself with stepUnseenFrame(), to catch a scene up in no time.
    void runAfterFrame(std::function<void()> task);
    // One frame of game time that the host never shows: it runs like stepFrame() but counts
    // no frame and calls no after-step hook, so tapes and screenshots keep their frame numbers.
    // Only outside a frame (in a runAfterFrame task, or between frames).
    void stepUnseenFrame();
    // Draws the running scene into `renderer` (which must be between beginFrame/endFrame).
    void drawScene(Renderer& renderer);
    uint64_t getTotalFrames() const { return _totalFrames; }
    // True while a frame is being stepped (the scheduler, actions and physics running).
    bool isInFrame() const { return _inFrame; }

    Scheduler& getScheduler();
    ActionManager& getActionManager();
    EventDispatcher& getEventDispatcher();
    InputQueue& getInputQueue();

    // Called once after every stepFrame() (tape recorders, frame hooks of tools).
    void setAfterStepHook(std::function<void()> hook) { _afterStep = std::move(hook); }

    // Ends the running scene, drops every listener, schedule and action, and drains the
    // autorelease pool: back to the state of a new process, for tests and tools.
    void reset();

  private:
    Director();
    ~Director();
    void setNextScene();
    void scheduleActionManager();
    void runFrame();

    View* _view = nullptr;
    std::unique_ptr<View> _headlessView;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<InputQueue> _inputQueue;
    Scene* _runningScene = nullptr; // retained
    Scene* _nextScene = nullptr;    // retained
    bool _inFrame = false;
    bool _animating = true;
    bool _ending = false;
    float _contentScaleFactor = 1;
    double _animationInterval = 1.0 / 60.0;
    double _gameSpeed = 1;
    std::vector<std::function<void()>> _afterFrame;
    uint64_t _totalFrames = 0;
    std::function<void()> _afterStep;
    std::function<bool()> _quitRequestHandler;
};

} // namespace engine
