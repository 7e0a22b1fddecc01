// The game's name: the carousel's two title pictures and the start-up splash.
#include "menu_Kit.h"

#include <cmath>

namespace assetgen::art::menu {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Light worlds (dawn, ice night, mist) get the indigo outline with golden heroes; the warm
// worlds (sunset, forge) a plum outline with cool mint heroes, so the name always stands out.
void drawTitle(cairo_t* cr, double w, double h, const Rgba& ink, const Rgba& hero) {
    glowEllipse(cr, w / 2, h * 0.52, w * 0.5, h * 0.48, {1, 1, 1, 0.28});
    drawLogo(cr, w / 2, h * 0.5, h * 0.62, ink, hero);
    sparkle(cr, w * 0.08, h * 0.2, h * 0.06, {1, 1, 1, 0.95});
    sparkle(cr, w * 0.93, h * 0.74, h * 0.045, {1, 1, 1, 0.9});
    sparkle(cr, w * 0.86, h * 0.1, h * 0.035, {1, 1, 1, 0.8});
}

// Start-up picture: it is scaled to cover the window, so the logo and the climb stay inside the
// central 960 x 400 band that every aspect shows; the rest is sky.
void drawSplash(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillLinear(cr, 0, 0, 0, h, {{0, hex(0x17224F)}, {0.55, hex(0x3B3A8C)}, {1, hex(0x7A4AA8)}});
    glowEllipse(cr, w / 2, h * 0.47, w * 0.55, h * 0.4, alpha(hex(0xFFB8E0), 0.35));
    glow(cr, w / 2, h * 0.45, h * 0.28, alpha(hex(0xFFF2C8), 0.35));

    // confetti of little squares and discs in the four worlds' colours
    Rng rng(0x5e1a5);
    for (int i = 0; i < 70; ++i) {
        const WorldPalette& p = palette(i % 4);
        double x = rng.range(0, w), y = rng.range(0, h), s = rng.range(4, 13);
        double a = rng.range(0.25, 0.6);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(0, kPi));
        if (i % 3 == 0)
            circlePath(cr, 0, 0, s / 2);
        else
            roundedRect(cr, -s / 2, -s / 2, s, s, s * 0.25);
        cairo_restore(cr);
        setColor(cr, alpha(lighten(p.key, 0.35), a));
        cairo_fill(cr);
    }

    // a climb of platforms from lower left to upper right, with the hero mid-jump
    const double steps[][3] = {{120, 560, 150}, {330, 500, 120}, {560, 548, 130}, {760, 470, 140}};
    for (int i = 0; i < 4; ++i) {
        const WorldPalette& p = palette(i);
        double x = steps[i][0], y = steps[i][1], len = steps[i][2];
        roundedRect(cr, x - len / 2, y + 5, len, 18, 9);
        setColor(cr, alpha(darken(p.key, 0.45), 0.8));
        cairo_fill(cr);
        roundedRect(cr, x - len / 2, y, len, 18, 9);
        fillLinear(cr, 0, y, 0, y + 18, {{0, lighten(p.key, 0.35)}, {1, p.key}});
    }
    // jump arc of dots
    for (int i = 0; i < 7; ++i) {
        double t = i / 6.0;
        double x = 350 + t * 190, y = 470 - std::sin(t * kPi) * 90;
        circlePath(cr, x, y, 3.2 - t * 1.2);
        setColor(cr, {1, 1, 1, 0.55 - t * 0.3});
        cairo_fill(cr);
    }
    Face f;
    f.eyes = Face::Eyes::Happy;
    f.mouth = Face::Mouth::Grin;
    f.cheeks = true;
    cairo_save(cr);
    cairo_translate(cr, 470, 414);
    cairo_rotate(cr, 0.3);
    roundedRect(cr, -24, -24, 48, 48, 10);
    setColor(cr, hex(0x1B1E3F));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    drawMascot(cr, 0, 0, 48, hex(0xFFB531), false, f);
    cairo_restore(cr);

    drawLogo(cr, w / 2, h * 0.4, 150, hex(0x1B1E3F), hex(0xFFB531));
}

} // namespace

void drawSplashAndTitles(ArtContext& ctx) {
    ctx.image("menus/selectWorld/tittle_1.png", 560, 220,
              [](cairo_t* cr, double w, double h) { drawTitle(cr, w, h, hex(0x24305E), hex(0xFFB531)); });
    ctx.image("menus/selectWorld/tittle_2.png", 560, 220,
              [](cairo_t* cr, double w, double h) { drawTitle(cr, w, h, hex(0x5A1E3A), hex(0x3FD6B0)); });
    ctx.image("res/splash_nbo.png", 960, 720, drawSplash);
}

} // namespace assetgen::art::menu
