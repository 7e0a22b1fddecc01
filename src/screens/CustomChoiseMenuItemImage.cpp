/*
 * A menu button that switches between two pictures. It starts active with the active picture, and
 * each activation flips the state and changes the picture before the base class handles it.
 */
#include "screens/CustomChoiseMenuItemImage.h"

#include "engine/render/Sprite.h"

using namespace engine;

CustomChoiseMenuItemImage* CustomChoiseMenuItemImage::create(const std::string& activeImage,
                                                             const std::string& inactiveImage,
                                                             const MenuItem::Callback& callback) {
    auto* item = new CustomChoiseMenuItemImage();
    if (item->initWithImages(activeImage, inactiveImage, callback)) {
        item->autorelease();
        return item;
    }
    item->release();
    return nullptr;
}

bool CustomChoiseMenuItemImage::initWithImages(const std::string& active, const std::string& inactive,
                                               const MenuItem::Callback& callback) {
    if (!initWithImage(active, callback)) return false;
    isActive = true;
    activeImage = active;
    inactiveImage = inactive;
    return true;
}

void CustomChoiseMenuItemImage::changeImage() {
    // When the picture cannot be loaded the old one stays, though isActive has already changed.
    if (Sprite* sprite = Sprite::create(isActive ? activeImage : inactiveImage)) setNormalImage(sprite);
}

void CustomChoiseMenuItemImage::activate() {
    // The flip comes first, so a callback run by the base call already finds the new state.
    isActive = !isActive;
    changeImage();
    CustomMenuItemImage::activate();
}
