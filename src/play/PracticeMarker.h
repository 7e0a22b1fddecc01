#pragma once
// The flag that stands where a practice death will bring the hero back: drawn in code in the
// world's colour, it springs up at each new checkpoint.
#include "engine/render/DrawNode.h"

class PracticeMarker : public engine::DrawNode {
  public:
    static constexpr float kPoleHeight = 70; // design units
    static constexpr float kPopTime = 0.25f; // seconds

    static PracticeMarker* create();
    // The marker among `layer`'s children, or null.
    static PracticeMarker* find(engine::Node* layer);
    bool init() override;
    // Stands the flag at `heroAt` (the hero's centre); `shown` false hides it (the level's start).
    void placeAt(const engine::Vec2& heroAt, bool shown);
};
