// Element pictures shared by every world: jump pad, belt tiles, gum, fire platform, the button
// and its lights, water, finish, the spike blink sheet and the ice sheet.
#include "ArtKit.h"

#include <cmath>
#include <string>

namespace assetgen::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Ends in a slash because file names are appended to it directly. The jump pad, belt, gum, fire
// platform, button, water, spike and ice outputs all use it, so a change here moves them together,
// while the lightning and finish pictures name their folder themselves.
const std::string kEl = "newThemes/elements/";

// ---------------------------------------------------------------------------------------
// Jump pad
// ---------------------------------------------------------------------------------------

void drawTramplin(cairo_t* cr, double w, double h) {
    Rgba pad = hex(0xFF5A7A), padDark = hex(0xC02C52);
    // base
    roundedRect(cr, 3, h - 5, w - 6, 5, 2);
    fillVertical(cr, h - 5, h, hex(0x8A93A8), hex(0x4A5266));
    // spring
    cairo_set_line_width(cr, 1.8);
    setColor(cr, hex(0xD8DEE8));
    // The zigzag climbs from the base's upper edge to 6.5, which lies under the pad (1 to 7) drawn
    // later, so its top end stays hidden. For h = 18 the span is 13 to 6.5 and the corners fall at
    // 12.19, 10.56, 8.94 and 7.31, right side first.
    double top = 6.5, bot = h - 5;
    cairo_move_to(cr, w / 2 - 8, bot);
    for (int i = 0; i < 4; ++i) {
        double y = bot - (i + 0.5) * (bot - top) / 4;
        cairo_line_to(cr, (i % 2 == 0) ? w / 2 + 8 : w / 2 - 8, y);
    }
    cairo_line_to(cr, w / 2 - 8, top);
    cairo_stroke(cr);
    // bouncy top
    halo(
        cr, [&](cairo_t* c) { roundedRect(c, 2, 1, w - 4, 6, 3); }, alpha(pad, 0.45), 2, 4);
    // The halo got this shape through its callback; here it is laid down again as the path to
    // fill. Both sets of figures must change together, or the glow slips away from the pad.
    roundedRect(cr, 2, 1, w - 4, 6, 3);
    fillVertical(cr, 1, 7, lighten(pad, 0.35), padDark);
    gloss(cr, 4, 1.6, w - 8, 2.2, 1.1, 0.6);
}

// The glow is centred on the bottom edge, so just its upper half shows. Two arrows rise above it:
// for h = 26 their feet are at y = 20 and 12 and their tips at 15 and 7, with the upper one
// fainter (0.6 against 0.9). A third would poke out of the top.
void drawTramplinBacking(cairo_t* cr, double w, double h) {
    glowEllipse(cr, w / 2, h, w * 0.5, h * 0.9, alpha(hex(0xFFB0C4), 0.7));
    for (int i = 0; i < 2; ++i) {
        double y = h - 6 - i * 8;
        cairo_move_to(cr, w / 2 - 7, y);
        cairo_line_to(cr, w / 2, y - 5);
        cairo_line_to(cr, w / 2 + 7, y);
        setColor(cr, {1, 1, 1, 0.9 - i * 0.3});
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
}

// ---------------------------------------------------------------------------------------
// Escalator belt tiles: one chevron a tile, pointing the way the belt runs
// ---------------------------------------------------------------------------------------

void drawBelt(cairo_t* cr, double w, double h, bool right) {
    // Body and edge strips run the full width with no margin or rounded ends, so tiles laid side
    // by side form one unbroken belt.
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, hex(0x4A5266), hex(0x262B38));
    cairo_rectangle(cr, 0, 0, w, 1.5);
    setColor(cr, hex(0x9AA4BC));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 1.2, w, 1.2);
    setColor(cr, hex(0x161A24));
    cairo_fill(cr);
    // The sign s mirrors the chevron about the middle of the tile. With w = 20, running right puts
    // the open ends at x = 6.5 and the tip at 13.5; running left swaps the two.
    double cx = w / 2, s = right ? 1 : -1;
    cairo_move_to(cr, cx - s * 3.5, 3.2);
    cairo_line_to(cr, cx + s * 3.5, h / 2);
    cairo_line_to(cr, cx - s * 3.5, h - 3.2);
    setColor(cr, hex(0xFFD23C));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------------------------------
// Gum: a glossy jelly strip. Every tile meets its neighbours at the same heights, so any
// random order of middle tiles joins without a step.
// ---------------------------------------------------------------------------------------

const Rgba kJelly = hex(0xB455E0), kJellyLight = hex(0xE4A8FF), kJellyDark = hex(0x7A2CA8);

// Leaves a closed path for the caller to fill. It goes along the top, down the right side and back
// along the bottom from right to left, which is why the drips are walked in reverse: they must be
// listed by rising x. Each drip is 6 wide, so drips must not overlap and must lie inside x0 to x1,
// or the outline crosses itself.
void jellyBody(cairo_t* cr, double x0, double x1, double h,
               const std::vector<std::pair<double, double>>& drips) {
    double top = 2, bottom = h - 6;
    cairo_move_to(cr, x0, top);
    cairo_line_to(cr, x1, top);
    cairo_line_to(cr, x1, bottom);
    for (auto it = drips.rbegin(); it != drips.rend(); ++it) {
        double x = it->first, len = it->second;
        cairo_line_to(cr, x + 3, bottom);
        // Both control points sit at bottom + len, but such a curve reaches just three quarters of
        // that depth. The longest drip, len 5, hangs 3.75 below the body: 21.75 in a 24-high tile.
        cairo_curve_to(cr, x + 3, bottom + len, x - 3, bottom + len, x - 3, bottom);
    }
    cairo_line_to(cr, x0, bottom);
    cairo_close_path(cr);
}

// The variant picks the drips by index without a check, so it must be 0, 1 or 2. The body runs
// from 0 to w, leaving flat side edges for the neighbouring tile to meet.
void drawJellyMiddle(cairo_t* cr, double w, double h, int variant) {
    std::vector<std::vector<std::pair<double, double>>> drips = {{{12, 4}}, {{8, 3}, {28, 5}}, {{22, 4.5}}};
    jellyBody(cr, 0, w, h, drips[size_t(variant)]);
    fillVertical(cr, 2, h, kJellyLight, kJellyDark);
    cairo_rectangle(cr, 0, 3, w, 3);
    setColor(cr, {1, 1, 1, 0.4});
    cairo_fill(cr);
    Rng rng(500 + uint64_t(variant));
    for (int i = 0; i < 3; ++i) {
        // The ranges keep each bubble whole inside the jelly. At w = 40 centres stay within 4 to
        // 36 with a radius of at most 2.2, so none is cut at a seam; at h = 24 the lowest reaches
        // 17.2, above the body's bottom at 18.
        circlePath(cr, rng.range(4, w - 4), rng.range(8, h - 9), rng.range(1, 2.2));
        setColor(cr, {1, 1, 1, 0.45});
        cairo_fill(cr);
    }
}

void drawJellyCap(cairo_t* cr, double w, double h, bool left) {
    // These top and bottom heights repeat those in jellyBody. If one pair changes and the other
    // doesn't, a step appears where the cap meets a middle tile.
    double top = 2, bottom = h - 6, r = 5;
    cairo_save(cr);
    if (!left) {
        // Just the left cap is described below, with its open side at x = w. For the right cap
        // this maps x to w - x, so the open side lands on 0 and the rounded side on the right.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_move_to(cr, w, top);
    cairo_line_to(cr, r + 1, top);
    // With arc_negative the angle falls, so from -90 degrees it runs to 180 taken as -180: a
    // quarter turn from the top to the left side at x = 1. The plain cairo_arc would go the long
    // way round, three quarters of a circle.
    cairo_arc_negative(cr, r + 1, top + r, r, -kPi / 2, kPi);
    cairo_line_to(cr, 1, bottom - r);
    cairo_arc_negative(cr, r + 1, bottom - r, r, kPi, kPi / 2);
    cairo_line_to(cr, w, bottom);
    cairo_close_path(cr);
    fillVertical(cr, 2, h, kJellyLight, kJellyDark);
    cairo_move_to(cr, w, 3);
    cairo_line_to(cr, r + 1, 3);
    cairo_arc_negative(cr, r + 1, 3 + r, r - 1, -kPi / 2, kPi * 0.95);
    setColor(cr, {1, 1, 1, 0.4});
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------
// Fire platform: back glow (stretched) and two nine-slice faces with 10-unit corners
// ---------------------------------------------------------------------------------------

void drawFireBg(cairo_t* cr, double w, double h) {
    glowEllipse(cr, w / 2, h / 2, w * 0.5, h * 0.5, alpha(hex(0xFF7A2E), 0.55));
}

// Both faces share one geometry and differ in colour alone, so replacing one with the other shifts
// nothing. Rivets must stay inside the 10-unit corners, or the nine-slice stretches them: the
// upper left one reaches x = 5.8 and y = 8.3.
void drawFireFace(cairo_t* cr, double w, double h, bool hot) {
    Rgba top = hot ? hex(0xFFE28A) : hex(0x6A7080), bottom = hot ? hex(0xFF4A1E) : hex(0x343844);
    Rgba rim = hot ? hex(0xFFF4C8) : hex(0x9AA2B4), edge = hot ? hex(0xB0200C) : hex(0x1E2028);
    // The inset is half the 1.5 outline width, so the stroke's outer side falls exactly on the
    // picture's edge and isn't cut off.
    roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 4.5);
    fillVertical(cr, 0, h, top, bottom);
    roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, 4.5);
    outline(cr, edge, 1.5);
    // Drops any path still current after the outline, which would otherwise be filled together
    // with the highlight bar.
    cairo_new_path(cr);
    roundedRect(cr, 3, 2.6, w - 6, 2, 1);
    setColor(cr, alpha(rim, 0.8));
    cairo_fill(cr);
    for (auto [x, y] : std::initializer_list<std::pair<double, double>>{
             {4.5, 7}, {w - 4.5, 7}, {4.5, h - 4.5}, {w - 4.5, h - 4.5}}) {
        circlePath(cr, x, y, 1.3);
        setColor(cr, alpha(rim, 0.9));
        cairo_fill(cr);
    }
}

// ---------------------------------------------------------------------------------------
// Lightning sparkle, button, lights
// ---------------------------------------------------------------------------------------

void boltPath(cairo_t* cr, double w, double h) {
    // The corners are fractions of the box, so the bolt scales with it, while the two tips keep 1
    // unit from the top and bottom. In a 14 x 16 box the tips are near (8.7, 1) and (4.8, 15).
    polygon(cr, {{w * 0.62, 1},
                 {w * 0.2, h * 0.56},
                 {w * 0.48, h * 0.56},
                 {w * 0.34, h - 1},
                 {w * 0.82, h * 0.4},
                 {w * 0.54, h * 0.4}});
}

void drawSparkBolt(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, w / 2, alpha(hex(0x9FF0FF), 0.7));
    boltPath(cr, w, h);
    setColor(cr, hex(0xFFFFFF));
    // A plain fill would clear the path, and the outline that follows needs it.
    cairo_fill_preserve(cr);
    outline(cr, alpha(hex(0x7FE9FF), 0.9), 0.8);
    cairo_new_path(cr);
}

void drawButtonLight(cairo_t* cr, double w, double h) {
    // Centred on the bottom edge, so the light rises from below like a half dome. At h = 36 the
    // vertical radius is 32.4, which stops 3.6 short of the top.
    glowEllipse(cr, w / 2, h, w * 0.5, h * 0.9, alpha(hex(0xFFE0A0), 0.85));
}

void drawButtonCap(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 2, h);
    // The control points at y = 1 pull the dome up but it doesn't touch them: for h = 10 its crown
    // is at 0.25 * 10 + 0.75 * 1 = 3.25.
    cairo_curve_to(cr, 2, 1, w - 2, 1, w - 2, h);
    cairo_close_path(cr);
    fillVertical(cr, 1, h, hex(0xFF7A6A), hex(0xC8202A));
    // The dome is traced a second time without closing it, so the dark line follows the curve and
    // leaves the flat base unlined.
    cairo_move_to(cr, 2, h);
    cairo_curve_to(cr, 2, 1, w - 2, 1, w - 2, h);
    setColor(cr, hex(0x8A1020));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.38, h * 0.4);
    cairo_scale(cr, 5, 2);
    circlePath(cr, 0, 0, 1);
    // Cairo keeps the path across a restore, so the circle squashed to 10 x 4 is still there to
    // fill, while the scaling is gone for later drawing.
    cairo_restore(cr);
    setColor(cr, {1, 1, 1, 0.55});
    cairo_fill(cr);
}

void drawLight(cairo_t* cr, double w, double h, const Rgba& c) {
    glow(cr, w / 2, h / 2, w / 2, alpha(c, 0.55));
    circlePath(cr, w / 2, h / 2, w * 0.3);
    // The bright centre is set up and to the left of the lamp's own centre, which makes it look
    // round. For w = 16 the gradient ends 5.6 from (6.7, 6.4), and beyond that the lower right rim
    // keeps the plain colour.
    fillRadial(cr, w * 0.42, h * 0.4, w * 0.35, {{0, lighten(c, 0.75)}, {0.5, lighten(c, 0.2)}, {1, c}});
}

// The green reflex spins when the gate opens, so it is deliberately not round-symmetric.
void drawReflex(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = w * 0.36;
    // An arc is joined by a straight line to any current point, so the path is emptied before each
    // arc. With y down, the first arc lies at the upper left and the second, shorter one at the
    // lower right.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, kPi * 1.05, kPi * 1.45);
    setColor(cr, {1, 1, 1, 0.85});
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, kPi * 0.1, kPi * 0.25);
    setColor(cr, {1, 1, 1, 0.5});
    cairo_stroke(cr);
    circlePath(cr, cx - r * 0.45, cy - r * 0.5, w * 0.07);
    setColor(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
}

void drawFlash(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, w / 2, {1, 1, 0.9, 0.8});
    starPath(cr, w / 2, h / 2, w * 0.48, w * 0.1, 8);
    setColor(cr, {1, 1, 1, 0.9});
    cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------
// Water: white so that the element's colours tint it. Both tiles share one wave curve whose
// period is the tile width, so neighbouring tiles join.
// ---------------------------------------------------------------------------------------

double waveY(double x, double w) {
    // Each sine makes a whole number of turns over w, one and two, so height and slope agree at
    // both ends: about 9.01 at x = 0 and at x = w. An added term must do the same or the tiles
    // show a step. Heights stay between 3.6 and 12.4.
    return 8 + 3.2 * std::sin(x / w * 2 * kPi) + 1.2 * std::sin(x / w * 4 * kPi + 1);
}

void drawWaveBody(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 0, h);
    // The small margin makes sure that the sample at x = w is taken even if w carries a rounding
    // error; at w = 80 this gives 81 points. Without the last one the surface would end in a
    // slanted cut.
    for (double x = 0; x <= w + 0.01; x += 1)
        cairo_line_to(cr, x, waveY(x, w));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}

// Uses the same curve as drawWaveBody, so with both tiles at one origin the bright line straddles
// the body's edge. The faint second line follows 3.5 lower.
void drawWaveCrest(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 0, waveY(0, w));
    for (double x = 0; x <= w + 0.01; x += 1)
        cairo_line_to(cr, x, waveY(x, w));
    setColor(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, waveY(0, w) + 3.5);
    for (double x = 0; x <= w + 0.01; x += 1)
        cairo_line_to(cr, x, waveY(x, w) + 3.5);
    setColor(cr, {1, 1, 1, 0.35});
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    Rng rng(77);
    for (int i = 0; i < 7; ++i) {
        double x = rng.range(2, w - 2);
        // Bubble centres sit 5 to 12 below the local surface. The side margin of 2 exceeds the
        // largest radius of 1.5, so no bubble is cut at a tile border.
        circlePath(cr, x, waveY(x, w) + rng.range(5, 12), rng.range(0.7, 1.5));
        setColor(cr, {1, 1, 1, 0.55});
        cairo_fill(cr);
    }
}

// ---------------------------------------------------------------------------------------
// Finish: a chequered badge (it spins, so it reads the same upside down), a glowing pad and
// a beam of light that pulses over it
// ---------------------------------------------------------------------------------------

void drawFinishBadge(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = w / 2 - 3;
    glow(cr, cx, cy, w / 2, alpha(hex(0xFFE070), 0.6));
    cairo_save(cr);
    circlePath(cr, cx, cy, r);
    // The squares cover the whole bounding square of the disc, so the clip is what gives the board
    // its round edge.
    cairo_clip(cr);
    setColor(cr, hex(0xFFFFFF));
    cairo_paint(cr);
    // Five squares across the diameter: at w = 32, r is 13 and s is 5.2. The count must be odd,
    // since a half turn sends (i, j) to (4 - i, 4 - j), whose sum has the same parity, and so dark
    // falls on dark.
    double s = r * 2 / 5;
    setColor(cr, hex(0x23262E));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            if ((i + j) % 2 == 0) {
                cairo_rectangle(cr, cx - r + i * s, cy - r + j * s, s, s);
                cairo_fill(cr);
            }
    // Lifts the clip before the rims are drawn. They straddle or lie outside the circle, and the
    // clip would cut away their outer part.
    cairo_restore(cr);
    circlePath(cr, cx, cy, r);
    outline(cr, hex(0xFFC83C), 2.6);
    cairo_new_path(cr);
    circlePath(cr, cx, cy, r + 1.3);
    outline(cr, hex(0xB07A10), 0.8);
    cairo_new_path(cr);
}

void drawFinishDown(cairo_t* cr, double w, double h) {
    glowEllipse(cr, w / 2, h * 0.5, w * 0.5, h * 0.6, alpha(hex(0xFFE070), 0.45));
    // The pad spans 0.35 h to 0.95 h, 5.6 to 15.2 at h = 16, and the gradient uses the same
    // limits. Change them together, along with the repeated rectangle for the outline.
    roundedRect(cr, 3, h * 0.35, w - 6, h * 0.6, 4);
    fillVertical(cr, h * 0.35, h * 0.95, hex(0xFFF0A8), hex(0xE0A020));
    roundedRect(cr, 3, h * 0.35, w - 6, h * 0.6, 4);
    outline(cr, hex(0x9A6A08), 1);
    cairo_new_path(cr);
    roundedRect(cr, 7, h * 0.42, w - 14, 2, 1);
    setColor(cr, {1, 1, 1, 0.7});
    cairo_fill(cr);
}

void drawFinishBeam(cairo_t* cr, double w, double h) {
    polygon(cr, {{w * 0.12, h}, {w * 0.88, h}, {w, 0}, {0, 0}});
    // The gradient runs upwards from y = h, so offset 0 is the bright foot and offset 1 the top.
    // At h = 60 the 0.6 stop is at y = 24. Full transparency at the top hides the picture's
    // straight edge.
    fillLinear(cr, 0, h, 0, 0, {{0, {1, 0.95, 0.6, 0.9}}, {0.6, {1, 0.95, 0.7, 0.35}}, {1, {1, 1, 1, 0}}});
}

// ---------------------------------------------------------------------------------------
// Spike blink: a white gleam sweeping up the spike, frame k of 11. The frame hangs with its
// bottom centre at (1, -2) from the spike's base point, so the spike's outline sits here.
// ---------------------------------------------------------------------------------------

void spikeOutline(cairo_t* cr, double w, double h) {
    // spike apex (0, 22.5) and base (+-9.5, 2.5) in spike units (as thorn.png draws it),
    // moved into the frame
    double fx = w / 2 - 1, fy = h - 2;
    // Subtracting turns the spike's upward units into y down. In the 26 x 28 frame the base point
    // is (12, 26), which puts the apex at (12, 3.5) and the lower corners at (2.5, 23.5) and
    // (21.5, 23.5).
    polygon(cr, {{fx, fy - 22.5}, {fx + 9.5, fy - 2.5}, {fx - 9.5, fy - 2.5}});
}

void drawSpikeBlink(cairo_t* cr, double w, double h, int frame) {
    // Frames count from 1, so 1 to 11 become 0 to 1. The strength below is a half sine:
    // practically nothing at both ends and full at frame 6, so the gleam fades in and out.
    double t = (frame - 1) / 10.0; // 0 .. 1
    cairo_save(cr);
    spikeOutline(cr, w, h);
    cairo_clip(cr);
    // The extra 12 at each end starts and finishes the band outside the frame. At h = 28 its
    // centre goes from y = 40 through 14 in frame 6 to -12.
    double pos = -12 + t * (h + 24); // band centre, bottom to top along the diagonal
    double strength = std::sin(t * kPi);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h - pos);
    cairo_rotate(cr, -0.5);
    cairo_rectangle(cr, -w, -4, 2 * w, 8);
    // The gradient is set while the frame is still rotated, so it fades across the slanted band
    // and not straight down the picture.
    fillLinear(cr, 0, -4, 0, 4, {{0, {1, 1, 1, 0}}, {0.5, {1, 1, 1, 0.85 * strength}}, {1, {1, 1, 1, 0}}});
    cairo_restore(cr);
    // Ends the clip to the spike, so that the star at the tip can spread beyond the outline.
    cairo_restore(cr);
    // The glint is timed to the band, whose centre is at y = 3.6 in frame 8, level with the apex
    // at 3.5. It peaks in frame 9 with an outer radius of 4.8, against about 3.1 in frames 8 and
    // 10. Its position repeats the apex from spikeOutline and must follow it.
    if (frame >= 8 && frame <= 10) {
        double a = frame == 9 ? 1.0 : 0.55;
        double fx = w / 2 - 1, fy = h - 2 - 22.5;
        glow(cr, fx, fy, 5, {1, 1, 1, 0.6 * a});
        starPath(cr, fx, fy, 3.8 * a + 1, 0.8, 4);
        setColor(cr, {1, 1, 1, a});
        cairo_fill(cr);
    }
}

// ---------------------------------------------------------------------------------------
// Ice: three looks of a 40 x 40 tile; each fragment is the same drawing cut to its rectangle,
// so the pieces rebuild the tile exactly before they fall.
// ---------------------------------------------------------------------------------------

struct IceCut {
    double x, y, w, h; // y down, in the tile
};

// The look does nothing but seed the facets, and cuts adds nothing but the crack lines. With an
// empty list the ice beneath is the same, which is how writeIceSheet gets fragments without
// cracks. Keep random draws independent of cuts, or fragments stop matching their tile.
void drawIceTile(cairo_t* cr, int look, const std::vector<IceCut>& cuts) {
    const double s = 40;
    roundedRect(cr, 0.5, 0.5, s - 1, s - 1, 3);
    fillLinear(cr, 0, 0, s, s, {{0, hex(0xE6FAFF)}, {0.45, hex(0xA8E4FA)}, {1, hex(0x62B8E8)}});
    // frosty facets
    Rng rng(900 + uint64_t(look));
    for (int i = 0; i < 4; ++i) {
        double x = rng.range(3, 30), y = rng.range(3, 30);
        polygon(cr, {{x, y},
                     {x + rng.range(6, 10), y + rng.range(1, 4)},
                     {x + rng.range(2, 6), y + rng.range(6, 10)}});
        setColor(cr, {1, 1, 1, rng.range(0.18, 0.35)});
        cairo_fill(cr);
    }
    cairo_move_to(cr, 5, 9);
    cairo_line_to(cr, 11, 4);
    cairo_move_to(cr, 5, 14);
    cairo_line_to(cr, 15, 5);
    setColor(cr, {1, 1, 1, 0.75});
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // crack lines along the fragment borders, so the break is foreshadowed
    setColor(cr, alpha(hex(0x3A8CC8), 0.55));
    cairo_set_line_width(cr, 0.8);
    // Each rectangle is stroked on its own, so a border shared by two fragments gets two
    // half-transparent coats and looks darker. The tile's outline comes afterwards, over the outer
    // sides.
    for (const IceCut& c : cuts) {
        cairo_rectangle(cr, c.x, c.y, c.w, c.h);
        cairo_stroke(cr);
    }
    roundedRect(cr, 0.5, 0.5, s - 1, s - 1, 3);
    outline(cr, hex(0x3E92CC), 1);
    cairo_new_path(cr);
    cairo_rectangle(cr, 2, 1.2, s - 4, 1.4);
    setColor(cr, {1, 1, 1, 0.85});
    cairo_fill(cr);
}

// Names are stored without ".png", which writeIceSheet appends. The pieces of one look must cover
// the 40 x 40 tile without gaps or overlaps.
struct IceLook {
    std::string main;
    std::vector<std::pair<std::string, IceCut>> pieces;
};

std::vector<IceLook> iceLooks() {
    // Rectangles from the centres in res/plists/ice.plist (y up) and the frame sizes.
    auto cut = [](double cx, double cyUp, double w, double h) {
        // Turns a centre with y up into a top left corner with y down. For ice_c_4, centre (20,
        // 11) and size 16 x 22 give x = 12 and y = 40 - 11 - 11 = 18, right under the upper row,
        // which is 18 high.
        return IceCut{cx - w / 2, 40 - cyUp - h / 2, w, h};
    };
    return {
        {"ice_a",
         {{"ice_a_1", cut(10, 30, 20, 20)},
          {"ice_a_2", cut(30, 30, 20, 20)},
          {"ice_a_3", cut(10, 10, 20, 20)},
          {"ice_a_4", cut(30, 10, 20, 20)}}},
        {"ice_b",
         {{"ice_b_1", cut(7, 20, 14, 40)},
          {"ice_b_2", cut(20, 20, 12, 40)},
          {"ice_b_3", cut(33, 20, 14, 40)}}},
        {"ice_c",
         {{"ice_c_1", cut(8, 31, 16, 18)},
          {"ice_c_2", cut(28, 31, 24, 18)},
          {"ice_c_3", cut(6, 11, 12, 22)},
          {"ice_c_4", cut(20, 11, 16, 22)},
          {"ice_c_5", cut(34, 11, 12, 22)}}},
    };
}

void writeIceSheet(ArtContext& ctx) {
    SpriteSheet sheet(kEl + "ice/icePlatform.plist");
    // The position in the list seeds the facets, so reordering the looks changes their pictures.
    // The drawing callbacks capture by value because this counter moves on and the cuts live for
    // just one pass.
    int look = 0;
    for (const IceLook& l : iceLooks()) {
        std::vector<IceCut> cuts;
        for (const auto& pc : l.pieces)
            cuts.push_back(pc.second);
        sheet.add(l.main + ".png", 40, 40, [=](cairo_t* cr, double, double) { drawIceTile(cr, look, cuts); });
        for (const auto& [name, c] : l.pieces) {
            // Sizes are cut to whole numbers here, so the rectangles in iceLooks should have whole
            // widths and heights.
            sheet.add(name + ".png", int(c.w), int(c.h), [=](cairo_t* cr, double w, double h) {
                cairo_save(cr);
                // Shifts the full tile so that the fragment's corner lands on the frame's origin;
                // for ice_c_4 that is the tile's point (12, 18). The restore after it puts the
                // bright edge back in the frame's own coordinates.
                cairo_translate(cr, -c.x, -c.y);
                drawIceTile(cr, look, {});
                cairo_restore(cr);
                // a bright broken edge all round the fragment
                cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
                outline(cr, alpha(hex(0xFFFFFF), 0.7), 1);
                cairo_new_path(cr);
            });
        }
        ++look;
    }
    sheet.write(ctx);
}

// The number k is both the frame's name suffix and the 1-based step that drawSpikeBlink expects.
// Its sweep is spread over exactly 11 frames, so another count needs the divisor there changed
// too.
void writeSpikeSheet(ArtContext& ctx) {
    SpriteSheet sheet(kEl + "spike/spikeAnim.plist");
    for (int k = 1; k <= 11; ++k)
        sheet.add("spikeAnim" + std::to_string(k) + ".png", 26, 28,
                  [=](cairo_t* cr, double w, double h) { drawSpikeBlink(cr, w, h, k); });
    sheet.write(ctx);
}

} // namespace

// Hands each picture's name, size and drawing function to the context, then writes the two sheets.
// Lambdas fill in the extra arguments of shared drawing functions. Single results aren't looked
// at; the context's state at the end is the answer, and generateArt goes on to the other groups
// even if it is false.
bool generateElementArt(ArtContext& ctx) {
    ctx.image(kEl + "jump/skin1_tramplin.png", 40, 18, drawTramplin);
    ctx.image(kEl + "jump/skin1_tramplinBacking.png", 40, 26, drawTramplinBacking);
    ctx.image(kEl + "escalator/escalate1.png", 20, 12,
              [](cairo_t* cr, double w, double h) { drawBelt(cr, w, h, false); });
    ctx.image(kEl + "escalator/escalate2.png", 20, 12,
              [](cairo_t* cr, double w, double h) { drawBelt(cr, w, h, true); });
    ctx.image(kEl + "gum/jelly01.png", 14, 24,
              [](cairo_t* cr, double w, double h) { drawJellyCap(cr, w, h, true); });
    // Files 2 to 4 take variants 0 to 2. All five gum pictures need the same height of 24, since
    // the jelly's lower edge is measured from h.
    for (int k = 2; k <= 4; ++k)
        ctx.image(kEl + "gum/jelly0" + std::to_string(k) + ".png", 40, 24,
                  [=](cairo_t* cr, double w, double h) { drawJellyMiddle(cr, w, h, k - 2); });
    ctx.image(kEl + "gum/jelly05.png", 14, 24,
              [](cairo_t* cr, double w, double h) { drawJellyCap(cr, w, h, false); });
    ctx.image(kEl + "firePlatform/fire_platform_bg.png", 40, 40, drawFireBg);
    ctx.image(kEl + "firePlatform/fire_platform.png", 30, 30,
              [](cairo_t* cr, double w, double h) { drawFireFace(cr, w, h, false); });
    ctx.image(kEl + "firePlatform/fire_platform2.png", 30, 30,
              [](cairo_t* cr, double w, double h) { drawFireFace(cr, w, h, true); });
    ctx.image("newThemes/lightning.png", 14, 16, drawSparkBolt);
    ctx.image(kEl + "activeButton/button_bg_light.png", 60, 36, drawButtonLight);
    ctx.image(kEl + "activeButton/button.png", 30, 10, drawButtonCap);
    ctx.image(kEl + "activeButton/red_light.png", 16, 16,
              [](cairo_t* cr, double w, double h) { drawLight(cr, w, h, hex(0xFF3A3A)); });
    ctx.image(kEl + "activeButton/green_light.png", 16, 16,
              [](cairo_t* cr, double w, double h) { drawLight(cr, w, h, hex(0x3AE86A)); });
    // Both colours get the same white reflex, stored under two names.
    ctx.image(kEl + "activeButton/red_light_reflex.png", 20, 20, drawReflex);
    ctx.image(kEl + "activeButton/green_light_reflex.png", 20, 20, drawReflex);
    ctx.image(kEl + "activeButton/btn_flash.png", 40, 40, drawFlash);
    // Body and crest need the same width, as the wave's period comes from it; otherwise the crest
    // would drift off the body's edge.
    ctx.image(kEl + "water/wave03.png", 80, 30, drawWaveBody);
    ctx.image(kEl + "water/wave04.png", 80, 30, drawWaveCrest);
    ctx.image("newThemes/finish.png", 32, 32, drawFinishBadge);
    ctx.image("newThemes/finish_down.png", 50, 16, drawFinishDown);
    ctx.image("newThemes/finish_backing.png", 44, 60, drawFinishBeam);
    writeSpikeSheet(ctx);
    writeIceSheet(ctx);
    return ctx.ok();
}

} // namespace assetgen::art
