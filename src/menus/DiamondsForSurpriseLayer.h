#pragma once
// The gift track on the level-complete screen: one place per diamond of the game, centred on
// the next one to earn. New diamonds light up one step at a time; a gift reached on the way
// opens its skin at once and hands it to the level-complete screen to announce.
#include "engine/nodes/Scene.h"

#include <string>
#include <vector>

class DiamondMenuNode;
class LevelCompleteLayer;

class DiamondsForSurpriseLayer : public engine::Layer {
  public:
    static constexpr int kItems = 150;
    static constexpr float kStartDelay = 2.0f; // seconds
    static constexpr float kStepPause = 0.7f;
    static constexpr float kScrollTime = 0.2f;
    static constexpr float kAfterScroll = 0.15f;

    // `before` and `after`: the game's diamond totals around the level's result.
    static DiamondsForSurpriseLayer* create(int before, int after);
    bool init(int before, int after);

    // The skin given as a gift at exactly `total` diamonds, or "".
    static std::string isPrize(int total);
    // Opens the gift of every total up to `total` that is not open yet. The result is recorded
    // before the track counts its way there, so a game closed in between keeps its gifts.
    static void openPrizesUpTo(int total);
    // Where the place `k` steps from the centre sits, how big and how visible.
    static float scaleAt(int k);
    static engine::Vec2 positionAt(int k, float scale);
    static uint8_t opacityAt(int k);

    // The height of the track's line on the screen (design units).
    void setTrackY(float y);

    void startAddNewStars();
    void scrollToOne();

    const std::vector<DiamondMenuNode*>& getItems() const { return items; }
    int getCurrentIndex() const { return currentIndex; }
    int getTargetIndex() const { return targetIndex; }
    bool getButtonsPending() const { return buttonsPending; }

  private:
    LevelCompleteLayer* screen() const;

    engine::Size winSize;
    engine::Node* track = nullptr;
    std::vector<DiamondMenuNode*> items;
    int currentIndex = 0;
    int targetIndex = 0;
    bool buttonsPending = true;
};
