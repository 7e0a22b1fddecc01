#pragma once
// Text in a TrueType font (a file, or a system family such as "Helvetica"). The text is
// rendered to a texture once per change of text, font or layout and then drawn like a
// sprite, tinted by the text colour and the node's displayed colour and opacity.
// Anchor default (0.5, 0.5).
#include "engine/nodes/Node.h"

#include <string>

namespace engine {

class Texture;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
  public:
    // `fontSize` in design units. With `dimensions` of zero the label is as large as its
    // text; a non-zero width wraps lines at that width, a non-zero height fixes the height,
    // and the text is placed inside by the alignments. A font file that cannot be opened
    // falls back to the system sans face (with a log line).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // `fontName` is a family resolved through fontconfig, or a font file.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    bool init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign) {
        return initWithFont(text, fontFile, fontSize, dimensions, hAlign, vAlign);
    }
    bool initWithFont(const std::string& text, const std::string& fontFile, float fontSize,
                      const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    // UTF-8. Setting the same text again does nothing.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    const std::string& getFontFile() const { return _fontFile; }

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }

    // Multiplies with the node colour; default opaque white.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    // The rendered text (null for empty text or when no font could be opened).
    Texture* getTexture() const { return _texture; }
    // How many times the text has been rendered; tests use it to prove caching.
    int getRenderCount() const { return _renderCount; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    Label();

  protected:
    ~Label() override;
    void render();

    std::string _text;
    std::string _fontFile; // resolved file
    float _fontSize = 12;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    Texture* _texture = nullptr; // retained
    Vec2 _textOrigin;            // bottom-left of the text inside the content rectangle
    int _renderCount = 0;
};

} // namespace engine
