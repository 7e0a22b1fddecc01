#pragma once
// One plate of the skins grid: the plate in the world's colour, the skin's picture (a still
// image or a small looping animation), darkened while the skin is locked, and on the three
// social skins a "like" badge: tapping one opens the maker's page and opens the skin.
#include "engine/nodes/Node.h"

#include <string>

namespace engine {
class Sprite;
}

class SkinButtonNode : public engine::Node {
  public:
    static constexpr engine::Color3B kLockedStillTint{50, 50, 50};
    static constexpr engine::Color3B kLockedAnimatedTint{100, 100, 100};

    static SkinButtonNode* create();
    bool init() override;

    virtual bool getIsAvailable() const { return isAvailable; }
    virtual void setIsAvailable(bool available) { isAvailable = available; }
    virtual bool getIsSocial() const { return isSocial; }
    virtual void setIsSocial(bool social) { isSocial = social; }
    // Call after the node has its name: the social skins are known by name.
    void addIcon(const std::string& name, bool available);
    // True when the skin may be worn now; a locked social skin opens its page and itself first.
    bool click();

    const std::string& getSocialUrl() const { return socialUrl; }
    engine::Node* getIconNode() const { return iconNode; }
    engine::Sprite* getSocialBadge() const { return socialBadge; }
    engine::Sprite* getPlate() const { return plate; }
    // The plate's colour for the current world: its bottom colour 30 darker, white without a theme.
    static engine::Color3B plateColor();

  private:
    bool isAvailable = true;
    bool isSocial = false;
    std::string socialUrl;
    engine::Node* iconNode = nullptr;
    engine::Sprite* socialBadge = nullptr;
    engine::Sprite* plate = nullptr;
};
