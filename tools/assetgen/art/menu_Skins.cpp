// The skins screen's plates, selection frame and "like" badges, and the new-skin notice's plate.
#include "menu_Kit.h"

#include <cmath>

namespace assetgen::art::menu {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A card the game tints with the world colour: the face is white with a soft spotlight in the
// middle (where the skin stands), darkening to light grey at the edges, on a grey base.
void tintedCard(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Takes the downward shift and hands back a path function, so the shadow can use the face's
    // own shape lowered by 7% of the height. It copies the values it needs and can outlive this
    // call.
    auto card = [=](double dy) { return [=](cairo_t* c) { roundedRect(c, x, y + dy, w, h, r); }; };
    dropShadow(cr, card(h * 0.07), 0, 0, h * 0.025, {0, 0, 0, 0.2});
    roundedRect(cr, x, y + h * 0.045, w, h, r);
    setColor(cr, hex(0x7A7A7A));
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, r);
    // The radius is tied to the width. On a 120 x 118 card it is 86.4, so the side edges, 60 from
    // the centre, get a mid grey, while the bottom corners, about 87.5 away, reach the darkest
    // stop.
    fillRadial(cr, x + w / 2, y + h * 0.46, w * 0.72,
               {{0, hex(0xFFFFFF)}, {0.45, hex(0xEDEDED)}, {1, hex(0xB4B4B4)}});
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    // faint diagonal light stripes add texture that survives the tint
    for (int i = -4; i < 8; ++i) {
        double sx = x + i * w * 0.22;
        polygon(cr, {{sx, y + h}, {sx + w * 0.08, y + h}, {sx + w * 0.08 + h, y}, {sx + h, y}});
        setColor(cr, {1, 1, 1, 0.22});
        cairo_fill(cr);
    }
    // The gradient starts at the card's top and runs out at 0.28 h, exactly where this shape ends,
    // so the gloss has no visible lower edge.
    roundedRect(cr, x + w * 0.08, y + h * 0.04, w * 0.84, h * 0.24, r * 0.7);
    fillLinear(cr, 0, y, 0, y + h * 0.28, {{0, {1, 1, 1, 0.85}}, {1, {1, 1, 1, 0}}});
    roundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, r - 1.5);
    setColor(cr, {1, 1, 1, 0.9});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Strokes one rounded outline twice: a 6-wide gold band, then a 1.6-wide white line along its
// middle. cairo_stroke consumes the path, so the ring has to be laid again before the second
// stroke.
void drawSelectOutline(cairo_t* cr, double w, double h) {
    // Matches the plate's card (inset 10 in a 140 plate, radius 24) from 12 units outside.
    const double x = 6, y = 5, cw = w - 12, ch = h - 10, r = 30;
    auto ring = [=](cairo_t* c) { roundedRect(c, x, y, cw, ch, r); };
    halo(cr, ring, alpha(hex(0xFFE36B), 0.7), 6, 8);
    ring(cr);
    cairo_set_line_width(cr, 6);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + ch);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.95, 0.62, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1.0, 0.78, 0.2, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.93, 0.55, 0.1, 1);
    cairo_set_source(cr, p);
    cairo_stroke(cr);
    // Drops only this function's reference; the context holds its own for as long as the pattern
    // is its source.
    cairo_pattern_destroy(p);
    ring(cr);
    setColor(cr, {1, 1, 1, 0.75});
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    sparkle(cr, x + 12, y + 12, 10, {1, 1, 1, 0.95});
    sparkle(cr, x + cw - 10, y + ch - 12, 7, {1, 1, 1, 0.85});
}

// Sizes follow from the 52-unit canvas: r is 20.8, and the white rim, 2.4 wide at r + 1.2, covers
// r to r + 2.4, so it begins right at the chip's edge.
void badge(ArtContext& ctx, const std::string& name, const Rgba& color, const GlyphFn& glyph) {
    ctx.image(name, 52, 52, [=](cairo_t* cr, double w, double h) {
        ChipStyle st{lighten(color, 0.22), color, darken(color, 0.35), hex(0xFFFFFF)};
        const double r = w * 0.4, cx = w / 2, cy = h * 0.46;
        circlePath(cr, cx, cy + r * 0.08, r + 2.5);
        setColor(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        roundChip(cr, cx, cy, r, st, false);
        circlePath(cr, cx, cy, r + 1.2);
        setColor(cr, hex(0xFFFFFF));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        embossed(
            cr, [&](const Rgba& c) { glyph(cr, cx, cy, r * 1.15, c); }, st.ink, 1.0);
    });
}

// The new-skin notice's pedestal: a warm spotlight with a ring, on which the skin stands.
void drawShopSpot(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = w * 0.42;
    glow(cr, cx, cy, w * 0.5, {1, 0.96, 0.78, 0.9});
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The wedges sit 30 degrees apart and reach 1.1 r, where the radial fade hits zero.
    // cairo_restore resets the rotation but not the path, so points placed while rotated stay put.
    for (int i = 0; i < 12; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * kPi / 6);
        polygon(cr, {{0, 0}, {-r * 0.13, -r * 1.1}, {r * 0.13, -r * 1.1}});
        cairo_restore(cr);
    }
    cairo_restore(cr);
    fillRadial(cr, cx, cy, r * 1.1, {{0, {1, 1, 1, 0.55}}, {1, {1, 1, 1, 0}}});
    circlePath(cr, cx, cy, r * 0.78);
    setColor(cr, {1, 1, 1, 0.85});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    circlePath(cr, cx, cy, r * 0.7);
    fillRadial(cr, cx, cy - r * 0.2, r * 0.8, {{0, {1, 1, 1, 0.75}}, {1, {1, 0.93, 0.7, 0.35}}});
    sparkle(cr, cx - r * 0.62, cy - r * 0.55, r * 0.14, {1, 1, 1, 0.95});
    sparkle(cr, cx + r * 0.68, cy + r * 0.4, r * 0.1, {1, 1, 1, 0.9});
}

} // namespace

// Cards leave more room below than above, since base and shadow are drawn lower than the face: in
// the 140 plate the face ends at 126 and the base at about 131.
void drawSkinPlates(ArtContext& ctx) {
    ctx.image("newMenus/skins/skins_plashka.png", 140, 140,
              [](cairo_t* cr, double w, double h) { tintedCard(cr, 10, 8, w - 20, h - 22, 24); });
    ctx.image("newMenus/skins/skins_plashka_select_outline.png", 152, 152, drawSelectOutline);
    badge(ctx, "menus/skins/btn_like_vk.png", hex(0x4C75A3), glyphHeart);
    badge(ctx, "menus/skins/btn_like_fb.png", hex(0x3B5EA8), glyphThumb);
    badge(ctx, "menus/skins/btn_like_twitter.png", hex(0x1DA1F2), glyphStar);
    ctx.image("newMenus/shop/shop_plashka2.png", 240, 240,
              [](cairo_t* cr, double w, double h) { tintedCard(cr, 14, 10, w - 28, h - 30, 36); });
    ctx.image("newMenus/shop/shop_btn2.png", 180, 180, drawShopSpot);
}

} // namespace assetgen::art::menu
