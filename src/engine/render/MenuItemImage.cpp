/*
 * Builds the sprites for a menu item from image files or sprite frames and hands them to
 * MenuItemSprite, which takes them as its normal, selected and disabled images.
 */
#include "engine/render/MenuItemImage.h"

#include "engine/render/Sprite.h"

namespace engine {

namespace {
// An empty name means no image, so optional states can be left out.
Sprite* spriteOrNull(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}
} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    return createWithInit<MenuItemImage>(normal, selected, disabled, callback);
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                         const Callback& callback) {
    Sprite* n = spriteOrNull(normal);
    // Only the normal image is required; the other two may be null.
    if (!n) return false;
    return MenuItemSprite::init(n, spriteOrNull(selected), spriteOrNull(disabled), callback);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the current image in place.
    if (frame) setNormalImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    if (frame) setSelectedImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    if (frame) setDisabledImage(Sprite::createWithSpriteFrame(frame));
}

void MenuItemImage::setNormalImageFile(const std::string& file) {
    // An empty name or a sprite that cannot be created keeps the old image.
    if (Sprite* s = spriteOrNull(file)) setNormalImage(s);
}

} // namespace engine
