/*
 * Holds up to three child images in slots and shows one of them at a time. The setters put an
 * image in its slot through replaceImage(), and each change of image or state ends in
 * updateImagesVisibility(), which picks the image from the enabled and selected flags.
 */
#include "engine/render/MenuItemSprite.h"

namespace engine {

namespace {
constexpr int kNormalTag = 0x4E01, kSelectedTag = 0x4E02, kDisabledTag = 0x4E03;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
    return createWithInit<MenuItemSprite>(normal, selected, disabled, callback);
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!normal || !MenuItem::init(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// `slot` refers to the member itself, so the last line updates it; a null image just empties it.
// Setting the same node again must stop at the first line, or the node would be added twice and
// then removed.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (slot == image) return;
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(0, 0);
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) return; // the item always shows something
    replaceImage(_normal, image, kNormalTag);
    setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabled, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Disabled wins over selected: a disabled item without a disabled image shows the normal one,
    // even while selected.
    Node* shown = _normal;
    if (!_enabled && _disabled)
        shown = _disabled;
    else if (_enabled && _selected && _selectedImage)
        shown = _selectedImage;
    for (Node* n : {_normal, _selectedImage, _disabled})
        if (n) n->setVisible(n == shown);
}

} // namespace engine
