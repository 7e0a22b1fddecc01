#pragma once
// A sprite menu item made from image files.
#include "engine/render/MenuItemSprite.h"

#include <string>

namespace engine {

class SpriteFrame;

class MenuItemImage : public MenuItemSprite {
  public:
    // Empty names mean "no such image". Null when the normal image cannot be loaded.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const Callback& callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const Callback& callback) {
        return create(normal, selected, std::string(), callback);
    }
    static MenuItemImage* create(const std::string& normal, const Callback& callback) {
        return create(normal, std::string(), std::string(), callback);
    }
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              const Callback& callback);

    // Swap a picture for another file or frame (a missing file keeps the old one).
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
    void setNormalImageFile(const std::string& file);

    MenuItemImage() = default;
};

} // namespace engine
