// The block editor's tool icons: a dark tile per tool with the element drawn small in its own
// colours. The editor tints a chosen tool green and the others white, so the tiles stay light
// enough for the tint to show.
#include "menu_Kit.h"

#include <cmath>

namespace assetgen::art::menu {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Tiles are square, so an icon gets its centre at (21, 21) and a size s of 42 * 0.74 = 31.08. The
// drawing functions below give their offsets as fractions of s, so changing this value rescales
// the icons while the tile's corner radius and line width stay fixed.
constexpr double kTile = 42;

using Icon = std::function<void(cairo_t* cr, double cx, double cy, double s)>;

// The rim line is 1 unit wide and runs along a path inset by 2, so it covers 1.5 to 2.5 and its
// outer side meets the body's edge at 1.5. The radius drops by the same half unit, 7 to 6.5, which
// keeps the two corner curves parallel.
void tile(cairo_t* cr, double w, double h) {
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 7);
    fillLinear(cr, 0, 0, 0, h, {{0, hex(0x5A6272)}, {1, hex(0x3C424E)}});
    roundedRect(cr, 2, 2, w - 4, h - 4, 6.5);
    setColor(cr, {1, 1, 1, 0.22});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// cairo_fill consumes the path, so the next shape starts empty. Several shapes added before one
// call are filled together in one colour.
void fill(cairo_t* cr, const Rgba& c) {
    setColor(cr, c);
    cairo_fill(cr);
}

// Sets neither cap nor join, so lines keep whatever the context holds, which is butt ends and
// mitred corners by default. The width is measured under the current transform, which matters to
// callers that scale.
void stroke(cairo_t* cr, const Rgba& c, double w) {
    setColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

const Rgba kWhite = {1, 1, 1, 1};

// Adapts an icon, which wants a centre and a size, to the width and height that the image callback
// receives. The lambda holds its own copy of the icon, so it doesn't depend on the caller's object
// staying alive.
void add(ArtContext& ctx, const std::string& name, const Icon& icon) {
    ctx.image("editor/" + name, kTile, kTile, [icon](cairo_t* cr, double w, double h) {
        tile(cr, w, h);
        // Some icons, such as pencil and rocket, move and rotate the context without undoing it.
        // This save and restore pair is what puts the transform back after them.
        cairo_save(cr);
        // With a 42 unit tile, a shape reaching s * 0.5 from the centre ends 15.54 units out,
        // which leaves about 5.5 units of tile around it.
        icon(cr, w / 2, h / 2, w * 0.74);
        cairo_restore(cr);
    });
}

// Binds the colour that a kit glyph needs and an Icon has no parameter for. The factor k shrinks
// or grows the glyph inside the usual icon size: 0.8 turns 31.08 into about 24.9.
void glyphIcon(ArtContext& ctx, const std::string& name, const GlyphFn& g, const Rgba& c, double k = 1.0) {
    add(ctx, name, [g, c, k](cairo_t* cr, double cx, double cy, double s) { g(cr, cx, cy, s * k, c); });
}

// The pencil is laid out upright with its tip at y = 0.4s, then turned by -45 degrees, which
// brings the tip to the lower right. The transform is left in place on return, so the caller has
// to restore it.
void pencil(cairo_t* cr, double cx, double cy, double s) {
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -kPi / 4);
    roundedRect(cr, -s * 0.1, -s * 0.34, s * 0.2, s * 0.5, s * 0.03);
    fill(cr, hex(0xFFC94A));
    // This band ends at -0.32s while the shaft starts at -0.34s. The small overlap keeps the tile
    // from showing between the two.
    cairo_rectangle(cr, -s * 0.1, -s * 0.42, s * 0.2, s * 0.1);
    fill(cr, hex(0xFF8FA3));
    polygon(cr, {{-s * 0.1, s * 0.16}, {s * 0.1, s * 0.16}, {0, s * 0.4}});
    fill(cr, hex(0xF3D9B1));
    // At y = 0.32s the wooden cone is about 0.033s wide on each side, so a half width of 0.035s
    // covers it completely down to the shared tip.
    polygon(cr, {{-s * 0.035, s * 0.32}, {s * 0.035, s * 0.32}, {0, s * 0.4}});
    fill(cr, hex(0x333333));
}

void disk(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.38, cy - s * 0.38, s * 0.76, s * 0.76, s * 0.08);
    fill(cr, hex(0x5AA8FF));
    cairo_rectangle(cr, cx - s * 0.22, cy - s * 0.38, s * 0.4, s * 0.26);
    fill(cr, hex(0xE8F1FF));
    cairo_rectangle(cr, cx + s * 0.06, cy - s * 0.33, s * 0.08, s * 0.16);
    fill(cr, hex(0x3C6FB8));
    roundedRect(cr, cx - s * 0.26, cy + s * 0.02, s * 0.52, s * 0.3, s * 0.04);
    fill(cr, kWhite);
}

// The back sheet with its tab goes down first and the front flap covers its lower part. Both share
// the bottom left corner, but the flap's top edge is shifted right to 0.44s, past the sheet's
// 0.38s, which makes the folder look open.
void folder(cairo_t* cr, double cx, double cy, double s) {
    polygon(cr, {{cx - s * 0.4, cy - s * 0.28},
                 {cx - s * 0.12, cy - s * 0.28},
                 {cx - s * 0.04, cy - s * 0.2},
                 {cx + s * 0.38, cy - s * 0.2},
                 {cx + s * 0.38, cy + s * 0.3},
                 {cx - s * 0.4, cy + s * 0.3}});
    fill(cr, hex(0xE0A530));
    polygon(cr, {{cx - s * 0.34, cy - s * 0.08},
                 {cx + s * 0.44, cy - s * 0.08},
                 {cx + s * 0.36, cy + s * 0.3},
                 {cx - s * 0.4, cy + s * 0.3}});
    fill(cr, hex(0xFFCB5C));
}

void page(cairo_t* cr, double cx, double cy, double s) {
    polygon(cr, {{cx - s * 0.28, cy - s * 0.4},
                 {cx + s * 0.12, cy - s * 0.4},
                 {cx + s * 0.28, cy - s * 0.24},
                 {cx + s * 0.28, cy + s * 0.4},
                 {cx - s * 0.28, cy + s * 0.4}});
    fill(cr, kWhite);
    // The triangle's long side is the page's cut corner, from (0.12s, -0.4s) to (0.28s, -0.24s).
    // Its third point lies inside the page, so the corner looks folded over. If the cut moves,
    // these points have to move with it.
    polygon(cr,
            {{cx + s * 0.12, cy - s * 0.4}, {cx + s * 0.28, cy - s * 0.24}, {cx + s * 0.12, cy - s * 0.24}});
    fill(cr, hex(0xB8C2D4));
    cairo_move_to(cr, cx, cy - s * 0.08);
    cairo_line_to(cr, cx, cy + s * 0.24);
    cairo_move_to(cr, cx - s * 0.16, cy + s * 0.08);
    cairo_line_to(cr, cx + s * 0.16, cy + s * 0.08);
    stroke(cr, hex(0x2FB766), s * 0.1);
}

void trash(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.36, cy - s * 0.32, s * 0.72, s * 0.1, s * 0.03);
    fill(cr, hex(0xFF7A7A));
    roundedRect(cr, cx - s * 0.1, cy - s * 0.4, s * 0.2, s * 0.1, s * 0.03);
    fill(cr, hex(0xFF7A7A));
    // The can starts at -0.18s and the lid ends at -0.22s, so a strip of about 1.2 units of tile
    // stays visible between them.
    polygon(cr, {{cx - s * 0.28, cy - s * 0.18},
                 {cx + s * 0.28, cy - s * 0.18},
                 {cx + s * 0.22, cy + s * 0.4},
                 {cx - s * 0.22, cy + s * 0.4}});
    fill(cr, hex(0xE5484D));
    // The values are fractions of s. The three ribs are collected as separate segments of one path
    // and stroked together after the loop.
    for (double dx : {-0.11, 0.0, 0.11}) {
        cairo_move_to(cr, cx + s * dx, cy - s * 0.08);
        cairo_line_to(cr, cx + s * dx, cy + s * 0.3);
    }
    stroke(cr, hex(0xFFC2C2), s * 0.05);
}

// Builds the path and leaves painting to the caller, who must fill it before starting another
// shape. The point (x, y) is the middle of the base, not the tip: with angle 0 and length 10 the
// tip is at x + 10 and the base corners are at y + 8 and y - 8.
void arrowHead(cairo_t* cr, double x, double y, double ang, double len) {
    double dx = std::cos(ang), dy = std::sin(ang);
    polygon(cr, {{x + dx * len, y + dy * len},
                 {x - dy * len * 0.8, y + dx * len * 0.8},
                 {x + dy * len * 0.8, y - dx * len * 0.8}});
}

void moveArrows(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.3, cy);
    cairo_line_to(cr, cx + s * 0.3, cy);
    cairo_move_to(cr, cx, cy - s * 0.3);
    cairo_line_to(cr, cx, cy + s * 0.3);
    stroke(cr, hex(0x7FD4FF), s * 0.09);
    // Angles 0, 90, 180 and 270 degrees give the four directions. A head's base sits at 0.28s
    // while the shaft runs to 0.3s, so the shaft's end is hidden inside the head. The tips reach
    // 0.42s.
    for (int i = 0; i < 4; ++i) {
        double a = i * kPi / 2;
        arrowHead(cr, cx + std::cos(a) * s * 0.28, cy + std::sin(a) * s * 0.28, a, s * 0.14);
        fill(cr, hex(0x7FD4FF));
    }
}

void scaleArrows(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.36, cy - s * 0.36, s * 0.72, s * 0.72, s * 0.06);
    setColor(cr, {1, 1, 1, 0.5});
    cairo_set_line_width(cr, s * 0.04);
    // The dash is 0.08s drawn and 0.06s skipped. The temporary vector lives until the call
    // returns, which is enough because cairo keeps its own copy of the lengths.
    cairo_set_dash(cr, std::vector<double>{s * 0.08, s * 0.06}.data(), 2, 0);
    cairo_stroke(cr);
    // A dash pattern stays in the context after the stroke. Without this reset the arrow's shaft
    // below would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_move_to(cr, cx - s * 0.2, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.2, cy - s * 0.2);
    stroke(cr, hex(0xFFD34D), s * 0.09);
    // The y axis points down, so -45 degrees aims at the upper right and 135 degrees, used for the
    // second head, at the lower left.
    arrowHead(cr, cx + s * 0.22, cy - s * 0.22, -kPi / 4, s * 0.15);
    fill(cr, hex(0xFFD34D));
    arrowHead(cr, cx - s * 0.22, cy + s * 0.22, 3 * kPi / 4, s * 0.15);
    fill(cr, hex(0xFFD34D));
}

// The frame is a full rectangle and the fill is laid over it, inset by 0.06s on each side, so what
// remains of the frame is an even border of about 1.9 units. The colours are read from palette 0
// and follow changes made there.
void block(cairo_t* cr, double cx, double cy, double s) {
    const WorldPalette& p = palette(0);
    roundedRect(cr, cx - s * 0.42, cy - s * 0.24, s * 0.84, s * 0.48, s * 0.06);
    fill(cr, p.blockFrame);
    roundedRect(cr, cx - s * 0.36, cy - s * 0.18, s * 0.72, s * 0.36, s * 0.04);
    fill(cr, p.blockFill);
}

void cube(cairo_t* cr, double cx, double cy, double s) {
    const WorldPalette& p = palette(0);
    roundedRect(cr, cx - s * 0.36, cy - s * 0.36, s * 0.72, s * 0.72, s * 0.1);
    fill(cr, p.key);
    roundedRect(cr, cx - s * 0.28, cy - s * 0.28, s * 0.56, s * 0.56, s * 0.06);
    setColor(cr, {1, 1, 1, 0.6});
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.28);
    cairo_line_to(cr, cx + s * 0.28, cy + s * 0.28);
    stroke(cr, {1, 1, 1, 0.35}, s * 0.04);
}

void portal(cairo_t* cr, double cx, double cy, double s) {
    glow(cr, cx, cy, s * 0.5, alpha(hex(0xC77DFF), 0.6));
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The scale applies while the path is built and is undone before the stroke. The ring then
    // keeps an even 0.1s width; stroked under the scale, it would thin to 0.062s at the sides.
    cairo_scale(cr, 0.62, 1);
    circlePath(cr, 0, 0, s * 0.42);
    cairo_restore(cr);
    stroke(cr, hex(0xE7C2FF), s * 0.1);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.62, 1);
    circlePath(cr, 0, 0, s * 0.26);
    cairo_restore(cr);
    fill(cr, hex(0x7B2FD0));
}

void jumpPad(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.4, cy + s * 0.2, s * 0.8, s * 0.16, s * 0.04);
    fill(cr, hex(0x8892A6));
    cairo_move_to(cr, cx - s * 0.22, cy + s * 0.2);
    // The spring climbs 0.09s per step and swings between the right and left side, starting to the
    // right. Its last point is at cy - 0.16s, inside the plate that is drawn over it from -0.26s
    // to -0.14s.
    for (int i = 0; i < 4; ++i) {
        cairo_line_to(cr, cx + (i % 2 == 0 ? s * 0.22 : -s * 0.22), cy + s * 0.2 - (i + 1) * s * 0.09);
    }
    stroke(cr, hex(0xD4DAE6), s * 0.06);
    roundedRect(cr, cx - s * 0.36, cy - s * 0.26, s * 0.72, s * 0.12, s * 0.06);
    fill(cr, hex(0xFF5A5A));
}

void spike(cairo_t* cr, double cx, double cy, double s) {
    const WorldPalette& p = palette(0);
    for (int i = -1; i <= 1; ++i) {
        double x = cx + i * s * 0.28;
        polygon(cr, {{x - s * 0.15, cy + s * 0.32}, {x, cy - s * 0.3}, {x + s * 0.15, cy + s * 0.32}});
        fill(cr, i == 0 ? p.thorn : p.thornBack);
    }
    // The spikes stand down to 0.32s and this bar starts at 0.3s. It is drawn last so that it
    // hides their feet and joins them into one strip.
    cairo_rectangle(cr, cx - s * 0.45, cy + s * 0.3, s * 0.9, s * 0.08);
    fill(cr, hex(0x9AA3B5));
}

void belt(cairo_t* cr, double cx, double cy, double s, bool left) {
    roundedRect(cr, cx - s * 0.44, cy - s * 0.14, s * 0.88, s * 0.28, s * 0.14);
    fill(cr, hex(0x8892A6));
    for (int i = -1; i <= 1; ++i) {
        circlePath(cr, cx + i * s * 0.3, cy, s * 0.09);
        fill(cr, hex(0x4A5160));
    }
    // Mirrors the arrow's x offsets; the belt and its wheels are the same in both directions. The
    // head's direction is not covered by d, so its angle has to be switched separately.
    double d = left ? -1 : 1;
    cairo_move_to(cr, cx - d * s * 0.26, cy - s * 0.3);
    cairo_line_to(cr, cx + d * s * 0.18, cy - s * 0.3);
    stroke(cr, hex(0xFFD34D), s * 0.08);
    arrowHead(cr, cx + d * s * 0.18, cy - s * 0.3, left ? kPi : 0, s * 0.14);
    fill(cr, hex(0xFFD34D));
}

void button(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.42, cy + s * 0.14, s * 0.5, s * 0.2, s * 0.04);
    fill(cr, hex(0x8892A6));
    roundedRect(cr, cx - s * 0.34, cy + s * 0.04, s * 0.34, s * 0.12, s * 0.05);
    fill(cr, hex(0xFF5A5A));
    // Squares of 0.22s at a step of 0.25s leave gaps of 0.03s. The column runs from cy - 0.4s to
    // cy + 0.32s.
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, cx + s * 0.18, cy - s * 0.4 + i * s * 0.25, s * 0.22, s * 0.22, s * 0.04);
        fill(cr, hex(0x6FD08C));
    }
}

void ice(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.4, cy - s * 0.3, s * 0.8, s * 0.6, s * 0.06);
    fillLinear(cr, 0, cy - s * 0.3, 0, cy + s * 0.3, {{0, hex(0xE6FAFF)}, {1, hex(0x7FD4F5)}});
    cairo_move_to(cr, cx - s * 0.1, cy - s * 0.3);
    cairo_line_to(cr, cx, cy - s * 0.02);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.3);
    // The branch starts again at the bend of the first crack, so both lines meet there. The other
    // ends lie on the edges of the block.
    cairo_move_to(cr, cx, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.4, cy + s * 0.08);
    stroke(cr, hex(0x3C9CCB), s * 0.04);
}

// The point (cx, cy) is near the foot of the flame, not its middle. Both passes end at the same
// bottom line and k scales the rest, so the inner flame sits low inside the outer one. With s = 10
// the outer tip is 4.4 above by, the inner one 2.42.
void flame(cairo_t* cr, double cx, double cy, double s, const Rgba& outer, const Rgba& inner) {
    for (int pass = 0; pass < 2; ++pass) {
        double k = pass == 0 ? 1.0 : 0.55;
        double by = cy + s * 0.02;
        cairo_move_to(cr, cx, by - s * 0.44 * k);
        cairo_curve_to(cr, cx + s * 0.3 * k, by - s * 0.12 * k, cx + s * 0.26 * k, by + s * 0.02, cx,
                       by + s * 0.02);
        cairo_curve_to(cr, cx - s * 0.26 * k, by + s * 0.02, cx - s * 0.3 * k, by - s * 0.12 * k, cx,
                       by - s * 0.44 * k);
        cairo_close_path(cr);
        fill(cr, pass == 0 ? outer : inner);
    }
}

void firePlatform(cairo_t* cr, double cx, double cy, double s) {
    flame(cr, cx - s * 0.2, cy + s * 0.02, s * 0.8, hex(0xFF7A1E), hex(0xFFE07A));
    // Drawn second, so the larger flame overlaps the smaller one on its left.
    flame(cr, cx + s * 0.18, cy - s * 0.04, s, hex(0xFF5A1E), hex(0xFFD34D));
    roundedRect(cr, cx - s * 0.44, cy + s * 0.18, s * 0.88, s * 0.18, s * 0.05);
    fill(cr, hex(0x6A5650));
}

void gum(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.42, cy - s * 0.06, s * 0.84, s * 0.26, s * 0.12);
    fill(cr, hex(0x7EE06A));
    // The drips begin at 0.1s, inside the slab that ends at 0.2s, and have its colour. Their round
    // tops vanish and they seem to run out of it.
    for (double dx : {-0.2, 0.12}) {
        roundedRect(cr, cx + s * dx - s * 0.06, cy + s * 0.1, s * 0.12, s * 0.26, s * 0.06);
        fill(cr, hex(0x7EE06A));
    }
    roundedRect(cr, cx - s * 0.34, cy - s * 0.02, s * 0.3, s * 0.06, s * 0.03);
    fill(cr, {1, 1, 1, 0.6});
}

// Laid out with the nose up and turned by 45 degrees, so the nose ends at the upper right. Like
// pencil, it leaves the transform changed for its caller to restore.
void rocket(cairo_t* cr, double cx, double cy, double s) {
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, kPi / 4);
    // The flame's narrow tip lies at about 0.23s, just under the body's end at 0.24s, and its wide
    // part points away from the rocket. It comes first so that the body covers the tip.
    flame(cr, 0, s * 0.44, s * 0.5, hex(0xFF7A1E), hex(0xFFE07A));
    cairo_move_to(cr, 0, -s * 0.44);
    cairo_curve_to(cr, s * 0.18, -s * 0.26, s * 0.16, s * 0.1, s * 0.12, s * 0.24);
    cairo_line_to(cr, -s * 0.12, s * 0.24);
    cairo_curve_to(cr, -s * 0.16, s * 0.1, -s * 0.18, -s * 0.26, 0, -s * 0.44);
    fill(cr, hex(0xE8ECF4));
    polygon(cr, {{-s * 0.12, s * 0.06}, {-s * 0.26, s * 0.3}, {-s * 0.12, s * 0.24}});
    fill(cr, hex(0xE5484D));
    polygon(cr, {{s * 0.12, s * 0.06}, {s * 0.26, s * 0.3}, {s * 0.12, s * 0.24}});
    fill(cr, hex(0xE5484D));
    circlePath(cr, 0, -s * 0.1, s * 0.07);
    fill(cr, hex(0x5AA8FF));
}

void water(cairo_t* cr, double cx, double cy, double s) {
    for (int row = 0; row < 3; ++row) {
        double y = cy - s * 0.22 + row * s * 0.22;
        cairo_move_to(cr, cx - s * 0.4, y);
        // Each curve starts and ends at height y and is 0.2s wide, so four of them span the row
        // from -0.4s to 0.4s without a break. The control points lie 0.08s up, which makes a crest
        // of 0.06s.
        for (int i = 0; i < 4; ++i) {
            double x0 = cx - s * 0.4 + i * s * 0.2;
            cairo_curve_to(cr, x0 + s * 0.05, y - s * 0.08, x0 + s * 0.15, y - s * 0.08, x0 + s * 0.2, y);
        }
        stroke(cr, row == 0 ? hex(0xB9ECFF) : hex(0x4FB8F0), s * 0.08);
    }
}

void jumpArrow(cairo_t* cr, double cx, double cy, double s) {
    const WorldPalette& p = palette(0);
    glow(cr, cx, cy, s * 0.5, alpha(p.glow, 0.5));
    polygon(cr, {{cx - s * 0.4, cy},
                 {cx - s * 0.02, cy - s * 0.34},
                 {cx - s * 0.02, cy - s * 0.12},
                 {cx + s * 0.38, cy - s * 0.12},
                 {cx + s * 0.38, cy + s * 0.12},
                 {cx - s * 0.02, cy + s * 0.12},
                 {cx - s * 0.02, cy + s * 0.34}});
    fill(cr, hex(0xFFD760));
}

void bolt(cairo_t* cr, double cx, double cy, double s) {
    glow(cr, cx, cy, s * 0.5, alpha(hex(0x9BE8FF), 0.5));
    polygon(cr, {{cx + s * 0.08, cy - s * 0.44},
                 {cx - s * 0.24, cy + s * 0.04},
                 {cx - s * 0.02, cy + s * 0.04},
                 {cx - s * 0.1, cy + s * 0.44},
                 {cx + s * 0.24, cy - s * 0.06},
                 {cx + s * 0.02, cy - s * 0.06}});
    fill(cr, hex(0xFFF27A));
}

void hero(cairo_t* cr, double cx, double cy, double s) {
    // The Face fields not set here keep their defaults. The false argument below picks the square
    // body.
    Face f;
    f.mouth = Face::Mouth::Grin;
    drawMascot(cr, cx, cy, s * 0.8, hex(0xFFB531), false, f);
}

void spikeSurprise(cairo_t* cr, double cx, double cy, double s) {
    cairo_rectangle(cr, cx - s * 0.45, cy + s * 0.1, s * 0.9, s * 0.3);
    fill(cr, hex(0x6C7486));
    for (int i = -1; i <= 1; ++i) {
        double x = cx + i * s * 0.28;
        polygon(cr, {{x - s * 0.12, cy + s * 0.1}, {x, cy - s * 0.2}, {x + s * 0.12, cy + s * 0.1}});
        setColor(cr, {1, 1, 1, 0.85});
        cairo_set_line_width(cr, s * 0.04);
        cairo_set_dash(cr, std::vector<double>{s * 0.06, s * 0.05}.data(), 2, 0);
        cairo_stroke(cr);
        // Clears the dashes for the solid yellow line drawn after the loop; the pattern would
        // otherwise carry over to it.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_move_to(cr, cx - s * 0.1, cy - s * 0.32);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.46);
    stroke(cr, hex(0xFFD34D), s * 0.05);
    sparkle(cr, cx + s * 0.3, cy - s * 0.32, s * 0.12, hex(0xFFD34D));
}

} // namespace

// Function names convert directly to Icon when their parameters match. belt and drawGem take other
// arguments, so they are wrapped in lambdas that fix the extra values.
void drawEditorIcons(ArtContext& ctx) {
    add(ctx, "iconEdit.png", pencil);
    add(ctx, "iconSave.png", disk);
    add(ctx, "iconOpen.png", folder);
    add(ctx, "iconNew.png", page);
    glyphIcon(ctx, "iconPlay.png", glyphPlay, kWhite, 0.8);
    add(ctx, "iconDel.png", trash);
    add(ctx, "iconMove.png", moveArrows);
    add(ctx, "iconScale.png", scaleArrows);
    add(ctx, "iconRect.png", block);
    add(ctx, "iconRect2.png", cube);
    add(ctx, "iconTeleport.png", portal);
    add(ctx, "iconJump.png", jumpPad);
    add(ctx, "iconTriangle.png", spike);
    glyphIcon(ctx, "iconFinish.png", glyphFlag, kWhite);
    add(ctx, "iconElevatorLeft.png",
        [](cairo_t* cr, double cx, double cy, double s) { belt(cr, cx, cy, s, true); });
    add(ctx, "iconElevatorRight.png",
        [](cairo_t* cr, double cx, double cy, double s) { belt(cr, cx, cy, s, false); });
    add(ctx, "iconActiveButton.png", button);
    add(ctx, "iconIce.png", ice);
    add(ctx, "iconFirePlatform.png", firePlatform);
    add(ctx, "iconGum.png", gum);
    add(ctx, "iconStar.png",
        [](cairo_t* cr, double cx, double cy, double s) { drawGem(cr, cx, cy, s * 0.86, s * 0.78, true); });
    add(ctx, "iconRocket.png", rocket);
    add(ctx, "iconWater.png", water);
    add(ctx, "iconArrow.png", jumpArrow);
    add(ctx, "iconLightning.png", bolt);
    add(ctx, "iconHero.png", hero);
    add(ctx, "iconSpikeSurprise.png", spikeSurprise);

    // The open pop-up's pointer: a white triangle pointing up at the button it came from.
    ctx.image("editor/triangle.png", 24, 14, [](cairo_t* cr, double w, double h) {
        // The tip stops half a unit below the picture's top edge, while the base lies exactly on
        // the bottom edge.
        polygon(cr, {{0, h}, {w / 2, 0.5}, {w, h}});
        fill(cr, kWhite);
    });
    // The name box's nine-slice: white with a light grey edge and round corners (6 units).
    ctx.image("editor/whiteRect.png", 24, 24, [](cairo_t* cr, double w, double h) {
        // The half unit inset puts the 1 unit line exactly between 0 and 1, so the picture's
        // border doesn't cut it.
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
        setColor(cr, kWhite);
        // Keeps the path, so the edge is stroked along the same outline that was filled.
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xB8C0CC));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
}

} // namespace assetgen::art::menu
