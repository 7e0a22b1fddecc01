#pragma once
// Base of the pop-ups over a level (pause, game over, level complete, practice complete): the
// tint, the lower group with its gradient and the buttons, the upper group with the title,
// one focus ring for keyboard and pad, the slide in, and the back key.
#include "engine/render/MenuItem.h"
#include "screens/ModalLayer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventListenerKeyboard;
class Label;
class LayerColor;
class Menu;
} // namespace engine

class CustomMenuItemImage;
class FocusRing;

class PopupLayer : public ModalLayer {
  public:
    static constexpr float kButtonGap = 150; // between the centres of the bottom buttons

    ~PopupLayer() override;

    FocusRing* getFocusRing() const { return focusRing; }
    engine::Node* getPanelNode() const { return panelNode; }
    engine::Node* getContentNode() const { return contentNode; }

  protected:
    struct RowButton {
        const char* image;
        engine::MenuItem::Callback callback;
    };
    struct ButtonRow {
        engine::Menu* menu = nullptr;
        std::vector<CustomMenuItemImage*> items; // in order; null where a picture is missing
    };

    // The tint, both groups with `title` at the top and the focus ring; both groups slide in.
    engine::Label* addFrame(const std::string& title);
    // `buttons` side by side at the bottom, kButtonGap apart and centred, in the lower group
    // and in the focus ring.
    ButtonRow addButtonRow(const std::vector<RowButton>& buttons);
    // The back key (Escape, Backspace, the pad's B) runs `onBack` from now on.
    void setBackKey(std::function<void()> onBack);

    engine::LayerColor* shadeLayer = nullptr;
    engine::Node* panelNode = nullptr;
    engine::Node* contentNode = nullptr;
    FocusRing* focusRing = nullptr;

  private:
    engine::EventListenerKeyboard* keyboardListener = nullptr;
};
