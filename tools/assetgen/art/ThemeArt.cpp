// The pictures of each world's theme folder newThemes/gamma_0N/: the play scene's sky and
// pattern, the floor, walls, blocks and spikes, the element pieces tinted for the world, and
// the menu backgrounds, world icon and lock veil of the carousel.
#include "ArtKit.h"
#include "ThemeMotifs.h"

#include <cmath>
#include <string>

namespace assetgen::art {

namespace {

// Draws each world's theme pictures from its WorldPalette and hands them to the context under that
// world's folder. The drawing functions share one signature (context, width, height, world), so
// generateThemeArt can pass them to a small helper as plain function pointers; drawSky takes an
// extra flag and is wrapped separately. Within a picture, later shapes cover earlier ones, so the
// order of calls is the layering. Many shapes are laid twice, once to fill and once to outline.
// Sizes are fixed in generateThemeArt, and several functions use absolute units that suit just
// those sizes.
constexpr double kPi = 3.14159265358979323846;

// World 0 gives newThemes/gamma_00/. The zero is a literal, so the two-digit form holds for worlds
// 0 to 9.
std::string folder(int world) {
    return "newThemes/gamma_0" + std::to_string(world) + "/";
}

// ---------------------------------------------------------------------------------------
// Play scene: sky, pattern, floor, walls
// ---------------------------------------------------------------------------------------

void drawSky(cairo_t* cr, double w, double h, int world, bool menu) {
    const WorldPalette& p = palette(world);
    cairo_rectangle(cr, 0, 0, w, h);
    // Only the top stop takes the menu tint; the stop at 0.62 mixes from the plain skyTop, so the
    // two versions agree from there down.
    Rgba top = menu ? mix(p.skyTop, p.key, 0.18) : p.skyTop;
    fillLinear(cr, 0, 0, 0, h, {{0, top}, {0.62, mix(p.skyTop, p.skyBottom, 0.7)}, {1, p.skyBottom}});
    // The centre lies just below the picture (326 for a height of 320), so only the upper part of
    // the glow shows, like light from behind the ground.
    glowEllipse(cr, w * 0.5, h * 1.02, w * 0.75, h * 0.55, alpha(p.skyGlow, 0.75));
    // Drawn last, over gradient and glow. The flag is true for the play scene and false for the
    // menu.
    drawSkyFeature(cr, w, h, world, !menu);
}

void drawGroundline(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    // Body of the ground: the floor colour deepening downwards, fading out at the very bottom.
    cairo_rectangle(cr, 0, 6, w, h - 6);
    // The stops run from y = 6 to the bottom. At a height of 110 the fade to clear starts at about
    // y = 89 (6 + 0.8 x 104).
    fillLinear(cr, 0, 6, 0, h,
               {{0, p.floor},
                {0.35, darken(p.floor, 0.25)},
                {0.8, alpha(darken(p.floor, 0.45), 0.9)},
                {1, alpha(darken(p.floor, 0.5), 0)}});
    // Comes after the body, so the edge lies on top of it. The body leaves the first 6 units free.
    drawGroundEdge(cr, w, h, world);
}

void drawWall(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    // x = 0 faces the level (the left wall is mirrored), x = w is the outer side.
    cairo_rectangle(cr, 0, 0, w, h);
    // This and all the shapes below vary only across the width, so wall pieces can be stacked
    // without a seam. Anything that changes with y would show at each joint.
    fillLinear(cr, 0, 0, w, 0,
               {{0, lighten(p.wallLight, 0.1)},
                {0.18, p.wallLight},
                {0.55, mix(p.wallLight, p.wallDark, 0.6)},
                {1, p.wallDark}});
    // Each groove is a dark line of 1.2 with a light one of 0.8 right beside it. At a width of 40
    // they start at 16.8 and 28.
    for (double x : {w * 0.42, w * 0.7}) {
        cairo_rectangle(cr, x, 0, 1.2, h);
        setColor(cr, alpha(darken(p.wallDark, 0.25), 0.45));
        cairo_fill(cr);
        cairo_rectangle(cr, x + 1.2, 0, 0.8, h);
        setColor(cr, alpha(lighten(p.wallLight, 0.3), 0.25));
        cairo_fill(cr);
    }
    // A bright 3-unit rim on the side facing the level, painted last so that it covers the wall
    // gradient.
    cairo_rectangle(cr, 0, 0, 3, h);
    fillLinear(cr, 0, 0, 3, 0, {{0, alpha(lighten(p.glow, 0.4), 0.95)}, {1, alpha(p.glow, 0)}});
}

void drawBlockOut(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    cairo_rectangle(cr, 0, 0, w, h);
    // Lighter at the top and darker at the bottom, in line with the light from above in the
    // block's fill.
    fillVertical(cr, 0, h, lighten(p.blockFrame, 0.12), darken(p.blockFrame, 0.18));
}

void drawBlockIn(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    cairo_rectangle(cr, 0, 0, w, h);
    // The stop at 0.12 squeezes the highlight into the top 4.8 units of a 40-unit block; the rest
    // darkens slowly.
    fillLinear(
        cr, 0, 0, 0, h,
        {{0, lighten(p.blockFill, 0.22)}, {0.12, lighten(p.blockFill, 0.06)}, {1, darken(p.blockFill, 0.1)}});
}

// Nine-slice face: every detail stays inside the 20-unit corner cells or runs straight along
// an edge, so stretching the middle row and column changes nothing.
void drawCube(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    roundedRect(cr, 1, 1, w - 2, h - 2, 7);
    setColor(cr, {1, 1, 1, 0.1});
    // Keeps the path so that the outline can follow the same rectangle. It is cleared afterwards,
    // or the inner rectangle would be added to it.
    cairo_fill_preserve(cr);
    outline(cr, lighten(p.cube, 0.15), 3.2);
    cairo_new_path(cr);
    roundedRect(cr, 4.5, 4.5, w - 9, h - 9, 4);
    outline(cr, alpha(lighten(p.cube, 0.55), 0.55), 1.0);
    cairo_new_path(cr);
    // Four studs, 8 units in from the corners. With a radius of 1.6 they end at 9.6, well inside
    // the 20-unit cells.
    for (auto [x, y] :
         std::initializer_list<std::pair<double, double>>{{8, 8}, {w - 8, 8}, {8, h - 8}, {w - 8, h - 8}}) {
        circlePath(cr, x, y, 1.6);
        setColor(cr, alpha(lighten(p.cube, 0.6), 0.8));
        cairo_fill(cr);
    }
}

void drawThornBacking(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    glowEllipse(cr, w / 2, h * 0.8, w * 0.55, h * 0.45, alpha(p.thornBack, 0.55));
    // A dark plate across the bottom 4 units, over the lower part of the glow.
    roundedRect(cr, 1.5, h - 4, w - 3, 4, 1.5);
    setColor(cr, darken(p.thorn, 0.35));
    cairo_fill(cr);
}

void drawThorn(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    double apexX = w / 2, apexY = 1.5, baseY = h - 2.5;
    // The whole thorn is filled dark first; the lit facet then covers the left side, and what
    // stays visible on the right is the shadow.
    polygon(cr, {{apexX, apexY}, {w - 2.5, baseY}, {2.5, baseY}});
    setColor(cr, darken(p.thorn, 0.28));
    cairo_fill(cr);
    // lit left facet
    polygon(cr, {{apexX, apexY}, {apexX + 1.2, baseY}, {2.5, baseY}});
    fillVertical(cr, apexY, baseY, lighten(p.thorn, 0.35), p.thorn);
    // The highlight runs slightly inside the left edge, so the 0.9-wide stroke does not spill past
    // the silhouette.
    cairo_move_to(cr, apexX - 0.4, apexY + 1.2);
    cairo_line_to(cr, 3.6, baseY - 0.6);
    setColor(cr, alpha(lighten(p.thorn, 0.7), 0.8));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------------------------------
// Element pieces tinted per world
// ---------------------------------------------------------------------------------------

void drawArrowGlow(cairo_t* cr, double w, double h, int world) {
    // Tinted with the world's glow colour and centred a little right of the middle, towards the
    // shaft of the left-pointing arrow.
    glowEllipse(cr, w * 0.55, h * 0.5, w * 0.5, h * 0.5, alpha(palette(world).glow, 0.85));
}

// Only lays the path; the caller fills or strokes it. The arrow points left: at 44 by 36 the tip
// is at (3, 18), the head ends at x = 22 and the shaft runs from y = 10.8 to 25.2 with cut corners
// at the tail.
void arrowPath(cairo_t* cr, double w, double h) {
    double m = h / 2;
    polygon(cr, {{3, m},
                 {w * 0.5, 3},
                 {w * 0.5, h * 0.3},
                 {w - 5, h * 0.3},
                 {w - 3, h * 0.36},
                 {w - 3, h * 0.64},
                 {w - 5, h * 0.7},
                 {w * 0.5, h * 0.7},
                 {w * 0.5, h - 3}});
}

void drawArrow(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    // The halo goes first, to lie under the arrow. It receives the path as a function, so it can
    // lay the outline on the context it is given.
    halo(
        cr, [&](cairo_t* c) { arrowPath(c, w, h); }, alpha(p.glow, 0.5), 3, 6);
    arrowPath(cr, w, h);
    fillVertical(cr, 3, h - 3, lighten(p.glow, 0.45), darken(p.glow, 0.12));
    arrowPath(cr, w, h);
    setColor(cr, {1, 1, 1, 0.95});
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // inner chevron echo
    cairo_move_to(cr, w * 0.42, h * 0.3);
    // The chevron repeats the direction of the arrow and stays inside the head.
    cairo_line_to(cr, w * 0.22, h / 2);
    cairo_line_to(cr, w * 0.42, h * 0.7);
    setColor(cr, alpha(darken(p.glow, 0.35), 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void drawArrowParticle(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    glow(cr, w / 2, h / 2, w / 2, alpha(lighten(p.glow, 0.3), 0.9));
    // A white core of 1.8 units at the 10-unit size keeps the particle visible against any world's
    // glow.
    circlePath(cr, w / 2, h / 2, w * 0.18);
    setColor(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
}

void drawLamp(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    double cx = w / 2;
    // mount plate (below the anchor line at 0.27 of the height from the bottom)
    roundedRect(cr, 2, h - 11, w - 4, 9, 3);
    fillVertical(cr, h - 11, h - 2, lighten(p.metal, 0.2), p.metalDark);
    roundedRect(cr, 2, h - 11, w - 4, 9, 3);
    outline(cr, darken(p.metalDark, 0.3), 0.8);
    cairo_new_path(cr);
    // neck with coil rings
    cairo_rectangle(cr, cx - 4.5, 15, 9, h - 26);
    fillLinear(cr, cx - 4.5, 0, cx + 4.5, 0, {{0, lighten(p.metal, 0.3)}, {0.5, p.metal}, {1, p.metalDark}});
    for (int i = 0; i < 3; ++i) {
        // Rings at 18, 21.4 and 24.8; the last ends at 27, above the plate at 29 when the height
        // is 40.
        double y = 18 + i * 3.4;
        roundedRect(cr, cx - 6.5, y, 13, 2.2, 1.1);
        setColor(cr, mix(p.glow, p.metal, 0.35));
        cairo_fill(cr);
    }
    // electrode cap, the glowing end the spark leaves from
    glow(cr, cx, 10, 11, alpha(p.glow, 0.7));
    // The cap reaches down to 16.5 and so covers the top of the neck at 15. It has to be drawn
    // after it.
    circlePath(cr, cx, 10, 6.5);
    // The centre of the gradient is moved up and left, which makes the cap look round.
    fillRadial(cr, cx - 1.5, 8.5, 7, {{0, {1, 1, 1, 1}}, {0.45, lighten(p.glow, 0.5)}, {1, p.glow}});
    circlePath(cr, cx, 10, 6.5);
    outline(cr, alpha(darken(p.glow, 0.3), 0.8), 0.8);
    cairo_new_path(cr);
}

void drawButtonFoundation(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    // A trapezoid, narrower at the top: 40 units there and 48 at the base when the picture is 50
    // wide.
    polygon(cr, {{5, 2}, {w - 5, 2}, {w - 1, h - 1}, {1, h - 1}});
    fillVertical(cr, 2, h, lighten(p.metal, 0.25), p.metalDark);
    polygon(cr, {{5, 2}, {w - 5, 2}, {w - 1, h - 1}, {1, h - 1}});
    outline(cr, darken(p.metalDark, 0.35), 0.9);
    cairo_new_path(cr);
    // The dark recess in the middle of the top edge, 26 units wide.
    roundedRect(cr, w / 2 - 13, 2.5, 26, 3, 1.5);
    setColor(cr, darken(p.metalDark, 0.4));
    cairo_fill(cr);
    // One small light near each end; 8.0 and w - 8.0 keep the pair symmetric at any width.
    for (double x : {8.0, w - 8.0}) {
        circlePath(cr, x, h * 0.62, 1.4);
        setColor(cr, alpha(p.glow, 0.9));
        cairo_fill(cr);
    }
}

void drawTrafficLightBg(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    roundedRect(cr, 1, 1, w - 2, h - 2, 6);
    fillVertical(cr, 1, h - 1, lighten(p.metalDark, 0.15), darken(p.metalDark, 0.25));
    roundedRect(cr, 1, 1, w - 2, h - 2, 6);
    outline(cr, p.metal, 1.4);
    cairo_new_path(cr);
    // The dark round opening, with a radius of 9.
    circlePath(cr, w / 2, h / 2, 9);
    setColor(cr, darken(p.metalDark, 0.55));
    cairo_fill(cr);
    // visor over the lamp
    cairo_new_path(cr);
    // In cairo angles grow clockwise on screen, so 1.1 pi to 1.9 pi passes over the top. With
    // radius 10.5 and line width 2.2 the inner edge is at 9.4, just clear of the opening. The path
    // is emptied first because cairo_arc would otherwise draw a line from the last point.
    cairo_arc(cr, w / 2, h / 2, 10.5, kPi * 1.1, kPi * 1.9);
    setColor(cr, p.metal);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

void drawGateTile(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    roundedRect(cr, 1, 0.5, w - 2, h - 1, 3);
    fillVertical(cr, 0, h, lighten(p.key, 0.18), darken(p.key, 0.12));
    cairo_save(cr);
    // The clip confines the stripes to the inner panel. The two outlines come after the restore,
    // so they are not cut by it.
    roundedRect(cr, 4, 4, w - 8, h - 8, 2);
    cairo_clip(cr);
    setColor(cr, alpha(darken(p.key, 0.4), 0.55));
    // Each stripe leans right by the full height, so the loop starts at -h: that stripe reaches x
    // = 0 at the top edge and fills the upper left corner. Stripes are 5 wide in steps of 10,
    // covering half the panel.
    for (double x = -h; x < w + h; x += 10) {
        polygon(cr, {{x, h}, {x + 5, h}, {x + 5 + h, 0}, {x + h, 0}});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, 2);
    outline(cr, alpha(lighten(p.key, 0.5), 0.7), 1);
    cairo_new_path(cr);
    roundedRect(cr, 1, 0.5, w - 2, h - 1, 3);
    outline(cr, darken(p.key, 0.45), 1.2);
    cairo_new_path(cr);
}

// Stretched vertically, so it only varies across.
void drawGateOutline(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    cairo_rectangle(cr, 0, 0, w, h);
    // At a width of 46 the dark core runs from about 3.7 to 42.3, and the glow rises and fades in
    // the narrow strips on both sides.
    fillLinear(cr, 0, 0, w, 0,
               {{0, alpha(p.glow, 0)},
                {0.04, alpha(p.glow, 0.55)},
                {0.08, alpha(darken(p.key, 0.5), 1)},
                {0.5, alpha(darken(p.key, 0.5), 1)},
                {0.92, alpha(darken(p.key, 0.5), 1)},
                {0.96, alpha(p.glow, 0.55)},
                {1, alpha(p.glow, 0)}});
}

void drawRocketGlow(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    glowEllipse(cr, w / 2, h * 0.72, w * 0.5, h * 0.55, alpha(p.glow, 0.8));
    // The smaller, paler ellipse sits lower and on top of the wide one, so the light looks hottest
    // near the base.
    glowEllipse(cr, w / 2, h * 0.85, w * 0.22, h * 0.3, alpha(lighten(p.glow, 0.6), 0.8));
}

void drawRocketPad(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    // base
    polygon(cr, {{4, h - 1}, {w - 4, h - 1}, {w - 9, h - 12}, {9, h - 12}});
    fillVertical(cr, h - 12, h, lighten(p.metalDark, 0.2), darken(p.metalDark, 0.2));
    // tube
    roundedRect(cr, w / 2 - 11, 4, 22, h - 14, 3);
    fillLinear(cr, w / 2 - 11, 0, w / 2 + 11, 0,
               {{0, lighten(p.metal, 0.35)}, {0.45, p.metal}, {1, darken(p.metal, 0.3)}});
    // warning band
    cairo_save(cr);
    // Clips to the tube's width, as the slanted stripes run past both sides.
    cairo_rectangle(cr, w / 2 - 11, 14, 22, 7);
    cairo_clip(cr);
    setColor(cr, p.glow);
    cairo_paint(cr);
    setColor(cr, darken(p.metalDark, 0.3));
    // Starts 5 units left of the tube because the stripes lean right by 7 over the 7-unit band;
    // the first one enters at the upper left.
    for (double x = w / 2 - 16; x < w / 2 + 12; x += 6) {
        polygon(cr, {{x, 21}, {x + 3, 21}, {x + 10, 14}, {x + 7, 14}});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // mouth rim
    roundedRect(cr, w / 2 - 14, 1, 28, 6, 2.5);
    fillVertical(cr, 1, 7, lighten(p.metal, 0.4), p.metalDark);
    roundedRect(cr, w / 2 - 9, 2.2, 18, 2.6, 1.3);
    setColor(cr, darken(p.metalDark, 0.6));
    cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------
// Menu backgrounds of the carousel and the menu screens
// ---------------------------------------------------------------------------------------

void drawMenuTop(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    cairo_rectangle(cr, 0, 0, w, h);
    // Clear from 0.45 of the height down, so only the top of the screen is tinted: the upper 144
    // units of 320.
    fillLinear(cr, 0, 0, 0, h,
               {{0, alpha(darken(p.key, 0.35), 0.6)}, {0.45, alpha(p.key, 0)}, {1, alpha(p.key, 0)}});
}

void drawMenuCarousel(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    // Centred on the bottom edge, so half of the glow shows and the horizon drawn next stands
    // against it.
    glowEllipse(cr, w / 2, h, w * 0.5, h * 0.95, alpha(lighten(p.skyGlow, 0.4), 0.85));
    drawHorizon(cr, w, h, world);
}

// Covers the world behind a lock nearly to the bottom panel, so its title and count do not
// show through under the lock or the coming-soon notice.
void drawLockBg(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    cairo_rectangle(cr, 0, 0, w, h);
    // Half clear at the top, nearly solid by 0.45 and fully solid from 0.7 down, which is y = 216
    // and 336 at the 480-unit size.
    fillLinear(cr, 0, 0, 0, h,
               {{0, alpha(darken(p.key, 0.55), 0.5)},
                {0.45, alpha(darken(p.key, 0.5), 0.96)},
                {0.7, alpha(darken(p.key, 0.55), 1)},
                {1, alpha(darken(p.key, 0.6), 1)}});
    // a faint frosted band that frames the lock
    glowEllipse(cr, w / 2, h * 0.55, w * 0.55, h * 0.3, alpha(lighten(p.key, 0.3), 0.22));
}

} // namespace

bool generateThemeArt(ArtContext& ctx) {
    for (int world = 0; world < 5; ++world) {
        const std::string dir = folder(world);
        // Adapts a four-argument drawing function to the context's callback by binding the world.
        // The inner lambda copies fn and world, so it does not refer to this helper's locals.
        auto img = [&](const std::string& name, double w, double h,
                       void (*fn)(cairo_t*, double, double, int)) {
            ctx.image(dir + name, w, h, [=](cairo_t* cr, double ww, double hh) { fn(cr, ww, hh, world); });
        };
        // Carousel and menus: every world, the coming-soon one too.
        ctx.image(dir + "menu_gradient.png", 480, 320,
                  [=](cairo_t* cr, double w, double h) { drawSky(cr, w, h, world, true); });
        img("menu_tile.png", 960, 640, drawMenuPattern);
        img("menu_gradient_top.png", 480, 320, drawMenuTop);
        img("menu_gradient_carousel.png", 960, 300, drawMenuCarousel);
        img("world_icon.png", 280, 280, drawWorldIcon);
        img("lock_bg.png", 480, 480, drawLockBg);
        // The pictures above are made for worlds 0 to 4, those below for 0 to 3. Anything the
        // menus need must stay above this line. The break ends the loop, so a world numbered after
        // 4 would get nothing at all.
        if (world == 4) break; // no level is played in the coming-soon world

        ctx.image(dir + "bg.png", 480, 320,
                  [=](cairo_t* cr, double w, double h) { drawSky(cr, w, h, world, false); });
        img("tile.png", 960, 480, drawPlayPattern);
        img("groundline.png", 800, 110, drawGroundline);
        img("block_out.png", 40, 40, drawBlockOut);
        img("block_in.png", 40, 40, drawBlockIn);
        img("cube.png", 60, 60, drawCube);
        img("wall.png", 40, 64, drawWall);
        img("thorn_backing.png", 24, 24, drawThornBacking);
        img("thorn.png", 24, 24, drawThorn);
        img("arrow_jump_bg_shining.png", 72, 60, drawArrowGlow);
        img("arrow_jump.png", 44, 36, drawArrow);
        img("arrow_jump_particle.png", 10, 10, drawArrowParticle);
        img("lightning_lamp.png", 28, 40, drawLamp);
        // The activeButton pictures go to a subfolder of the world's theme folder.
        img("activeButton/button_fundation.png", 50, 12, drawButtonFoundation);
        img("activeButton/traffic_light_bg.png", 28, 32, drawTrafficLightBg);
        img("activeButton/wall_tile.png", 40, 40, drawGateTile);
        img("activeButton/wall_tile_outline.png", 46, 16, drawGateOutline);
        img("rockets_lightning_bg.png", 40, 56, drawRocketGlow);
        img("rockets_start_place.png", 44, 40, drawRocketPad);
    }
    // Reports the state of the whole context after the loop; single pictures are not checked along
    // the way.
    return ctx.ok();
}

} // namespace assetgen::art
