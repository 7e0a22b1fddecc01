#pragma once
// A menu item shown by a picture: the normal image, and optionally other images while
// selected and while disabled (the normal one stands in for a missing one). Its content
// size is the normal image's. Colour and opacity cascade to the images, so tinting the item
// tints what is shown.
#include "engine/render/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
  public:
    // `selected` and `disabled` may be null. Null without a normal image.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback) {
        return create(normal, selected, nullptr, callback);
    }
    bool init(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    MenuItemSprite() = default;

  protected:
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int tag);

    Node* _normal = nullptr; // children, owned by the tree
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

} // namespace engine
