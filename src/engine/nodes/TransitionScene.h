#pragma once
// A scene that stands in while one scene gives way to another. The incoming scene is
// already built when the transition is made; the outgoing one is released when the
// transition ends. Touches and keys are not delivered while it runs.
#include "engine/nodes/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    // `duration` in seconds; `incoming` is retained.
    bool initWithDuration(float duration, Scene* incoming);
    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    TransitionScene();
    ~TransitionScene() override;
    // Contract: called from onEnter with both scenes known; start the effect's actions and
    // call finish() when done (the base provides showIncoming() for the midpoint switch).
    virtual void startEffect() = 0;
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
};

} // namespace engine
