/*
 * Holds a line of UTF-8 text and edits it while the box has the focus. One static pointer names
 * the focused box, so at most one is edited at a time, and the typing methods return early on any
 * other. Touches and the host's calls change the text or the focus, then refresh() brings label
 * and caret in line with that state, and the delegate hears of the new text or focus after that.
 * Text set with setText() is not reported to the delegate.
 */
#include "engine/render/EditBox.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/HitTest.h"
#include "engine/render/ClippingRectNode.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kPadding = 6;
std::function<void(bool)>& textInputHandler() {
    static std::function<void(bool)> handler;
    return handler;
}

// Bytes of the form 10xxxxxx continue a UTF-8 character, so each other byte starts one.
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

std::size_t codePoints(const std::string& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(c); }));
}

// The first `n` characters of `s`.
std::string firstCodePoints(const std::string& s, std::size_t n) {
    // With n = 2, the bytes 61 C3 A9 62 are cut before 62, the third lead byte, which keeps C3 A9
    // whole.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(s[i])) && seen++ == n) return s.substr(0, i);
    }
    return s;
}
} // namespace

EditBox* EditBox::_focused = nullptr;

EditBox::EditBox() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

EditBox::~EditBox() {
    // A destroyed box must not stay behind as the focus, which getFocused() hands to the host.
    if (_focused == this) _focused = nullptr;
}

void EditBox::setTextInputHandler(std::function<void(bool)> handler) {
    textInputHandler() = std::move(handler);
}

EditBox* EditBox::create(const Size& size, const std::string& backgroundFile) {
    Scale9Sprite* bg = Scale9Sprite::create(backgroundFile);
    if (!bg)
        logf(LogLevel::Warning, "EditBox: background '%s' not found; drawing none", backgroundFile.c_str());
    return create(size, bg);
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return createWithInit<EditBox>(size, background);
}

bool EditBox::init(const Size& size, Scale9Sprite* background) {
    if (!Node::init()) return false;
    Node::setContentSize(size);
    if (background) {
        _background = background;
        background->setContentSize(size);
        background->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        background->setPosition(0, 0);
        addChild(background, -1);
    }
    _clip =
        ClippingRectNode::create(Rect(kPadding, 0, std::max(0.f, size.width - 2 * kPadding), size.height));
    addChild(_clip);
    _fontSize = std::max(8.f, size.height * 0.6f);

    _listener = EventListenerTouchOneByOne::create();
    // A tap on the box is the box's: whatever lies under it does not hear it too.
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event*) {
        if (!isVisible()) return false;
        if (hit(t->getLocation())) return true;
        if (isEditing()) endEditing(); // a tap elsewhere ends editing but is not taken
        return false;
    };
    _listener->onTouchEnded = [this](Touch* t, Event*) {
        if (hit(t->getLocation())) beginEditing();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(_listener, this);
    refresh();
    return true;
}

bool EditBox::hit(const Vec2& worldPoint) const {
    return isOnNode(*this, worldPoint);
}

void EditBox::refresh() {
    const bool showPlaceholder = _text.empty() && !isEditing();
    const std::string& shown = showPlaceholder ? _placeholder : _text;
    if (!_label) {
        _label = Label::createWithSystemFont(shown, _fontName, _fontSize);
        _label->setAnchorPoint({0, 0.5f});
        _clip->addChild(_label);
    } else {
        _label->setString(shown);
    }
    _label->setColor(showPlaceholder ? _placeholderColor : _fontColor);
    _label->setOpacity(showPlaceholder ? 255 : _fontOpacity);
    // Long text keeps its end (where typing happens) in view.
    const float inner = std::max(0.f, _contentSize.width - 2 * kPadding);
    const float width = _label->getContentSize().width;
    // In a box 200 wide inner is 188; text 250 wide goes to x = 6 + 188 - 2 - 250 = -58, so it
    // ends at 192 and leaves 2 units for the caret.
    const float x = (isEditing() && width > inner - 2) ? kPadding + inner - 2 - width : kPadding;
    _label->setPosition(x, _contentSize.height * 0.5f);

    if (!_caret) {
        _caret = LayerColor::create(Color4B::WHITE, 2, _fontSize);
        _clip->addChild(_caret);
    }
    _caret->setColor(_fontColor);
    _caret->setVisible(isEditing());
    _caret->setPosition(std::min(x + (showPlaceholder ? 0 : width), _contentSize.width - kPadding),
                        (_contentSize.height - _fontSize) * 0.5f);
}

void EditBox::setText(const std::string& text) {
    std::string t = _maxLength > 0 ? firstCodePoints(text, static_cast<std::size_t>(_maxLength)) : text;
    if (t == _text) return;
    _text = t;
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeholder = text;
    refresh();
}

void EditBox::setFontColor(const Color3B& color) {
    _fontColor = color;
    refresh();
}

void EditBox::setFontColor(const Color4B& color) {
    _fontColor = Color3B(color.r, color.g, color.b);
    _fontOpacity = color.a;
    refresh();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    _placeholderColor = color;
    refresh();
}

void EditBox::setFont(const std::string& name, float size) {
    if (!name.empty()) _fontName = name;
    if (size > 0) _fontSize = size;
    // refresh() builds a label only when there is none, so dropping the old one is what makes the
    // new font take effect.
    if (_label) {
        _label->removeFromParent();
        _label = nullptr;
    }
    refresh();
}

void EditBox::beginEditing() {
    if (isEditing()) return;
    // The old box must end while it still holds _focused, or its endEditing() would do nothing. It
    // also switches text input off before this box switches it on.
    if (_focused) _focused->endEditing();
    _focused = this;
    if (textInputHandler()) textInputHandler()(true);
    refresh();
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::endEditing() {
    if (!isEditing()) return;
    // Cleared first, so that refresh() hides the caret and a delegate that calls endEditing()
    // again returns at once.
    _focused = nullptr;
    if (textInputHandler()) textInputHandler()(false);
    refresh();
    if (_delegate) _delegate->editBoxEditingDidEnd(this);
}

void EditBox::insertText(const std::string& utf8) {
    if (!isEditing()) return;
    std::string clean;
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and
    // accented letters would be lost.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c; // one line, no control codes
    if (clean.empty()) return;
    if (_maxLength > 0) {
        std::size_t have = codePoints(_text);
        if (have >= static_cast<std::size_t>(_maxLength)) return;
        // Takes just what still fits: with a limit of 5 and 3 characters present, typing abcd adds
        // ab.
        clean = firstCodePoints(clean, static_cast<std::size_t>(_maxLength) - have);
    }
    _text += clean;
    refresh();
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::deleteBackward() {
    if (!isEditing() || _text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so C3 A9 goes as one character.
    std::size_t i = _text.size() - 1;
    while (i > 0 && isContinuation(static_cast<unsigned char>(_text[i])))
        --i;
    _text.erase(i);
    refresh();
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::returnPressed() {
    if (!isEditing()) return;
    // The delegate hears of Return while the box is still editing; if it ends editing itself, the
    // call below does nothing.
    if (_delegate) _delegate->editBoxReturn(this);
    endEditing();
}

void EditBox::onExit() {
    // A box leaving the scene gives up the focus, so the host's text input does not stay on for
    // it.
    endEditing();
    Node::onExit();
}

} // namespace engine
