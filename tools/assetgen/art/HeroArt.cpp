// The hero's pictures: twenty still skins (30 x 30 in play, "un" versions of 120 x 120 for the
// skins screen and the new-skin notice), the burn overlays, the jump trail and the bubble.
#include "ArtKit.h"
#include "HeroSkins.h"

#include <cmath>
#include <string>

namespace assetgen::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The overlay that shows the platform's heat on the hero; its opacity follows the heat, so it
// is drawn at full strength: a red-hot tint over the body with flames licking upwards.
void drawBurning(cairo_t* cr, double w, double h, bool round) {
    double cx = w / 2, cy = h / 2, s = 28;
    auto body = [&](cairo_t* c) {
        if (round)
            circlePath(c, cx, cy, s / 2);
        else
            roundedRect(c, cx - s / 2, cy - s / 2, s, s, 4.5);
    };
    glow(cr, cx, cy, w / 2, alpha(hex(0xFF6A1E), 0.6));
    // flame tongues around the top half
    Rng rng(round ? 12 : 11);
    for (int i = 0; i < 7; ++i) {
        double a = kPi * (1.1 + i * 0.8 / 6), r0 = s / 2 - 2;
        double bx = cx + std::cos(a) * r0, by = cy + std::sin(a) * r0;
        double len = rng.range(5, 9);
        double tx = bx + std::cos(a) * len * 0.6, ty = by - len;
        cairo_move_to(cr, bx - 3, by + 1);
        cairo_curve_to(cr, bx - 3, by - len * 0.5, tx, ty + len * 0.3, tx, ty);
        cairo_curve_to(cr, tx, ty + len * 0.3, bx + 3, by - len * 0.5, bx + 3, by + 1);
        cairo_close_path(cr);
        fillVertical(cr, ty, by, hex(0xFFE070), hex(0xFF4A1E));
    }
    body(cr);
    fillRadial(
        cr, cx, cy + 4, s * 0.8,
        {{0, alpha(hex(0xFFD050), 0.75)}, {0.6, alpha(hex(0xFF5A1E), 0.7)}, {1, alpha(hex(0xC8200C), 0.8)}});
}

// A motion streak stretches this along the path; only its cross-section (the rows) matters.
void drawTale(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillLinear(cr, 0, 0, 0, h,
               {{0, {1, 1, 1, 0}},
                {0.3, {1, 1, 1, 0.45}},
                {0.5, {1, 1, 1, 1}},
                {0.7, {1, 1, 1, 0.45}},
                {1, {1, 1, 1, 0}}});
}

void drawBubble(cairo_t* cr, double w, double h) {
    double r = w / 2 - 1;
    circlePath(cr, w / 2, h / 2, r);
    fillRadial(cr, w / 2, h / 2, r, {{0, {1, 1, 1, 0.05}}, {0.8, {0.8, 0.95, 1, 0.25}}, {1, {1, 1, 1, 0.7}}});
    circlePath(cr, w / 2, h / 2, r);
    outline(cr, {1, 1, 1, 0.85}, 0.9);
    cairo_new_path(cr);
    circlePath(cr, w * 0.36, h * 0.34, r * 0.25);
    setColor(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
}

} // namespace

bool generateHeroArt(ArtContext& ctx) {
    for (int n = 1; n <= kStillSkins; ++n) {
        std::string name = "hero" + std::to_string(n) + ".png";
        ctx.image(name, 30, 30, [=](cairo_t* cr, double w, double h) { drawStillSkin(cr, w, n, false); });
        ctx.image("un" + name, 120, 120,
                  [=](cairo_t* cr, double w, double h) { drawStillSkin(cr, w, n, true); });
    }
    ctx.image("hero_burning.png", 40, 48,
              [](cairo_t* cr, double w, double h) { drawBurning(cr, w, h, false); });
    ctx.image("hero_burning_rounded.png", 40, 48,
              [](cairo_t* cr, double w, double h) { drawBurning(cr, w, h, true); });
    ctx.image("tale.png", 32, 32, drawTale);
    ctx.image("effects/bubble_particle.png", 12, 12, drawBubble);
    return ctx.ok();
}

} // namespace assetgen::art
