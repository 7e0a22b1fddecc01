#pragma once
// A one-line text-entry box over a nine-slice background. A tap on the box starts editing
// (the host is asked to turn on text input); a tap elsewhere or Return ends it. While a box
// has the focus the host hands it typed text with insertText() and Backspace with
// deleteBackward(). Anchor default (0.5, 0.5).
#include "engine/nodes/Node.h"

#include <functional>
#include <string>

namespace engine {

class ClippingRectNode;
class EditBox;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class Scale9Sprite;

// Told about editing; every method is optional.
class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) {}
    virtual void editBoxEditingDidEnd(EditBox* box) {}
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
    virtual void editBoxReturn(EditBox* box) {}
};

class EditBox : public Node {
  public:
    // `size` in design units; the background is stretched to it. A background image that
    // cannot be loaded leaves the box without one (and logs).
    static EditBox* create(const Size& size, const std::string& backgroundFile);
    static EditBox* create(const Size& size, Scale9Sprite* background);
    bool init(const Size& size, Scale9Sprite* background);

    // UTF-8; longer text than the maximum length is cut.
    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    // Default (128, 128, 128).
    void setPlaceholderFontColor(const Color3B& color);
    // `name` is a font file or a system family; `size` in design units (default system
    // sans at 0.6 of the box height).
    void setFont(const std::string& name, float size);
    void setPlaceholderFont(const std::string& name, float size) { setFont(name, size); }
    // In characters; 0 = no limit (default).
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }

    // ---- editing ----
    void beginEditing();
    void endEditing();
    bool isEditing() const { return _focused == this; }
    // Typed text (UTF-8, as SDL's text input delivers it); control characters are dropped.
    void insertText(const std::string& utf8);
    // Removes the last character.
    void deleteBackward();
    // Return pressed: tells the delegate and ends editing.
    void returnPressed();

    // The box being edited, or null; the host routes text input there.
    static EditBox* getFocused() { return _focused; }
    // The host's switch for text input (on SDL: SDL_StartTextInput / SDL_StopTextInput).
    static void setTextInputHandler(std::function<void(bool active)> handler);

    void onExit() override;

    EditBox();

  protected:
    ~EditBox() override;

  private:
    void refresh();
    bool hit(const Vec2& worldPoint) const;

    static EditBox* _focused;
    std::string _text, _placeholder;
    std::string _fontName = "sans-serif";
    float _fontSize = 0;
    Color3B _fontColor = Color3B::WHITE, _placeholderColor{128, 128, 128};
    uint8_t _fontOpacity = 255;
    int _maxLength = 0;
    EditBoxDelegate* _delegate = nullptr;
    Scale9Sprite* _background = nullptr; // children, owned by the tree
    ClippingRectNode* _clip = nullptr;
    Label* _label = nullptr;
    LayerColor* _caret = nullptr;
    EventListenerTouchOneByOne* _listener = nullptr;
};

} // namespace engine
