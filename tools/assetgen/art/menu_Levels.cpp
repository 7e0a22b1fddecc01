// The level selection's plates and their diamond marks.
#include "menu_Kit.h"

namespace assetgen::art::menu {

namespace {

// A light card: the number (drawn by the game in a mauve grey, at 0.65 of the height) sits on
// the upper face, the three marks (at 0.2 of the height) in a recessed band at the bottom. The
// game greys the whole card for a closed level, so it is mostly white.
void drawPlate(cairo_t* cr, double w, double h) {
    const double x = 8, y = 5, cw = w - 16, ch = h - 18, r = 26;
    auto card = [=](double dy) { return [=](cairo_t* c) { roundedRect(c, x, y + dy, cw, ch, r); }; };
    halo(cr, card(2), {1, 1, 1, 0.35}, 5, 6);
    dropShadow(cr, card(9), 0, 0, 3, {0, 0, 0, 0.16});
    roundedRect(cr, x, y + 6, cw, ch, r);
    setColor(cr, hex(0xB9A9C4));
    cairo_fill(cr);
    roundedRect(cr, x, y, cw, ch, r);
    fillLinear(cr, 0, y, 0, y + ch, {{0, hex(0xFFFFFF)}, {0.6, hex(0xFBF8FD)}, {1, hex(0xEEE7F3)}});
    cairo_save(cr);
    roundedRect(cr, x, y, cw, ch, r);
    cairo_clip(cr);
    // recessed band for the marks, centred on 0.2 of the height from the bottom
    const double bandCy = h - h * 0.2, bandH = 34;
    roundedRect(cr, x + 12, bandCy - bandH / 2, cw - 24, bandH, bandH / 2);
    fillLinear(cr, 0, bandCy - bandH / 2, 0, bandCy + bandH / 2, {{0, hex(0xE5DCEB)}, {1, hex(0xF1EBF5)}});
    roundedRect(cr, x + 12, bandCy - bandH / 2, cw - 24, bandH, bandH / 2);
    setColor(cr, hex(0xD6C9DF));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // gloss across the top and a light inner edge
    roundedRect(cr, x + 10, y + 6, cw - 20, ch * 0.3, 18);
    fillLinear(cr, 0, y + 6, 0, y + 6 + ch * 0.3, {{0, {1, 1, 1, 0.9}}, {1, {1, 1, 1, 0}}});
    roundedRect(cr, x + 1.5, y + 1.5, cw - 3, ch - 3, r - 1.5);
    setColor(cr, {1, 1, 1, 0.9});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Marks sit on a light plate, so the unlit one is a solid lavender print rather than a
// translucent socket.
void drawUnlitMark(cairo_t* cr, double w, double h) {
    gemPath(cr, w / 2, h / 2, w - 4, h - 4);
    setColor(cr, hex(0xD3C7DC));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xB3A3BF));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_move_to(cr, 2, h / 2 - (h - 4) / 2 + (h - 4) * 0.32);
    cairo_line_to(cr, w - 2, h / 2 - (h - 4) / 2 + (h - 4) * 0.32);
    cairo_stroke(cr);
}

} // namespace

void drawLevelPlates(ArtContext& ctx) {
    ctx.image("newMenus/level_number_plashka.png", 148, 150, drawPlate);
    ctx.image("diamond/level_number_plashka_cristall.png", 30, 28,
              [](cairo_t* cr, double w, double h) { drawGem(cr, w / 2, h / 2, w - 5, h - 5, true); });
    ctx.image("diamond/level_number_plashka_cristall_non_active.png", 30, 28, drawUnlitMark);
    roundIconButton(ctx, "newMenus/btn_back1.png", 96, chipWhite(), glyphBack, 0.6);
}

} // namespace assetgen::art::menu
