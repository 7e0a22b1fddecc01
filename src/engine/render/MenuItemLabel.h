#pragma once
// A menu item shown by a label (or any node). Disabled, it shows the disabled colour.
#include "engine/render/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
  public:
    // Null without a label.
    static MenuItemLabel* create(Node* label, const Callback& callback = Callback());
    bool init(Node* label, const Callback& callback);

    Node* getLabel() const { return _label; }
    void setLabel(Node* label);
    // Default (126, 126, 126).
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    void setEnabled(bool enabled) override;

    MenuItemLabel() = default;

  private:
    Node* _label = nullptr; // child
    Color3B _colorBeforeDisabling = Color3B::WHITE;
    Color3B _disabledColor{126, 126, 126};
};

} // namespace engine
