/*
 * Turns text into a texture when something that shapes it changes, then submits that texture as
 * one tinted quad per draw. The setters compare with the stored value and call render() on a
 * difference. render() drops the old texture, builds a new one through the font cache and the
 * SDL_ttf table, and works out the content size and text origin that draw() relies on.
 * initWithFont() must settle the font file first, because render() reads it.
 */
#include "engine/render/Label.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileUtils.h"

#include <SDL_ttf.h>

#include <cmath>

namespace engine {

Label::Label() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Label::~Label() {
    if (_texture) _texture->release();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithInit<Label>(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    std::string file = fontName;
    // A name that exists as a file is used as it stands; otherwise it is looked up as a family.
    if (!FileUtils::getInstance()->isFileExist(fontName))
        file = FontCache::getInstance()->resolveSystemFont(fontName);
    return createWithTTF(text, file, fontSize, dimensions, hAlign, vAlign);
}

bool Label::initWithFont(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    _fontFile = fontFile;
    // A probe to see whether the file opens; render() asks again at the real pixel size. The
    // fallback is not probed: if it cannot be opened either, the label is still created, without a
    // texture.
    if (!FontCache::getInstance()->getFont(_fontFile, 12)) {
        std::string fallback = FontCache::getInstance()->fallbackFontFile();
        logf(LogLevel::Warning, "Label: font '%s' unavailable, using '%s'", fontFile.c_str(),
             fallback.c_str());
        _fontFile = fallback;
    }
    _fontSize = fontSize > 0 ? fontSize : 12;
    _dimensions = dimensions;
    _hAlign = hAlign;
    _vAlign = vAlign;
    _text = text;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    render();
}

void Label::setFontSize(float size) {
    // Sizes of zero or less are ignored here, whereas initWithFont() replaces them with 12.
    if (size <= 0 || size == _fontSize) return;
    _fontSize = size;
    render();
}

void Label::setDimensions(float width, float height) {
    Size d(width, height);
    if (d == _dimensions) return;
    _dimensions = d;
    render();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == _hAlign && v == _vAlign) return;
    _hAlign = h;
    _vAlign = v;
    render();
}

void Label::render() {
    ++_renderCount;
    if (_texture) {
        _texture->release();
        _texture = nullptr;
    }
    // Rendered at the density of the images so text is as sharp as the art around it.
    const float scale = Director::getInstance()->getContentScaleFactor();
    // Rounded to the nearest whole pixel: size 12 at scale 1.5 asks for 18, and size 15 at scale
    // 1.5 (22.5) asks for 23.
    const int pixels = static_cast<int>(std::lround(_fontSize * scale));
    TTF_Font* font = FontCache::getInstance()->getFont(_fontFile, pixels);
    Size textSize;
    if (font && !_text.empty()) {
        const int align = _hAlign == TextHAlignment::LEFT     ? TTF_WRAPPED_ALIGN_LEFT
                          : _hAlign == TextHAlignment::CENTER ? TTF_WRAPPED_ALIGN_CENTER
                                                              : TTF_WRAPPED_ALIGN_RIGHT;
        // Width 0 breaks lines at newlines only.
        const Uint32 wrap = _dimensions.width > 0 ? static_cast<Uint32>(_dimensions.width * scale) : 0;
        // Holds copies of its inputs and not `this`, because the texture keeps it for reloads and
        // may run it after the label has changed or gone. The font is looked up again on each run,
        // so no font pointer is kept.
        auto draw = [file = _fontFile, pixels, align, wrap, text = _text]() -> SDL_Surface* {
            TTF_Font* face = FontCache::getInstance()->getFont(file, pixels);
            if (!face) return nullptr;
            ttf::api()->setFontWrappedAlign(face, align);
            // Drawn in opaque white so that the tint in draw() gives the final colour; a change of
            // text colour therefore needs no new rendering.
            return ttf::api()->renderUtf8BlendedWrapped(face, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        wrap);
        };
        SDL_Surface* surface = draw();
        if (!surface) {
            logf(LogLevel::Warning, "Label: cannot render text: %s", SDL_GetError());
        } else if ((_texture = Texture::createWithSurface(surface, scale))) {
            // The label keeps its own reference, given up by the next render() or the destructor.
            _texture->retain();
            textSize = _texture->getContentSize();
            // The same text in the same font draws the same pixels: the device copy is enough.
            _texture->setReload([draw] {
                SDL_Surface* again = draw();
                // The reload hands back pixels in RGBA byte order. The rendered surface is freed
                // here whether or not the conversion worked, and the result is null if either step
                // failed.
                SDL_Surface* rgba =
                    again ? SDL_ConvertSurfaceFormat(again, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
                if (again) SDL_FreeSurface(again);
                return rgba;
            });
        }
    }
    // Each axis is decided on its own: dimensions of 200 by 0 keep the width at 200 and take the
    // height from the text.
    Size content(_dimensions.width > 0 ? _dimensions.width : textSize.width,
                 _dimensions.height > 0 ? _dimensions.height : textSize.height);
    // y grows upwards, so TOP leaves the spare height below the text. With content 100 high and
    // text 40 high, TOP gives y = 60, CENTER 30 and BOTTOM 0. Text larger than the content gives a
    // negative origin when centred and sticks out on both sides.
    float x = 0, y = 0;
    if (_hAlign == TextHAlignment::CENTER)
        x = (content.width - textSize.width) * 0.5f;
    else if (_hAlign == TextHAlignment::RIGHT)
        x = content.width - textSize.width;
    if (_vAlign == TextVAlignment::TOP)
        y = content.height - textSize.height;
    else if (_vAlign == TextVAlignment::CENTER)
        y = (content.height - textSize.height) * 0.5f;
    _textOrigin = Vec2(x, y);
    setContentSize(content);
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!_texture || _displayedOpacity == 0) return;
    Size s = _texture->getContentSize();
    const Vec2 o = _textOrigin;
    const Vec2 corners[4] = {o, {o.x + s.width, o.y}, {o.x, o.y + s.height}, {o.x + s.width, o.y + s.height}};
    // v runs against y: the first row of the texture belongs at the top of the text, so the two
    // bottom corners take v = 1.
    static constexpr Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    // Integer products, rounded down: 200 tinted by 128 gives 25600 / 255 = 100. A factor of 255
    // leaves the other one unchanged.
    Color4B c(static_cast<uint8_t>(_textColor.r * _displayedColor.r / 255),
              static_cast<uint8_t>(_textColor.g * _displayedColor.g / 255),
              static_cast<uint8_t>(_textColor.b * _displayedColor.b / 255),
              static_cast<uint8_t>(_textColor.a * _displayedOpacity / 255));
    renderer.drawQuad(_texture, BlendMode::ALPHA, transform, corners, uv, c);
}

} // namespace engine
