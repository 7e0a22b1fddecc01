#pragma once
// The endless test play's stack: every block of the level dictionary in random order, one
// above the other, a block mirrored when its lower side would repeat the side the block
// below ended on. Blocks far below the screen go, and the death line rises with them.
#include "engine/base/Value.h"
#include "engine/events/KeyCode.h"
#include "engine/nodes/Scene.h"

#include <list>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchAllAtOnce;
class MotionStreak;
class Touch;
} // namespace engine

class BlockNode;
class HeroNode;

class PlayLevelLayer : public engine::Layer {
  public:
    static constexpr int kDeathLine = -1000;
    static constexpr float kRemoveBelow = 200; // how far under the screen a block goes
    static constexpr int kTurnFrames = 60;     // a played hero keeps its turn at least this long

    // Whether the next block is mirrored and the side the stack then ends on. No "upType" or
    // "downType" (empty): never mirrored, the side unchanged.
    struct Chaining {
        bool mirrored;
        std::optional<std::string> lastUpType;
    };
    static Chaining chain(const std::optional<std::string>& lastUpType, const std::string& downType,
                          const std::string& upType);

    // One block on the stack, for the developer's log and the tests.
    struct Stacked {
        std::string name;
        bool mirrored;
        int y, height;
        BlockNode* node; // null once removed
    };

    static PlayLevelLayer* create();
    ~PlayLevelLayer() override;
    bool init() override;
    void update(float dt) override;

    virtual const engine::ValueVector& getBlocskDownAr() const { return blocksArray; }
    virtual void setBlocskDownAr(const engine::ValueVector& blocks) { blocksArray = blocks; }
    virtual const std::optional<std::string>& getLastBlockUpType() const { return lastBlockUpType; }
    virtual void setLastBlockUpType(const std::optional<std::string>& side) { lastBlockUpType = side; }

    // A block of the current pass, taken out of it at random.
    const engine::ValueMap* getDictBlock();
    void refreshIndexes(int count);
    engine::MotionStreak* addTale(const engine::Vec2& point);
    void pauseGame();
    void resumeGame();
    bool getIsPaused() const { return isPaused; }
    // A short shake of the view (a hero's death).
    void shake();

    HeroNode* getHero() const { return hero; }
    int getNextBlockY() const { return nextBlockY; }
    int getDeathLineY() const { return deathLineY; }
    const std::vector<Stacked>& getStacked() const { return stacked; }
    const std::list<int>& getIndexes() const { return indexes; }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onKeyPressed(engine::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

  private:
    void addNextBlock();
    void removeBlockFarBelow();
    void jumpPressed();

    engine::Size winSize;
    bool canAddBlocks = true;
    int nextBlockY = 0;
    int deathLineY = kDeathLine;
    std::list<int> indexes;
    engine::ValueVector blocksArray;
    std::optional<std::string> lastBlockUpType;
    HeroNode* hero = nullptr;
    bool jumpHeld = false;
    bool isPaused = false;
    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;
    engine::EventListenerKeyboard* keyboardListener = nullptr;
    std::vector<Stacked> stacked;
    int flatBlocksInARow = 0; // blocks skipped for having no height, since the last real one
    uint64_t frames = 0;
    int framesSinceHandover = 0;
};
