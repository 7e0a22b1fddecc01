#pragma once
// The element chooser: a grid of the kinds' icons over a dimmed screen; picking one makes it
// the current tool, a tap anywhere else closes it.
#include "screens/ModalLayer.h"

#include <span>
#include <string>

namespace engine {
class EventListenerKeyboard;
}

struct EditorKindIcon {
    const char* icon; // picture under the resource root
    int kind;         // element code, the tool it selects
    const char* label;
};

// The chooser's buttons in order, three to a row.
std::span<const EditorKindIcon> editorKindIcons();
// The icon of the kind `code`; the rect's for a code the chooser does not offer.
const char* editorIconForKind(int code);
// What the status line calls the tool `code` ("Rect", "Delete", ...).
std::string editorToolName(int code);

class EditorButtonsLayer : public ModalLayer {
  public:
    static constexpr int kButtonStep = 50;
    static EditorButtonsLayer* create();
    ~EditorButtonsLayer() override;
    bool init() override;
    // The panel hangs below and right of `position` (the elements button's).
    void addButtons(const engine::Vec2& position);
    void clickMode(engine::Ref* sender);
    void anyClick(engine::Ref* sender) override;

  private:
    engine::EventListenerKeyboard* keys = nullptr;
};
