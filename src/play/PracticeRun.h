#pragma once
// A practice attempt at the current level. It keeps what the play layer heard from the player
// (taps, releases, pauses) by simulation frame and the checkpoints reached, and when the hero
// dies it builds the level afresh and plays those inputs again, unseen, up to the last
// checkpoint's frame. The simulation is deterministic, so every moving element, rising water
// and rocket is back exactly where it was then, and no element needs code to save its state.
//
// A checkpoint is taken when the hero has stood on ground for half a second higher than every
// checkpoint before, or when the player asks for one (C, or the flag button).
#include "engine/base/Types.h"

#include <cstdint>
#include <optional>
#include <vector>

class HeroNode;
class NewPlayInterfaceLayer;
class NewPlayLevelLayer;

class PracticeRun {
  public:
    enum class Input { Press, Release, Pause, Resume };
    struct Heard {
        uint64_t frame; // simulation frames run before it took effect
        Input input;
    };
    struct Checkpoint {
        uint64_t frame;
        engine::Vec2 at; // where the hero stood, in the level's coordinates
        bool byHand;
    };

    static constexpr int kGroundFramesForCheckpoint = 30; // half a second on ground
    static constexpr float kRiseForCheckpoint = 20;       // design units above the highest so far
    // A death this soon after coming back drops that checkpoint: it was taken somewhere doomed
    // (fire about to burn, water about to close over it) and would trap the player.
    static constexpr int kDoomedCheckpointFrames = 60;
    static constexpr float kRestoreDelay = 0.6f; // seconds, so the death can be seen

    // The running practice attempt, or null when the level is played for real.
    static PracticeRun* current();
    // A play scene is being built: starts a new attempt in practice mode unless this scene is
    // a checkpoint being restored; outside practice, ends any attempt left over.
    static void sceneStarting(bool practice);
    static void end();
    // True while the level is being played again up to a checkpoint.
    static bool restoring() { return sRestoring; }

    // What the play layer heard; ignored while restoring (the inputs are the recorded ones).
    void heard(Input input);
    // The layer's update ran: one more simulation frame. Looks for automatic checkpoints.
    void frameDone(HeroNode* hero);
    // The play scene entered under a fade and placed its camera first; a restore does the same.
    void enteredUnderFade() {
        if (!sRestoring) fadedIn = true;
    }
    // C or the flag button: a checkpoint where the hero is now (alive, on a running level).
    bool takeCheckpointByHand(NewPlayLevelLayer* layer);
    // The hero died: after a moment the level comes back at the last checkpoint.
    void heroDied(NewPlayInterfaceLayer* ui);
    // Plays the level again up to the last checkpoint. Only between frames (the director's
    // runAfterFrame); heroDied arranges it.
    void restore();

    int getDeaths() const { return deaths; }
    uint64_t getFrames() const { return frames; }
    uint64_t getStartFrame() const { return startFrame; }
    const std::vector<Heard>& getHeard() const { return inputs; }
    const std::vector<Checkpoint>& getCheckpoints() const { return checkpoints; }
    // The checkpoint the next death returns to.
    const Checkpoint& lastCheckpoint() const { return checkpoints.back(); }

  private:
    PracticeRun();
    void addCheckpoint(const engine::Vec2& at, bool byHand);
    void showMarker();

    static bool sRestoring;
    std::vector<Heard> inputs;
    std::vector<Checkpoint> checkpoints;
    uint64_t frames = 0;     // simulation frames of the current pass
    uint64_t startFrame = 0; // director frame the attempt started at
    uint64_t restoredAt = 0; // frame the last restore brought the level to
    uint64_t randomState = 0;
    int groundFrames = 0;
    int deaths = 0;
    bool fadedIn = false;
    bool restoredOnce = false;
    bool restorePending = false;
};
