#pragma once
// The running level as the search tools see it: one step at a time with the tap held or not,
// the hero's situation, the diamonds taken, and a key for the whole play state (quantised
// hero position and velocity, the hero's contacts and run direction, and every element whose
// state can change) so that two ways into the same state are known to be one.
#include <cstdint>
#include <string>
#include <vector>

class HeroNode;
class NewPlayInterfaceLayer;
class BaseElementNode;

namespace korvotool {

class LevelProbe {
  public:
    // Reads the level the director runs now (just started, no frame stepped yet).
    LevelProbe();
    ~LevelProbe();
    LevelProbe(const LevelProbe&) = delete;
    LevelProbe& operator=(const LevelProbe&) = delete;

    bool hasHero() const { return _hero != nullptr; }
    // Steps one frame with the tap down or up (the change reaches the game at the start of
    // the step, as a tape's event does).
    void step(bool down);
    uint64_t frame() const { return _frame; }
    bool held() const { return _held; }

    // A press now would make the hero jump: it stands on something or an arrow grants it.
    bool canJump() const;
    bool onGround() const;
    bool dead() const;
    bool finished() const;
    int diamonds() const;
    // Bit i: the i-th diamond of the level (file order) is taken.
    uint32_t diamondMask() const;
    int diamondCount() const { return int(_diamonds.size()); }
    // Where the i-th diamond is (level coordinates).
    float diamondX(int i) const;
    float diamondY(int i) const;
    float heroX() const;
    float heroY() const;
    // Whether any element changes with time alone; then the frame is part of the state.
    bool timeMatters() const { return _timeMatters; }

    uint64_t stateKey() const;

  private:
    HeroNode* _hero = nullptr;
    NewPlayInterfaceLayer* _ui = nullptr;
    std::vector<BaseElementNode*> _diamonds;
    std::vector<BaseElementNode*> _changing; // elements with state of their own
    bool _timeMatters = false;
    bool _held = false;
    uint64_t _frame = 0;
};

} // namespace korvotool
