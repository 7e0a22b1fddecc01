// World motifs: a dawn of leaves and sun, a sunset of warm light, a frozen night of stars and
// peaks, an ember forge of sparks and iron, and the misty coming-soon world.
#include "ThemeMotifs.h"

#include <algorithm>
#include <cmath>

namespace assetgen::art {

namespace {

// Draws a world's scenery with cairo, straight onto the caller's context. The public functions at
// the end switch on the world index and mix palette colours with fixed ones; a number without its
// own case falls to the default drawing. They build on the helpers here, some of which add a path
// for the caller to fill, while others paint at once. Scattered shapes take position and size from
// an Rng seeded with constants, plus the world index where one function serves several worlds, so
// adding or reordering a draw shifts the shapes after it. Later paint covers earlier paint, so
// statement order is also depth order.
constexpr double kPi = 3.14159265358979323846;

// Adds a unit circle under a scaled matrix and restores the matrix before returning. The path
// survives cairo_restore, so the caller can fill or stroke it with an undistorted line width.
// Neither radius may be zero, because cairo rejects a matrix that cannot be inverted.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
}

// Two mirrored curves meet in points at both ends. Control points 0.32 of the length off the axis
// pull each curve out to three quarters of that, 0.24, so a leaf 20 long is 9.6 wide. Like
// ellipsePath, it leaves the path for the caller to fill.
void leafPath(cairo_t* cr, double cx, double cy, double len, double rotDeg) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotDeg * kPi / 180);
    cairo_move_to(cr, -len / 2, 0);
    cairo_curve_to(cr, -len / 4, -len * 0.32, len / 4, -len * 0.32, len / 2, 0);
    cairo_curve_to(cr, len / 4, len * 0.32, -len / 4, len * 0.32, -len / 2, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Fills at once and leaves no path behind, unlike the path helpers above.
void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    starPath(cr, cx, cy, r, r * 0.28, 4);
    setColor(cr, c);
    cairo_fill(cr);
}

// Six arms stand 60 degrees apart, each with two twigs leaving at 45 degrees from 55% of its
// length. The twigs end about 76% of the way out, so r stays the reach of the whole flake.
void snowflake(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    cairo_save(cr);
    setColor(cr, c);
    // Lines scale with the flake, but below a radius of about 5.7 the floor of 0.8 takes over and
    // keeps them visible.
    cairo_set_line_width(cr, std::max(0.8, r * 0.14));
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3;
        double dx = std::cos(a), dy = std::sin(a);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + dx * r, cy + dy * r);
        double bx = cx + dx * r * 0.55, by = cy + dy * r * 0.55;
        for (double s : {-1.0, 1.0}) {
            double b = a + s * kPi / 4;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + std::cos(b) * r * 0.3, by + std::sin(b) * r * 0.3);
        }
    }
    // One stroke for the whole path: with a translucent colour, separate strokes would show darker
    // where the arms cross in the centre.
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The first corner lies at angle 0, so the cell has flat top and bottom edges, is 2r wide and
// sqrt(3) * r high. The honeycomb spacing in pattern() relies on this orientation.
void hexPath(cairo_t* cr, double cx, double cy, double r) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 6; ++i)
        pts.emplace_back(cx + r * std::cos(i * kPi / 3), cy + r * std::sin(i * kPi / 3));
    polygon(cr, pts);
}

// Scatter of one world's motif; `wrap` repeats each one a tile height up and down, so that
// the tile stacks without a seam.
void pattern(cairo_t* cr, double w, double h, int world, uint64_t seed, bool wrap, double scale) {
    const WorldPalette& p = palette(world);
    // The multiplier keeps the worlds' seeds far apart: seed 31 gives 31 for world 0 and 15869 for
    // world 2.
    Rng rng(seed + uint64_t(world) * 7919);
    // Draws one shape at y and, when wrapping, again at y - h and y + h. With h = 480, a leaf at y
    // = 5 loses its top at the upper edge, and the copy at 485 shows that part at the lower edge.
    // Random values must be taken before calling this, since a draw inside the callback would make
    // the copies differ.
    auto each = [&](double y, const std::function<void(double)>& draw) {
        draw(y);
        if (wrap) {
            draw(y - h);
            draw(y + h);
        }
    };
    // Density follows area, counted in units of 960 x 480 and rounded: 1280 x 800 gives 2.22, so n
    // = 2 and 52 leaves. The scale enlarges the shapes without changing their number.
    int n = int(w * h / (960.0 * 480.0) * 1.0 + 0.5);
    // A small tile such as 400 x 200 rounds to 0 and would otherwise stay empty.
    if (n < 1) n = 1;
    switch (world) {
    case 0:
        for (int i = 0; i < 26 * n; ++i) {
            // The values are drawn in the order written, so swapping two of them changes the whole
            // scatter.
            double x = rng.range(0, w), y = rng.range(0, h), len = rng.range(14, 32) * scale,
                   rot = rng.range(0, 360), a = rng.range(0.07, 0.14);
            each(y, [&](double yy) {
                leafPath(cr, x, yy, len, rot);
                setColor(cr, alpha(p.tile, a));
                cairo_fill(cr);
            });
        }
        for (int i = 0; i < 40 * n; ++i) {
            double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(1.5, 3.5) * scale;
            each(y, [&](double yy) {
                circlePath(cr, x, yy, r);
                setColor(cr, {1, 1, 1, 0.28});
                cairo_fill(cr);
            });
        }
        break;
    case 1:
        for (int i = 0; i < 22 * n; ++i) {
            double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(10, 46) * scale,
                   a = rng.range(0.05, 0.1);
            each(y, [&](double yy) {
                circlePath(cr, x, yy, r);
                setColor(cr, alpha(p.tile, a));
                // Keeps the circle's path so that the stroke below can draw a slightly stronger
                // rim on it.
                cairo_fill_preserve(cr);
                setColor(cr, alpha(p.tile, a * 1.6));
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            });
        }
        for (int i = 0; i < 16 * n; ++i) {
            double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(3, 6) * scale;
            each(y, [&](double yy) {
                starPath(cr, x, yy, r, r * 0.45, 4);
                setColor(cr, alpha(p.tile, 0.3));
                cairo_fill(cr);
            });
        }
        break;
    case 2:
        for (int i = 0; i < 70 * n; ++i) {
            double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(1.2, 4.2) * scale,
                   a = rng.range(0.3, 0.8);
            each(y, [&](double yy) { sparkle(cr, x, yy, r, alpha(p.tile, a)); });
        }
        for (int i = 0; i < 10 * n; ++i) {
            double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(9, 20) * scale;
            each(y, [&](double yy) { snowflake(cr, x, yy, r, alpha(p.tile, 0.16)); });
        }
        break;
    case 3: {
        // rows fit the tile's height exactly, so stacked tiles continue the grid
        double rows = std::max(1.0, std::round(h / (34 * scale * std::sqrt(3.0))));
        // For flat-topped cells, rows lie sqrt(3) * r apart and columns 1.5 * r. With h = 480 and
        // scale 1, 480 / 58.9 rounds to 8 rows, so dy = 60, r = 34.6 and dx = 52. The radius bends
        // to fit the height, not the other way round.
        double dy = h / rows, r = dy / std::sqrt(3.0), dx = r * 1.5;
        setColor(cr, alpha(p.tile, 0.07));
        cairo_set_line_width(cr, 1.5);
        // Starts one column outside the left edge and runs past the right one, so cells cut by the
        // sides are drawn too.
        for (int col = -1; col * dx < w + r; ++col) {
            // Runs from one row above the tile to beyond its lower edge, which also covers the
            // half-row shift of odd columns.
            for (double y = -dy; y < h + dy * 1.5; y += dy) {
                // Odd columns drop by half a row to interlock. The test also holds for column -1,
                // whose lowest bit is set.
                hexPath(cr, col * dx, y + ((col & 1) ? dy / 2 : 0), r);
                cairo_stroke(cr);
            }
        }
        for (int i = 0; i < 34 * n; ++i) {
            // The ember's radius is rr because r still holds the cell radius in this scope.
            double x = rng.range(0, w), y = rng.range(0, h), rr = rng.range(1.0, 2.6) * scale,
                   a = rng.range(0.35, 0.7);
            each(y, [&](double yy) {
                glow(cr, x, yy, rr * 4, alpha(p.glow, a * 0.35));
                circlePath(cr, x, yy, rr);
                setColor(cr, alpha(lighten(p.glow, 0.4), a));
                cairo_fill(cr);
            });
        }
        break;
    }
    default:
        for (int i = 0; i < 12 * n; ++i) {
            double x = rng.range(0, w), y = rng.range(0, h), rx = rng.range(40, 120) * scale;
            each(y, [&](double yy) {
                ellipsePath(cr, x, yy, rx, rx * 0.22);
                setColor(cr, {1, 1, 1, 0.08});
                cairo_fill(cr);
            });
        }
        break;
    }
}

// A row of rounded hills / peaks along the bottom of a w x h box.
void ridge(cairo_t* cr, double w, double h, double base, double amp, int bumps, bool pointed, uint64_t seed,
           const Rgba& c) {
    Rng rng(seed);
    // The outline runs from the bottom left up to the base line, across the bumps and down to the
    // bottom right. Y grows downwards, so a peak is base minus a height.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, base);
    double step = w / bumps;
    for (int i = 0; i < bumps; ++i) {
        // Each bump gets 55 to 100% of amp, which keeps the row uneven without letting a bump
        // vanish.
        double x0 = i * step, peak = base - amp * rng.range(0.55, 1.0);
        if (pointed) {
            cairo_line_to(cr, x0 + step * rng.range(0.4, 0.6), peak);
            // The valley ends up to 20% of amp above the base, and the next slope starts from that
            // point.
            cairo_line_to(cr, x0 + step, base - amp * rng.range(0.0, 0.2));
        } else {
            // Rounded bumps start and end on the base line. Both control points sit at peak
            // height, so the curve reaches three quarters of it: a height of 40 shows as 30.
            cairo_curve_to(cr, x0 + step * 0.25, peak, x0 + step * 0.75, peak, x0 + step, base);
        }
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

// A moon of radius r with a disc of radius rc, offset by (dx, dy), bitten out of it.
void crescent(cairo_t* cr, double cx, double cy, double r, double dx, double dy, double rc, const Rgba& c) {
    // The bite must erase the moon alone. Without a separate group, DEST_OUT would also cut
    // through the sky and glow already on the surface.
    cairo_push_group(cr);
    circlePath(cr, cx, cy, r);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    circlePath(cr, cx + dx, cy + dy, rc);
    // DEST_OUT uses just the alpha of the source, so opaque black removes the covered part
    // completely.
    setColor(cr, {0, 0, 0, 1});
    cairo_fill(cr);
    // Popping the group also restores the state saved by the push, so the erasing operator does
    // not leak into later drawing.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// The icons stand on a rounded island rather than ending in straight cuts.
void islandClip(cairo_t* cr, double w, double h) {
    // The curve's top lies at 0.4 * h - 2, well below its control points at 0.2 * h; for h = 280
    // that is 110.
    cairo_move_to(cr, 10, h - 8);
    cairo_curve_to(cr, 10, h * 0.2, w - 10, h * 0.2, w - 10, h - 8);
    cairo_close_path(cr);
    // A clip can only shrink until the state is restored, so callers wrap this in cairo_save and
    // cairo_restore.
    cairo_clip(cr);
}

// The halo goes down first so that the disc covers its middle. The gradient's centre is shifted up
// and left by 0.3 * r, which puts the highlight off centre.
void sun(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
    glow(cr, cx, cy, r * 2.4, alpha(outer, 0.55));
    circlePath(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, {{0, inner}, {1, outer}});
}

} // namespace

// Leaving out the body does not disturb the rest: the sun and moon take no random numbers, so
// clouds and stars stay in place either way. Without it world 1 draws nothing, while worlds 3 and
// 4 do not look at the flag.
void drawSkyFeature(cairo_t* cr, double w, double h, int world, bool withBody) {
    const WorldPalette& p = palette(world);
    Rng rng(1000 + uint64_t(world));
    switch (world) {
    case 0: // low dawn sun and a few soft clouds
        if (withBody) {
            glow(cr, w * 0.76, h * 0.74, h * 0.2, alpha(hex(0xFFF6D8), 0.5));
            circlePath(cr, w * 0.76, h * 0.74, h * 0.05);
            setColor(cr, alpha(hex(0xFFFBEA), 0.85));
            cairo_fill(cr);
        }
        for (int i = 0; i < 5; ++i) {
            double x = rng.range(0, w), y = rng.range(h * 0.1, h * 0.5), rx = rng.range(30, 60);
            ellipsePath(cr, x, y, rx, rx * 0.28);
            setColor(cr, {1, 1, 1, 0.35});
            cairo_fill(cr);
        }
        break;
    case 1: { // a large sun setting behind the horizon, cut by thin bands
        if (!withBody) break;
        // The disc reaches below the box: with h = 1000 it spans 700 to 1140, so the lower edge
        // cuts it like a horizon.
        double cx = w * 0.5, cy = h * 0.92, r = h * 0.22;
        glow(cr, cx, cy, r * 2.6, alpha(hex(0xFFB347), 0.5));
        cairo_save(cr);
        circlePath(cr, cx, cy, r);
        // Clipping to the disc lets the gradient and the bands be plain rectangles that still end
        // on its round rim.
        cairo_clip(cr);
        cairo_rectangle(cr, cx - r, cy - r, 2 * r, 2 * r);
        fillVertical(cr, cy - r, cy + r, hex(0xFFE890), hex(0xFF7A50));
        setColor(cr, alpha(p.skyBottom, 0.9));
        for (int i = 0; i < 5; ++i) {
            // Bands start a quarter radius above the centre and thicken from 1.2 to 4.8 downwards.
            // With h = 1000 they begin at 865 and lie 48.4 apart, so the last two fall below the
            // box.
            double y = cy - r * 0.25 + i * r * 0.22;
            cairo_rectangle(cr, cx - r, y, 2 * r, 1.2 + i * 0.9);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        break;
    }
    case 2: { // stars, a thin aurora and a crescent moon
        for (int i = 0; i < 60; ++i) {
            double x = rng.range(0, w), y = rng.range(0, h * 0.7), r = rng.range(0.5, 1.6);
            circlePath(cr, x, y, r);
            setColor(cr, {1, 1, 1, rng.range(0.35, 0.9)});
            cairo_fill(cr);
        }
        cairo_save(cr);
        // The upper edge runs left to right and the lower one back again, closing a ribbon that is
        // 0.1 * h thick at both ends.
        cairo_move_to(cr, 0, h * 0.42);
        cairo_curve_to(cr, w * 0.3, h * 0.2, w * 0.6, h * 0.5, w, h * 0.26);
        cairo_line_to(cr, w, h * 0.36);
        cairo_curve_to(cr, w * 0.6, h * 0.6, w * 0.3, h * 0.3, 0, h * 0.52);
        cairo_close_path(cr);
        fillLinear(cr, 0, 0, w, 0,
                   {{0, alpha(hex(0x7FFFD4), 0)},
                    {0.4, alpha(hex(0x7FFFD4), 0.16)},
                    {1, alpha(hex(0x7FE9FF), 0.04)}});
        cairo_restore(cr);
        if (!withBody) break;
        double mx = w * 0.8, my = h * 0.2, mr = h * 0.07;
        glow(cr, mx, my, mr * 3, alpha(hex(0xCFF4FF), 0.35));
        crescent(cr, mx, my, mr, mr * 0.45, -mr * 0.2, mr * 0.85, hex(0xF2FBFF));
        break;
    }
    case 3: // embers rising from the forge below
        for (int i = 0; i < 40; ++i) {
            double x = rng.range(0, w), y = rng.range(h * 0.3, h), r = rng.range(0.6, 1.8);
            glow(cr, x, y, r * 4, alpha(p.glow, 0.25));
            circlePath(cr, x, y, r);
            setColor(cr, alpha(hex(0xFFD27A), rng.range(0.5, 0.95)));
            cairo_fill(cr);
        }
        break;
    default: // pale sun in a haze
        glow(cr, w * 0.3, h * 0.35, h * 0.25, {1, 1, 1, 0.5});
        for (int i = 0; i < 4; ++i) {
            // The bands start at 0.50, 0.62, 0.74 and 0.86 of the height, each 0.05 * h thick,
            // leaving clear strips between them.
            cairo_rectangle(cr, 0, h * (0.5 + i * 0.12), w, h * 0.05);
            setColor(cr, {1, 1, 1, 0.1});
            cairo_fill(cr);
        }
        break;
    }
}

// The surface lies at y = 0 and the detail hangs below it in fixed sizes. Just world 3 uses h, for
// the depth of its lava, so a taller box leaves the other edges as they are.
void drawGroundEdge(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    Rng rng(2000 + uint64_t(world));
    switch (world) {
    case 0: { // grass: a scalloped green band with a sunny top edge and a few flowers
        Rgba grass = lighten(p.wallLight, 0.12);
        cairo_move_to(cr, 0, 14);
        // Each pass adds one 16-wide scallop. The last may overshoot: with w = 100 it ends at 112,
        // and the line after the loop returns to w.
        for (double x = 0; x < w; x += 16)
            cairo_curve_to(cr, x + 3, 2, x + 13, 2, x + 16, 8);
        cairo_line_to(cr, w, 16);
        cairo_line_to(cr, 0, 16);
        cairo_close_path(cr);
        fillVertical(cr, 2, 16, lighten(grass, 0.25), grass);
        cairo_rectangle(cr, 0, 0, w, 1.6);
        setColor(cr, alpha(hex(0xEFFFD8), 0.9));
        cairo_fill(cr);
        for (int i = 0; i < 26; ++i) {
            double x = rng.range(4, w - 4), y = rng.range(20, 40);
            circlePath(cr, x, y, rng.range(1.2, 2.4));
            setColor(cr, alpha(lighten(p.floor, 0.35), 0.6));
            cairo_fill(cr);
        }
        break;
    }
    case 1: { // warm stone slab with a sunlit bevel and pebbles
        cairo_rectangle(cr, 0, 0, w, 14);
        fillVertical(cr, 0, 14, hex(0xF5A66A), hex(0xC8603C));
        cairo_rectangle(cr, 0, 0, w, 2);
        setColor(cr, hex(0xFFE0A8));
        cairo_fill(cr);
        // Joints lie 120 apart and shift by up to 20 either way, so neighbours end up 80 to 160
        // apart and cannot swap places.
        for (double x = 60; x < w; x += 120) {
            cairo_rectangle(cr, x + rng.range(-20, 20), 2, 1.5, 12);
            setColor(cr, alpha(darken(p.floor, 0.2), 0.6));
            cairo_fill(cr);
        }
        for (int i = 0; i < 30; ++i) {
            ellipsePath(cr, rng.range(0, w), rng.range(22, 60), rng.range(2, 5), rng.range(1.2, 2.5));
            setColor(cr, alpha(lighten(p.floor, 0.25), 0.55));
            cairo_fill(cr);
        }
        break;
    }
    case 2: { // snow cap with icicles
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, 10);
        // Runs right to left because the outline has just come down the right side. Each 24-wide
        // lobe sags from 10 to 14.5, and the last may pass the left edge.
        for (double x = w; x > 0; x -= 24)
            cairo_curve_to(cr, x - 6, 16, x - 18, 16, x - 24, 10);
        cairo_close_path(cr);
        fillVertical(cr, 0, 16, hex(0xFFFFFF), hex(0xDDF3FF));
        // The step to the next icicle is drawn after the current one's length, so spacing and
        // length share one random sequence.
        for (double x = 8; x < w; x += rng.range(14, 30)) {
            double len = rng.range(6, 16);
            polygon(cr, {{x - 2.5, 12}, {x + 2.5, 12}, {x, 12 + len}});
            setColor(cr, alpha(hex(0xE8FAFF), 0.9));
            cairo_fill(cr);
        }
        break;
    }
    case 3: { // plates of cooled crust floating on glowing lava; the seams glow
        // The lava is laid first and the plates go on top, so the seams are simply the parts left
        // uncovered.
        cairo_rectangle(cr, 0, 0, w, h * 0.75);
        fillVertical(cr, 0, h * 0.75, hex(0xFF9A3C), alpha(hex(0x8C2616), 0));
        for (int row = 0; row < 4; ++row) {
            // Rows start at 3, 20, 37 and 54 while plates thin from 14 to 11, so the seams between
            // rows widen with depth as the plates fade.
            double y = 3 + row * 17, ph = 14 - row;
            double fade = 1.0 - row * 0.18;
            for (double x = rng.range(-30, 0); x < w; x += rng.range(30, 56)) {
                double pw = rng.range(24, 48);
                roundedRect(cr, x, y + rng.range(-1.5, 1.5), pw, ph, 4);
                fillVertical(cr, y, y + ph, alpha(hex(0x54362E), fade), alpha(hex(0x2A1A18), fade));
                // Together with the loop's own step of 30 to 56 this leaves a gap of 4 to 30
                // between plates. A plate 40 wide at x = 0 moves x to 14, and a step of 36 then
                // puts the next at 50, a gap of 10.
                x += pw - 26;
            }
        }
        cairo_rectangle(cr, 0, 0, w, 2.4);
        setColor(cr, hex(0xFFC870));
        cairo_fill(cr);
        glowEllipse(cr, w / 2, 0, w * 0.7, 8, alpha(p.glow, 0.5));
        break;
    }
    default:
        cairo_rectangle(cr, 0, 0, w, 10);
        fillVertical(cr, 0, 10, lighten(p.floor, 0.3), p.floor);
        break;
    }
}

// Needs wrapping because this tile is stacked. Its seed differs from the menu's, so the two
// scatters do not match.
void drawPlayPattern(cairo_t* cr, double w, double h, int world) {
    pattern(cr, w, h, world, 31, true, 1.0);
}

// Drawn as a single picture with shapes 30% larger; those crossing the top or bottom are just cut
// off.
void drawMenuPattern(cairo_t* cr, double w, double h, int world) {
    pattern(cr, w, h, world, 57, false, 1.3);
}

// The far ridge goes first and stands higher, up to 100 above the bottom against 52 for the near
// one. Both are translucent, so the far hills still show through the near ones.
void drawHorizon(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    Rgba far = alpha(lighten(p.key, 0.45), 0.3), near = alpha(lighten(p.key, 0.2), 0.35);
    bool pointed = world == 2 || world == 4;
    ridge(cr, w, h, h - 50, 50, 6, pointed, 40 + world, far);
    ridge(cr, w, h, h - 18, 34, 9, pointed, 60 + world, near);
    if (world == 3) { // chimneys of the forge
        // At 110 high the chimneys clear both ridges. They are 18 wide, so the glow at x + 9 sits
        // over the middle of each mouth.
        for (double x : {w * 0.18, w * 0.77, w * 0.86}) {
            cairo_rectangle(cr, x, h - 110, 18, 110);
            setColor(cr, near);
            cairo_fill(cr);
            glow(cr, x + 9, h - 112, 16, alpha(p.glow, 0.45));
        }
    }
}

// Many coordinates are absolute, so the box cannot be chosen freely: the anvil spans cx - 100 to
// cx + 120 and its block runs from 218 to h - 10, which calls for w of at least 240 and h above
// 228.
void drawWorldIcon(cairo_t* cr, double w, double h, int world) {
    const WorldPalette& p = palette(world);
    double cx = w / 2;
    // Called first in each case, so the picture stands on top of its shadow.
    auto shadowBase = [&]() {
        ellipsePath(cr, cx, h - 8, w * 0.42, 8);
        setColor(cr, {0, 0, 0, 0.15});
        cairo_fill(cr);
    };
    switch (world) {
    case 0: { // a sunrise behind a round green hill with a tree
        shadowBase();
        sun(cr, cx + 50, 110, 46, hex(0xFFF6C8), hex(0xFFB640));
        // Ten rays 36 degrees apart run from 58 to 72, leaving a gap of 12 around the disc of
        // radius 46. They are stroked as one path before the hill, which then hides the lower
        // ones.
        for (int i = 0; i < 10; ++i) {
            double a = i * kPi / 5;
            cairo_move_to(cr, cx + 50 + std::cos(a) * 58, 110 + std::sin(a) * 58);
            cairo_line_to(cr, cx + 50 + std::cos(a) * 72, 110 + std::sin(a) * 72);
        }
        setColor(cr, alpha(hex(0xFFC850), 0.9));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_move_to(cr, 10, h - 8);
        cairo_curve_to(cr, 30, 140, w - 30, 140, w - 10, h - 8);
        cairo_close_path(cr);
        fillVertical(cr, 150, h, hex(0x6ED67F), hex(0x2C8F55));
        // The trunk is centred on cx - 54, the same x as the largest crown, and the crowns painted
        // next hide its top.
        cairo_rectangle(cr, cx - 60, 120, 12, 60);
        setColor(cr, hex(0x8A5A3A));
        cairo_fill(cr);
        for (auto [x, y, r] : std::initializer_list<std::tuple<double, double, double>>{
                 {cx - 54, 100, 34}, {cx - 78, 120, 24}, {cx - 30, 122, 24}}) {
            circlePath(cr, x, y, r);
            fillRadial(cr, x - r * 0.3, y - r * 0.4, r * 1.4, {{0, hex(0x9BEA8C)}, {1, hex(0x2F9E5A)}});
        }
        for (auto [x, y] : std::initializer_list<std::pair<double, double>>{
                 {cx + 20, 200}, {cx + 60, 214}, {cx - 10, 226}}) {
            circlePath(cr, x, y, 5);
            setColor(cr, hex(0xFFF3A0));
            cairo_fill(cr);
        }
        break;
    }
    case 1: { // a big sun sinking behind layered hills
        shadowBase();
        double sy = 150, r = 90;
        glow(cr, cx, sy, r * 1.6, alpha(hex(0xFFC46E), 0.6));
        cairo_save(cr);
        circlePath(cr, cx, sy, r);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - r, sy - r, 2 * r, 2 * r);
        fillVertical(cr, sy - r, sy + r, hex(0xFFE890), hex(0xFF6A50));
        setColor(cr, alpha(hex(0xFFD6A0), 0.9));
        // Bands start at 160, 178, 196 and 214 and grow from 3 to 9 high, so the bright gaps
        // narrow from 15 to 11 towards the bottom.
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, cx - r, sy + 10 + i * 18, 2 * r, 3 + i * 2);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // The sun's clip has to be restored before this one, or the hills would show only inside
        // the disc.
        cairo_save(cr);
        islandClip(cr, w, h);
        ridge(cr, w, h - 8, h - 80, 50, 3, false, 71, hex(0xDD7350));
        ridge(cr, w, h - 8, h - 40, 40, 2, false, 72, hex(0x8E3A2C));
        cairo_restore(cr);
        setColor(cr, hex(0x5B2238));
        cairo_set_line_width(cr, 4);
        for (auto [x, y] : std::initializer_list<std::pair<double, double>>{{cx - 70, 60}, {cx - 40, 40}}) {
            cairo_move_to(cr, x - 12, y - 6);
            cairo_curve_to(cr, x - 6, y - 10, x - 2, y - 6, x, y);
            cairo_curve_to(cr, x + 2, y - 6, x + 6, y - 10, x + 12, y - 6);
            cairo_stroke(cr);
        }
        break;
    }
    case 2: { // a moonlit snowy peak with frozen pines
        shadowBase();
        double mx = cx + 70, my = 60, mr = 34;
        glow(cr, mx, my, mr * 2.5, alpha(hex(0xBFEFFF), 0.5));
        // The bite's centre lies about 17.9 away with a radius of 28.9. Their sum, 46.8, exceeds
        // the moon's 34, so the bite breaks through the rim and leaves an open crescent.
        crescent(cr, mx, my, mr, 16, -8, mr * 0.85, hex(0xF2FBFF));
        polygon(cr, {{20, h - 8}, {cx - 10, 70}, {w - 20, h - 8}});
        fillLinear(cr, 20, 0, w - 20, 0, {{0, hex(0x6FA8E0)}, {0.5, hex(0x3A78C0)}, {1, hex(0x1F4C8C)}});
        // The cap shares the mountain's summit at (cx - 10, 70) and ends in a zigzag as its snow
        // line.
        polygon(
            cr,
            {{cx - 10, 70}, {cx - 50, 134}, {cx - 30, 124}, {cx - 12, 140}, {cx + 8, 122}, {cx + 30, 130}});
        setColor(cr, hex(0xF4FCFF));
        cairo_fill(cr);
        for (auto [x, s] : std::initializer_list<std::pair<double, double>>{{cx - 80, 1.0}, {cx + 82, 0.8}}) {
            for (int k = 0; k < 3; ++k) {
                // Tiers are stacked from the ground up, 22 apart but 34 high at s = 1, so each
                // overlaps the one below by 12. Their half-widths shrink from 28 to 23 to 18.
                double y0 = h - 20 - k * 22 * s;
                polygon(cr, {{x - 28 * s + k * 5 * s, y0}, {x + 28 * s - k * 5 * s, y0}, {x, y0 - 34 * s}});
                fillVertical(cr, y0 - 34 * s, y0, hex(0xBFEFFF), hex(0x4A80C2));
            }
        }
        // Stars lie 50 apart, alternating between heights 30 and 70.
        for (int i = 0; i < 5; ++i)
            sparkle(cr, 30 + i * 50, 30 + (i % 2) * 40, 6, {1, 1, 1, 0.9});
        break;
    }
    case 3: { // an anvil with a glowing ingot and flying sparks
        shadowBase();
        glow(cr, cx, 130, 120, alpha(p.glow, 0.55));
        Rng rng(333);
        for (int i = 0; i < 16; ++i) {
            // Negative angles point up because y grows downwards. The range of -162 to -18 degrees
            // fans the sparks above the anvil and keeps them off the horizontal.
            double a = rng.range(-kPi * 0.9, -kPi * 0.1), d = rng.range(40, 110);
            double x = cx + std::cos(a) * d, y = 126 + std::sin(a) * d;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + std::cos(a) * 10, y + std::sin(a) * 10);
            setColor(cr, hex(0xFFD27A));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        // anvil
        cairo_move_to(cr, cx - 100, 140);
        cairo_line_to(cr, cx + 70, 140);
        cairo_curve_to(cr, cx + 110, 140, cx + 120, 150, cx + 120, 152);
        cairo_line_to(cr, cx + 60, 166);
        cairo_line_to(cr, cx + 40, 196);
        cairo_line_to(cr, cx - 40, 196);
        cairo_line_to(cr, cx - 60, 166);
        cairo_line_to(cr, cx - 100, 160);
        cairo_close_path(cr);
        fillVertical(cr, 140, 196, hex(0x6A5650), hex(0x2A1D1C));
        roundedRect(cr, cx - 70, 196, 140, 22, 4);
        fillVertical(cr, 196, 218, hex(0x4A3A36), hex(0x241817));
        polygon(cr, {{cx - 90, h - 10}, {cx + 90, h - 10}, {cx + 70, 218}, {cx - 70, 218}});
        fillVertical(cr, 218, h - 10, hex(0x5E3A2E), hex(0x2A1D1C));
        // glowing ingot
        roundedRect(cr, cx - 42, 118, 84, 22, 6);
        // The ingot's lower edge is at 140, exactly the anvil's top, so it rests on the face
        // without a gap.
        fillVertical(cr, 118, 140, hex(0xFFF0A0), hex(0xFF7A1E));
        break;
    }
    default: { // misty peaks
        shadowBase();
        cairo_save(cr);
        islandClip(cr, w, h);
        ridge(cr, w, h - 8, h - 70, 140, 2, true, 91, hex(0xB8BBC6));
        ridge(cr, w, h - 8, h - 30, 90, 3, true, 92, hex(0x8C909C));
        cairo_restore(cr);
        // Drawn after the island clip is lifted, so the mist reaches past the island's sides. The
        // three banks step down from left to right, at 150, 180 and 210.
        for (int i = 0; i < 3; ++i) {
            ellipsePath(cr, cx + (i - 1) * 70, 150 + i * 30, 90, 10);
            setColor(cr, {1, 1, 1, 0.45});
            cairo_fill(cr);
        }
        break;
    }
    }
}

} // namespace assetgen::art
