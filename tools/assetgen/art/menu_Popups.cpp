// The play scene's pause button and the pause / level-end pop-ups' buttons and gradient.
#include "menu_Kit.h"

namespace assetgen::art::menu {

namespace {

// The pop-ups' shared gradient: white so that the game's tint gives it the world's colour,
// opaque at the top edge and easing out downwards (the pop-ups turn it over to stand on the
// bottom edge and stretch it over the whole window).
void drawUpperGradient(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    std::vector<Stop> stops;
    for (int i = 0; i <= 10; ++i) {
        double t = i / 10.0;
        double a = 0.9 * (1 - t) * (1 - t) * (1 - t * 0.25);
        stops.push_back({t, {1, 1, 1, a}});
    }
    fillLinear(cr, 0, 0, 0, h, stops);
}

void drawOpenWorldButton(cairo_t* cr, double w, double h) {
    double fcy = 0;
    pillChip(cr, 0, 0, w, h, chipGreen(), &fcy);
    // the label is drawn by the game; keep the face clear and mark the ends with sparkles
    sparkle(cr, w * 0.07, fcy - h * 0.14, h * 0.08, {1, 1, 1, 0.9});
    sparkle(cr, w * 0.93, fcy + h * 0.1, h * 0.06, {1, 1, 1, 0.75});
}

} // namespace

void drawPauseButtons(ArtContext& ctx) {
    // The pause button is tinted with the world's colour: white face, dark bars.
    roundIconButton(ctx, "menus/btn_pause.png", 96, chipTint(), glyphPause, 0.5);
    ctx.image("newMenus/upper_gradient_main_menu.png", 960, 220, drawUpperGradient);

    const std::string dir = "newMenus/pause/";
    const double side = 120;
    roundIconButton(ctx, dir + "btn_main_menu.png", side, chipWhite(), glyphHome, 0.6);
    roundIconButton(ctx, dir + "btn_level_menu.png", side, chipWhite(), glyphLevels, 0.56);
    roundIconButton(ctx, dir + "btn_restart.png", side, chipWhite(), glyphRestart, 0.64);
    roundIconButton(ctx, dir + "btn_resume.png", side, chipGreen(), glyphNext, 0.56);
    roundIconButton(ctx, dir + "play.png", 96, chipGreen(), glyphPlay, 0.5);
    ctx.image(dir + "btn_open_new_world.png", 460, 116, drawOpenWorldButton);
}

} // namespace assetgen::art::menu
