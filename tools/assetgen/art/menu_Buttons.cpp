// The world carousel's controls: settings, arrows, Skins, Play and the settings row.
#include "menu_Kit.h"

namespace assetgen::art::menu {

namespace {

const std::string kDir = "menus/selectWorld/";

// Two heroes side by side, the square one in front: "choose your look".
void drawSkinsButton(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h * 0.48, r = w * 0.4;
    roundChip(cr, cx, cy, r, chipWhite());
    Face back;
    back.eyes = Face::Eyes::Happy;
    back.mouth = Face::Mouth::Smile;
    drawMascot(cr, cx + r * 0.3, cy - r * 0.2, r * 0.74, hex(0x4FC3F7), true, back);
    Face front;
    front.mouth = Face::Mouth::Grin;
    front.cheeks = true;
    front.lookX = 0.4;
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.18, cy + r * 0.12);
    cairo_rotate(cr, -0.12);
    roundedRect(cr, -r * 0.45, -r * 0.45, r * 0.9, r * 0.9, r * 0.19);
    setColor(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    drawMascot(cr, 0, 0, r * 0.86, hex(0xFF8A3D), false, front);
    cairo_restore(cr);
}

void drawPlayButton(cairo_t* cr, double w, double h) {
    double fcy = 0;
    pillChip(cr, 0, 0, w, h, chipGold(), &fcy);
    const double s = h * 0.62;
    embossed(
        cr, [&](const Rgba& c) { glyphPlay(cr, w / 2, fcy, s, c); }, chipGold().ink, h * 0.025, 0.28);
    sparkle(cr, w * 0.17, h * 0.24, h * 0.07, {1, 1, 1, 0.9});
    sparkle(cr, w * 0.84, h * 0.62, h * 0.05, {1, 1, 1, 0.7});
}

// The ghost of the best run: a round-topped sheet with a wavy hem and two eyes cut out.
void glyphGhost(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    const double r = s * 0.34, top = cy - s * 0.08, hem = cy + s * 0.38;
    const double left = cx - r, right = cx + r;
    cairo_new_path(cr);
    cairo_arc(cr, cx, top, r, 3.14159265, 0);
    cairo_line_to(cr, right, hem);
    const int waves = 3;
    const double step = (right - left) / waves;
    for (int i = 0; i < waves; ++i) {
        const double x0 = right - step * i;
        cairo_curve_to(cr, x0 - step * 0.25, hem - s * 0.12, x0 - step * 0.75, hem - s * 0.12, x0 - step,
                       hem);
    }
    cairo_close_path(cr);
    for (double ex : {cx - r * 0.4, cx + r * 0.4}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, ex, top, r * 0.2, 0, 2 * 3.14159265);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// A switch: on is the white chip with the plain icon, off the grey chip with a red slash.
void switchPair(ArtContext& ctx, const std::string& on, const std::string& off, const GlyphFn& onGlyph,
                const GlyphFn& offGlyph) {
    const double side = 110;
    roundIconButton(ctx, kDir + "settings/" + on, side, chipWhite(), onGlyph);
    ctx.image(kDir + "settings/" + off, side, side, [=](cairo_t* cr, double, double) {
        const ChipStyle& st = chipOff();
        roundIcon(cr, side, st, offGlyph);
        const double cx = side / 2, cy = side * 0.47, s = side * 0.82 * 0.62;
        glyphSlash(cr, cx, cy, s, offRed(), mix(st.top, st.bottom, 0.5));
    });
}

} // namespace

void drawWorldButtons(ArtContext& ctx) {
    roundIconButton(ctx, kDir + "btn_Settings.png", 96, chipWhite(), glyphGear, 0.62);
    roundIconButton(ctx, kDir + "arrow_left.png", 84, chipWhite(),
                    [](cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
                        glyphChevron(cr, cx - s * 0.04, cy, s, c, false);
                    });
    roundIconButton(ctx, kDir + "arrow_right.png", 84, chipWhite(),
                    [](cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
                        glyphChevron(cr, cx + s * 0.04, cy, s, c, true);
                    });
    // Skins stands on the bottom edge (anchor (0.5, 0)), so its chip sits a little high.
    ctx.image(kDir + "btn_Skins.png", 150, 150, drawSkinsButton);
    ctx.image(kDir + "btn_Play.png", kPlayW, kPlayH, drawPlayButton);

    auto speakerOn = [](cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
        glyphSpeaker(cr, cx, cy, s, c, true);
    };
    auto speakerOff = [](cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
        glyphSpeaker(cr, cx, cy, s, c, false);
    };
    switchPair(ctx, "btn_sound.png", "btn_sound_off.png", speakerOn, speakerOff);
    switchPair(ctx, "btn_music_on.png", "btn_music_off.png", glyphNote, glyphNote);
    switchPair(ctx, "btn_ghost.png", "btn_ghost_off.png", glyphGhost, glyphGhost);
    roundIconButton(ctx, kDir + "settings/btn_share.png", 110, chipWhite(), glyphShare);
    roundIconButton(ctx, kDir + "settings/btn_achivments.png", 110, chipWhite(), glyphTrophy);
    roundIconButton(ctx, kDir + "settings/btn_rating.png", 110, chipWhite(), glyphPodium);
    roundIconButton(ctx, kDir + "settings/btn_more_games.png", 110, chipWhite(), glyphGamepad, 0.62);
    // The same chip with nothing on it, for the buttons that write their state in text.
    roundIconButton(ctx, kDir + "settings/btn_blank.png", 110, chipWhite(),
                    [](cairo_t*, double, double, double, const Rgba&) {});
}

} // namespace assetgen::art::menu
