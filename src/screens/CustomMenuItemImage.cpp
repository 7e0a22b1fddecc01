/*
 * Builds the image button and animates its scale around a resting value, koefScale. Pressing and
 * letting go each start a short tagged scaling that replaces the one before, while activation runs
 * the callback first and then the elastic return and the sound.
 */
#include "screens/CustomMenuItemImage.h"

#include "engine/actions/Action.h"
#include "services/SoundManager.h"

using namespace engine;

CustomMenuItemImage* CustomMenuItemImage::create(const std::string& image,
                                                 const MenuItem::Callback& callback) {
    auto* item = new CustomMenuItemImage();
    if (item->initWithImage(image, callback)) {
        item->autorelease();
        return item;
    }
    item->release();
    return nullptr;
}

bool CustomMenuItemImage::initWithImage(const std::string& image, const MenuItem::Callback& callback) {
    // Starts every item at resting scale 1, so a different koefScale has to be set after create.
    koefScale = 1.0f;
    return MenuItemImage::init(image, "", "", callback);
}

void CustomMenuItemImage::selected() {
    MenuItemImage::selected();
    stopActionByTag(kPressActionTag);
    // The target is relative to the resting scale: with koefScale 0.5 the item shrinks to 0.45.
    Action* press = ScaleTo::create(0.1f, koefScale * kPressScale);
    press->setTag(kPressActionTag);
    runAction(press);
}

void CustomMenuItemImage::unselected() {
    MenuItemImage::unselected();
    stopActionByTag(kPressActionTag);
    Action* back = ScaleTo::create(0.1f, koefScale);
    back->setTag(kPressActionTag);
    runAction(back);
}

void CustomMenuItemImage::activate() {
    // The callback may replace the scene and release this item; keep it alive until done.
    retain();
    MenuItemImage::activate();
    stopActionByTag(kPressActionTag);
    setScale(kPressScale);
    runAction(EaseElasticOut::create(ScaleTo::create(1.0f, koefScale)));
    SoundManager::shared()->playSoundButton();
    release();
}
