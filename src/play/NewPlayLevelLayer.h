#pragma once
// The layer a level is played in: builds the current level's block, turns taps and the held
// tap key into jumps, kills a hero that drops below the level, follows it with a soft camera,
// lays background tiles as the view climbs, and pauses or resumes everything inside it.
#include "engine/events/KeyCode.h"
#include "engine/nodes/Scene.h"
#include "play/RunRecorder.h"

#include <limits>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchAllAtOnce;
class MotionStreak;
class Texture;
class Touch;
} // namespace engine

class BaseElementNode;
class BlockNode;
class GhostNode;
class HeroNode;

class NewPlayLevelLayer : public engine::Layer {
  public:
    static constexpr int kDeathLine = -1000;
    static constexpr float kCameraLag = 0.1f; // share of the remaining distance per frame
    static constexpr int kTileEveryFrames = 5;

    static NewPlayLevelLayer* create();
    // The tile counter is shared by every play layer of a run; a new run starts it at zero.
    static void resetSharedCounters();
    ~NewPlayLevelLayer() override;
    bool init() override;
    void update(float dt) override;

    virtual bool getIsEnd() const { return isEnd; }
    virtual void setIsEnd(bool end) { isEnd = end; }
    virtual bool getIsPause() const { return isPause; }
    virtual void setIsPause(bool pause) { isPause = pause; }

    void followCamera();
    void tryAddTexture();
    // A light trail; the hero keeps it on its centre (the point is not used).
    engine::MotionStreak* addTale(const engine::Vec2& point);
    void pauseGame();
    void resumeGame();
    static void recursePause(engine::Node* node);
    static void recurseResume(engine::Node* node);

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onKeyPressed(engine::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    HeroNode* getHero() const { return hero; }
    BlockNode* getBlock() const { return block; }
    float getCameraY() const { return cameraY; }
    bool getIsTouched() const { return isTouched; }

    // The attempt as played so far, and the best run's ghost racing it (null without one).
    const RunRecorder& getRecorder() const { return recorder; }
    GhostNode* getGhost() const { return ghost; }
    // The G key: shows or hides the ghost, and remembers it.
    void toggleGhost();
    // The level was finished with `diamonds`: the attempt is kept when it is the best run.
    bestrun::Times finishRun(int diamonds);

  private:
    void resumeNow();
    engine::Size winSize;
    int nextTileY = 0;
    int deathLineY = kDeathLine;
    float cameraTargetY = 0;
    float cameraY = 0;
    bool isEnd = false;
    bool isPause = false;
    HeroNode* hero = nullptr;
    bool isTouched = false;
    BlockNode* block = nullptr;
    // Elements whose update stops far from the view, by their vertical extent in the block.
    struct Sleeper {
        BaseElementNode* element;
        float bottom, top;
        bool awake;
    };
    std::vector<Sleeper> sleepers;
    int sleepBand = std::numeric_limits<int>::min(); // the view's band when last looked at
    void wakeElementsNearView();
    static void setPicturesRunning(Node* element, bool running);
    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;
    engine::EventListenerKeyboard* keyboardListener = nullptr;
    engine::Node* backgroundNode = nullptr;
    std::string tileFile;
    std::vector<engine::Texture*> playPictures; // retained
    RunRecorder recorder;
    GhostNode* ghost = nullptr;
    uint32_t stepsPlayed = 0;
    void addGhost();
};
