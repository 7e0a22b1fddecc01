/*
 * Keeps one child node as the item's face and swaps the item's own colour when it is disabled and
 * enabled again.
 */
#include "engine/render/MenuItemLabel.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    return createWithInit<MenuItemLabel>(label, callback);
}

bool MenuItemLabel::init(Node* label, const Callback& callback) {
    if (!label || !MenuItem::init(callback)) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (!label || label == _label) return;
    if (_label) removeChild(_label, true);
    addChild(label);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(0, 0);
    _label = label;
    setContentSize(label->getContentSize());
}

void MenuItemLabel::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    if (!enabled) {
        // The early return above lets this run on a real change only, so a second disabling call
        // cannot save the disabled colour as the one to restore.
        _colorBeforeDisabling = getColor();
        setColor(_disabledColor);
    } else {
        setColor(_colorBeforeDisabling);
    }
    MenuItem::setEnabled(enabled);
}

} // namespace engine
