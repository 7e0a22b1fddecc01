#pragma once
// A scene that stands in while one scene gives way to another. The incoming scene is
// already built when the transition is made; the outgoing one is released when the
// transition ends. Touches and keys are not delivered while it runs.
//
// Timing at the fixed step: the transition becomes the running scene at the end of the frame
// that asked for it; from the next frame on both scenes are live (their schedules and
// actions run, physics does not step); the incoming scene is shown after half the duration
// and runs alone from the frame after the full duration (a 0.3 s fade: shown after 9 frames,
// finished on frame 18). Drawing of the effect is left to subclasses (the fade lives with
// the renderer); this class only says which scene to draw and how far the effect is.
#include "engine/nodes/Scene.h"

namespace engine {

class Action;

class TransitionScene : public Scene {
  public:
    // `duration` in seconds; `incoming` is retained.
    bool initWithDuration(float duration, Scene* incoming);
    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // 0 when the effect starts, 1 when it ends (time-based; 1 for a zero duration).
    float getProgress() const;
    bool isIncomingShown() const { return _incomingShown; }
    bool isFinished() const { return _finished; }

    void onEnter() override;
    // Another transition takes over from this one: the effect stops where it is and this
    // transition's incoming scene will not run.
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

  protected:
    TransitionScene();
    ~TransitionScene() override;
    // Contract: called from onEnter with both scenes known; start the effect's actions and
    // call finish() when done (the base provides showIncoming() for the midpoint switch).
    // The default runs the timeline described above; effects that only draw keep it.
    virtual void startEffect();
    // Makes the incoming scene the one drawn (the outgoing one stops being drawn).
    void showIncoming();
    // Ends the transition: the Director runs the incoming scene from the next frame on.
    void finish();
    // Draws whichever scene is current; effects draw their overlay after calling it.
    void drawScenes(Renderer& renderer, const AffineTransform& parentTransform);

    Scene* _inScene = nullptr;  // retained
    Scene* _outScene = nullptr; // retained
    float _duration = 0;
    bool _incomingShown = false;
    bool _finished = false;
    Action* _timeline = nullptr; // retained; measures the progress
};

} // namespace engine
