#pragma once
// The carousel's settings-row button for the game speed: a round plate showing the speed in
// percent; each press picks the next of 100, 85, 70 and 50 %, which is kept in the settings.
#include "engine/base/Types.h"
#include "engine/render/MenuItem.h"

namespace engine {
class Label;
} // namespace engine

class GameSpeedButton : public engine::MenuItem {
  public:
    static constexpr float kSize = 88;                 // design units, as the row's pictured buttons
    static constexpr engine::Color3B kInk{43, 53, 86}; // the row's icon colour

    static GameSpeedButton* create();
    bool init() override;
    void activate() override;
    engine::Label* getLabel() const { return label; }

  private:
    void showSpeed();
    engine::Label* label = nullptr;
};
