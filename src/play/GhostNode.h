#pragma once
// The best run's hero, drawn see-through where it was at each frame of that run. It has no
// body, so it touches nothing; the play layer moves it on with every step of play and puts it
// just behind the hero. After its last frame it fades away where that run finished.
#include "engine/nodes/Node.h"
#include "game/BestRun.h"

class GhostNode : public engine::Node {
  public:
    static constexpr uint8_t kOpacity = 120; // of 255: clearly a ghost, still easy to follow
    static constexpr float kFadeAway = 0.3f; // seconds, as the hero shrinks at the finish

    static GhostNode* create(BestRun run);
    using Node::init;
    bool init(BestRun run);

    // Shows the run's sample of `frame` (counted as RunRecorder counts).
    void showFrame(uint32_t frame);
    const BestRun& getRun() const { return run; }
    engine::Node* getLook() const { return look; }

  private:
    void buildLook();

    BestRun run;
    engine::Node* look = nullptr;
    bool fading = false;
};
