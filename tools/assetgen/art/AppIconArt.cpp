// The program's icon: the square hero of the title on a rounded tile of the splash's night sky.
// Each size is drawn on its own, so the small ones keep a face that reads at 16 pixels rather
// than a shrunken copy of the large one.
#include "menu_Kit.h"

#include <string>

namespace assetgen::art {

namespace {

// The sizes of the desktop's icon theme, in pixels.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

void drawAppIcon(cairo_t* cr, double side) {
    const bool tiny = side < 32;
    // The tile leaves a margin for its shadow, as the desktop's other icons do.
    const double m = side * (tiny ? 0.03 : 0.06);
    const double tile = side - 2 * m;
    const double r = tile * 0.22;
    auto tilePath = [&](cairo_t* c) { roundedRect(c, m, m, tile, tile, r); };
    if (!tiny) dropShadow(cr, tilePath, 0, side * 0.015, side * 0.025, {0, 0, 0, 0.35});
    tilePath(cr);
    fillLinear(cr, 0, m, 0, m + tile, {{0, hex(0x17224F)}, {0.6, hex(0x3B3A8C)}, {1, hex(0x7A4AA8)}});

    cairo_save(cr);
    tilePath(cr);
    cairo_clip(cr);
    glow(cr, side / 2, side * 0.52, tile * 0.5, alpha(hex(0xFFB8E0), 0.35));
    // A ledge under the hero says "platformer" at the sizes where it can be seen.
    if (!tiny) {
        roundedRect(cr, m + tile * 0.14, m + tile * 0.8, tile * 0.72, tile * 0.09, tile * 0.045);
        fillLinear(cr, 0, m + tile * 0.8, 0, m + tile * 0.89, {{0, hex(0x8FE3C8)}, {1, hex(0x3FA98C)}});
        menu::sparkle(cr, m + tile * 0.18, m + tile * 0.2, tile * 0.07, {1, 1, 1, 0.9});
        menu::sparkle(cr, m + tile * 0.84, m + tile * 0.32, tile * 0.045, {1, 1, 1, 0.8});
    }
    cairo_restore(cr);

    Face face;
    face.eyes = tiny ? Face::Eyes::Round : Face::Eyes::Happy;
    face.mouth = Face::Mouth::Grin;
    face.cheeks = !tiny;
    const double hero = tile * (tiny ? 0.66 : 0.52);
    const double cx = side / 2, cy = tiny ? side / 2 : m + tile * 0.8 - hero * 0.62;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tiny ? 0 : -0.12);
    roundedRect(cr, -hero / 2, -hero / 2, hero, hero, hero * 0.2);
    setColor(cr, hex(0x1B1E3F));
    cairo_set_line_width(cr, hero * (tiny ? 0.1 : 0.08));
    cairo_stroke(cr);
    menu::drawMascot(cr, 0, 0, hero, hex(0x3FD6B0), false, face);
    cairo_restore(cr);
}

} // namespace

bool generateAppIcons(ArtContext& ctx) {
    for (int px : kIconSizes) {
        const std::string size = std::to_string(px) + "x" + std::to_string(px);
        cairo_surface_t* s =
            ArtContext::render(px, px, 1, [](cairo_t* cr, double w, double) { drawAppIcon(cr, w); });
        ctx.writePng("icons/" + size + "/korvo.png", s);
        cairo_surface_destroy(s);
    }
    return ctx.ok();
}

} // namespace assetgen::art
