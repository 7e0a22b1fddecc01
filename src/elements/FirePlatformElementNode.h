#pragma once
// A solid block that heats up while the hero stands on it and cools when it leaves. The heat
// (0..255) is the opacity of the hot face; the hero's burn overlay shows the same heat, and
// full heat burns the hero. Heat moves by a configured amount per frame, not per second.
#include "play/BaseElementNode.h"

namespace engine {
class Scale9Sprite;
class Sprite;
} // namespace engine

class FirePlatformElementNode : public BaseElementNode {
  public:
    static constexpr int kFullHeat = 255;
    // The back glow reaches this much beyond the platform, top and bottom together.
    static constexpr float kBackOverhang = 20;
    static constexpr const char* kBackImage = "newThemes/elements/firePlatform/fire_platform_bg.png";
    static constexpr const char* kColdImage = "newThemes/elements/firePlatform/fire_platform.png";
    static constexpr const char* kHotImage = "newThemes/elements/firePlatform/fire_platform2.png";

    bool init() override;
    void initWithPoints(const engine::Vec2& p1, const engine::Vec2& p2) override;
    // Rebuilds the body and resizes the looks, so the editor can resize the platform.
    void setContentSize(const engine::Size& size) override;
    // Solid; a hero landing on it (ground sensor touching) starts the heating and its sound.
    bool eventBeginContact(bool heroOnGround) override;
    // Any hero shape leaving it: the hero's burn goes out, the platform cools, the sound stops.
    void eventEndContact() override;
    // One heat step per frame; the frame time is not used.
    void update(float dt) override;
    bool getSleepsFarFromView() const override { return false; } // counts frames

    bool getIsHeating() const { return isHeating; }
    float getSpeedHotCold() const { return speedHotCold; }
    // The heat now, 0..255.
    int getHeat() const;
    engine::Sprite* getBgSprite() const { return bgSprite; }
    engine::Scale9Sprite* getColdSprite() const { return coldSprite; }
    engine::Scale9Sprite* getHotSprite() const { return hotSprite; }

  private:
    engine::Sprite* bgSprite = nullptr;
    engine::Scale9Sprite* coldSprite = nullptr;
    engine::Scale9Sprite* hotSprite = nullptr;
    float speedHotCold = 0;
    bool isHeating = false;
};
