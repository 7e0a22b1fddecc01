#pragma once
// The carousel's settings-row button for the game speed: the row's round chip showing the speed in
// percent; each press picks the next of 100, 85, 70 and 50 %, which is kept in the settings.
#include "engine/base/Types.h"
#include "engine/render/MenuItem.h"

namespace engine {
class Label;
} // namespace engine

class GameSpeedButton : public engine::MenuItem {
  public:
    // Design units: the row's pictured buttons, for the plain disc drawn without the picture.
    static constexpr float kSize = 88;
    static constexpr const char* kPlate = "menus/selectWorld/settings/btn_blank.png";
    // The chip's face centre, up from the picture's bottom, as a share of its height.
    static constexpr float kFaceY = 0.53f;
    static constexpr engine::Color3B kInk{43, 53, 86}; // the row's icon colour

    static GameSpeedButton* create();
    bool init() override;
    void activate() override;
    engine::Label* getLabel() const { return label; }

  private:
    void showSpeed();
    engine::Label* label = nullptr;
};
