#pragma once
// The level grid's practice switch: a pill with a tick box and the word "practice". Pressed,
// it flips the remembered choice; the levels started from the grid then play in practice.
#include "engine/render/MenuItem.h"

namespace engine {
class DrawNode;
class Label;
} // namespace engine

class PracticeToggle : public engine::MenuItem {
  public:
    static constexpr float kWidth = 230, kHeight = 64; // design units

    static PracticeToggle* create();
    bool init() override;
    void activate() override;
    bool isOn() const { return on; }
    engine::Label* getLabel() const { return label; }

  private:
    void redraw();

    bool on = false;
    engine::DrawNode* shape = nullptr;
    engine::Label* label = nullptr;
};
