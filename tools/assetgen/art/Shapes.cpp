// Paths, fills, lights and faces: the few strokes every picture of the game is made of.
#include "ArtKit.h"

#include <algorithm>
#include <cmath>

namespace assetgen::art {

namespace {
// Holds the shared drawing steps on top of cairo. Path helpers only add shapes to the context's
// current path; the gradient fills paint that path and use it up, while outline keeps it. halo and
// dropShadow take a function instead of a path, because they paint the same shape several times
// over. drawFace puts a face together from these pieces, sizing its parts from one number. Since
// the path belongs to the context and not to a call, a shape left pending can get painted along
// with the next one.
constexpr double kPi = 3.14159265358979323846;

void addStops(cairo_pattern_t* p, const std::vector<Stop>& stops) {
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, s.color.r, s.color.g, s.color.b, s.color.a);
}

// Takes over the caller's reference to p. The context holds its own after cairo_set_source, so the
// destroy here does not pull the pattern from under it; callers must not touch p afterwards.
void fillWith(cairo_t* cr, cairo_pattern_t* p) {
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}
} // namespace

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A corner can take at most half the shorter side: 5 asked on a box of 8 by 4 becomes 2, and a
    // negative radius becomes 0. Without the limit the arcs would overlap.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a new subpath the first arc would be joined by a line to whatever point is current.
    // The straight sides come from cairo itself, which links one arc's end to the next one's
    // start.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& pts) {
    if (pts.empty()) return;
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].first, pts[i].second);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int n, double rotDeg) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 2 * n; ++i) {
        // The -90 turns the first tip upwards. Tips and notches alternate, so n = 5 gives ten
        // corners 36 degrees apart.
        double a = (rotDeg - 90.0) * kPi / 180.0 + i * kPi / n;
        double r = (i % 2 == 0) ? ro : ri;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    polygon(cr, pts);
}

void gemPath(cairo_t* cr, double cx, double cy, double w, double h) {
    double top = cy - h / 2, crown = cy - h / 2 + h * 0.32;
    polygon(cr, {{cx - w * 0.28, top},
                 {cx + w * 0.28, top},
                 {cx + w / 2, crown},
                 {cx, cy + h / 2},
                 {cx - w / 2, crown}});
}

void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const std::vector<Stop>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    fillWith(cr, p);
}

void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    fillLinear(cr, 0, y0, 0, y1, {{0, top}, {1, bottom}});
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, const std::vector<Stop>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(r, 1e-3));
    addStops(p, stops);
    fillWith(cr, p);
}

void glow(cairo_t* cr, double cx, double cy, double r, const Rgba& color) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(r, 1e-3));
    cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, color.a);
    // A straight ramp would stand at 0.65 here; 0.55 makes the light fall off sooner near the
    // core. The colour stays the same out to the edge and only opacity drops.
    cairo_pattern_add_color_stop_rgba(p, 0.35, color.r, color.g, color.b, color.a * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
    cairo_save(cr);
    cairo_rectangle(cr, cx - r, cy - r, 2 * r, 2 * r); // nothing is painted beyond r; skip it
    cairo_clip(cr);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

void glowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgba& color) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale cannot be inverted and would put the cairo context into a lasting error, so
    // flat or empty ellipses get a tiny size instead.
    cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
    glow(cr, 0, 0, 1, color);
    cairo_restore(cr);
}

void halo(cairo_t* cr, const std::function<void(cairo_t*)>& path, const Rgba& color, double radius,
          int steps) {
    steps = std::max(1, steps);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Widest, faintest pen first; the overlapping pens build a smooth falloff towards the shape.
    for (int i = steps; i >= 1; --i) {
        // With 4 steps t runs 1, 0.75, 0.5, 0.25 and the opacity factors are 0.06, 0.16, 0.26,
        // 0.36. The widest pen is twice the radius because half of a stroke falls on each side of
        // the path.
        double t = double(i) / steps;
        cairo_new_path(cr);
        path(cr);
        setColor(cr, alpha(color, color.a * (1.6 / steps) * (1.15 - t)));
        cairo_set_line_width(cr, 2 * radius * t);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Paint it before the shape that casts it. The path function must only add to the path: it runs
// six times for the soft edge and once for the solid core, with soft at 0 leaving the core alone.
void dropShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dx, double dy, double soft,
                const Rgba& color) {
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    if (soft > 0) halo(cr, path, color, soft, 6);
    cairo_new_path(cr);
    path(cr);
    setColor(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
}

void outline(cairo_t* cr, const Rgba& color, double width) {
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength) {
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, r);
    fillLinear(cr, 0, y, 0, y + h, {{0, {1, 1, 1, strength}}, {1, {1, 1, 1, 0}}});
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------
// Faces: the hero's personality is mostly in its eyes, so they get the most care.
// ---------------------------------------------------------------------------------------

namespace {

// The pupil's offset is at most 0.35 r for looks from -1 to 1; with its radius of 0.62 r and the
// drop of 0.1 r it still fits in the white. The glint is placed from the pupil, so it follows the
// look sideways.
void roundEye(cairo_t* cr, double x, double y, double r, const Face& f) {
    circlePath(cr, x, y, r);
    setColor(cr, f.eyeWhite);
    cairo_fill(cr);
    double px = x + f.lookX * r * 0.35;
    circlePath(cr, px, y + r * 0.1, r * 0.62);
    setColor(cr, f.ink);
    cairo_fill(cr);
    circlePath(cr, px - r * 0.22, y - r * 0.2, r * 0.22);
    setColor(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
}

// Angles between pi and 2 pi are the top of a circle because y points down, so up gives an arch
// and the other case a cup. The centre is shifted the opposite way to keep the arc near the eye's
// middle.
void arcEye(cairo_t* cr, double x, double y, double r, const Face& f, bool up) {
    cairo_new_path(cr);
    if (up)
        cairo_arc(cr, x, y + r * 0.45, r * 0.85, kPi * 1.15, kPi * 1.85);
    else
        cairo_arc(cr, x, y - r * 0.35, r * 0.85, kPi * 0.15, kPi * 0.85);
    setColor(cr, f.ink);
    cairo_set_line_width(cr, r * 0.5);
    cairo_stroke(cr);
}

} // namespace

void drawFace(cairo_t* cr, double cx, double cy, double size, const Face& f) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // For size 16 the eyes sit 4.32 to each side, 1.28 above cy, with radius 2.56.
    double ex = size * 0.27, er = size * 0.16, ey = cy - size * 0.08;
    double lx = cx - ex, rx = cx + ex;

    if (f.cheeks) {
        for (double x : {lx - er * 0.5, rx + er * 0.5}) {
            cairo_save(cr);
            cairo_translate(cr, x, ey + er * 1.7);
            cairo_scale(cr, er * 1.0, er * 0.6);
            circlePath(cr, 0, 0, 1);
            cairo_restore(cr);
            setColor(cr, f.cheek);
            cairo_fill(cr);
        }
    }

    switch (f.eyes) {
    case Face::Eyes::Round:
        roundEye(cr, lx, ey, er, f);
        roundEye(cr, rx, ey, er, f);
        break;
    case Face::Eyes::Happy:
        arcEye(cr, lx, ey, er, f, true);
        arcEye(cr, rx, ey, er, f, true);
        break;
    case Face::Eyes::Wink:
        roundEye(cr, lx, ey, er, f);
        arcEye(cr, rx, ey, er, f, true);
        break;
    case Face::Eyes::Sleepy:
        for (double x : {lx, rx}) {
            circlePath(cr, x, ey, er);
            setColor(cr, f.eyeWhite);
            cairo_fill(cr);
            circlePath(cr, x + f.lookX * er * 0.3, ey + er * 0.3, er * 0.55);
            setColor(cr, f.ink);
            cairo_fill(cr);
            // heavy lid over the upper half
            cairo_save(cr);
            // The clip circle is slightly larger than the eye so that no white shows around the
            // lid. It must be undone per eye, or the second eye would fall outside it.
            circlePath(cr, x, ey, er * 1.05);
            cairo_clip(cr);
            cairo_rectangle(cr, x - er * 1.2, ey - er * 1.2, er * 2.4, er * 1.2);
            setColor(cr, darken(f.ink, 0));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        break;
    case Face::Eyes::Angry:
        roundEye(cr, lx, ey, er, f);
        roundEye(cr, rx, ey, er, f);
        cairo_new_path(cr);
        cairo_move_to(cr, lx - er * 1.1, ey - er * 1.5);
        cairo_line_to(cr, lx + er * 0.9, ey - er * 0.9);
        cairo_move_to(cr, rx + er * 1.1, ey - er * 1.5);
        cairo_line_to(cr, rx - er * 0.9, ey - er * 0.9);
        setColor(cr, f.ink);
        cairo_set_line_width(cr, er * 0.5);
        cairo_stroke(cr);
        break;
    case Face::Eyes::Star:
        for (double x : {lx, rx}) {
            starPath(cr, x, ey, er * 1.25, er * 0.55, 5);
            setColor(cr, f.ink);
            cairo_fill(cr);
            circlePath(cr, x - er * 0.25, ey - er * 0.25, er * 0.2);
            setColor(cr, {1, 1, 1, 0.9});
            cairo_fill(cr);
        }
        break;
    case Face::Eyes::Visor: {
        double vw = ex * 2 + er * 3.2, vh = er * 1.9;
        roundedRect(cr, cx - vw / 2, ey - vh / 2, vw, vh, vh / 2);
        setColor(cr, f.ink);
        cairo_fill(cr);
        for (double x : {lx, rx}) {
            roundedRect(cr, x - er * 0.7, ey - er * 0.3, er * 1.4, er * 0.6, er * 0.3);
            setColor(cr, f.eyeWhite);
            cairo_fill(cr);
        }
        break;
    }
    }

    double my = cy + size * 0.26, mw = size * 0.36;
    setColor(cr, f.ink);
    cairo_set_line_width(cr, er * 0.45);
    switch (f.mouth) {
    case Face::Mouth::Smile:
        cairo_new_path(cr);
        cairo_arc(cr, cx, my - mw * 0.55, mw * 0.7, kPi * 0.2, kPi * 0.8);
        cairo_stroke(cr);
        break;
    case Face::Mouth::Grin:
        cairo_new_path(cr);
        cairo_move_to(cr, cx - mw * 0.6, my - mw * 0.12);
        cairo_line_to(cr, cx + mw * 0.6, my - mw * 0.12);
        cairo_arc(cr, cx, my - mw * 0.12, mw * 0.6, 0, kPi);
        cairo_close_path(cr);
        // The path is kept so it can become the clip that holds teeth and tongue inside the mouth.
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - mw, my - mw * 0.2, mw * 2, mw * 0.22);
        setColor(cr, {1, 1, 1, 1});
        cairo_fill(cr);
        circlePath(cr, cx, my + mw * 0.45, mw * 0.32);
        setColor(cr, f.cheek.a > 0 ? alpha(f.cheek, 1) : rgb(240, 110, 120));
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        break;
    case Face::Mouth::Open:
        cairo_save(cr);
        cairo_translate(cr, cx, my);
        cairo_scale(cr, mw * 0.32, mw * 0.4);
        circlePath(cr, 0, 0, 1);
        cairo_restore(cr);
        cairo_fill(cr);
        break;
    case Face::Mouth::Flat:
        cairo_new_path(cr);
        cairo_move_to(cr, cx - mw * 0.35, my);
        cairo_line_to(cr, cx + mw * 0.35, my);
        cairo_stroke(cr);
        break;
    case Face::Mouth::Cat:
        cairo_new_path(cr);
        cairo_arc(cr, cx - mw * 0.22, my - mw * 0.05, mw * 0.22, kPi * 0.1, kPi * 0.95);
        // Without this, cairo would draw a line from the left arc's end at the far left to the
        // right arc's start at the far right, straight across the mouth.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + mw * 0.22, my - mw * 0.05, mw * 0.22, kPi * 0.05, kPi * 0.9);
        cairo_stroke(cr);
        break;
    case Face::Mouth::Tongue:
        cairo_new_path(cr);
        cairo_arc(cr, cx, my - mw * 0.5, mw * 0.62, kPi * 0.18, kPi * 0.82);
        cairo_stroke(cr);
        roundedRect(cr, cx + mw * 0.02, my - mw * 0.02, mw * 0.34, mw * 0.42, mw * 0.17);
        setColor(cr, rgb(240, 96, 118));
        cairo_fill(cr);
        break;
    case Face::Mouth::None:
        break;
    }
    cairo_restore(cr);
}

} // namespace assetgen::art
