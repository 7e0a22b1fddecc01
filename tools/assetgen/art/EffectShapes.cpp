// Region pictures of the effect skeletons: lights, rings, bolts, flames, smoke and gems.
#include "EffectShapes.h"

#include <cmath>

namespace assetgen::art {

namespace {
constexpr double kPi = 3.14159265358979323846;

// A jagged line from (x0,y0) to (x1,y1) with `n` kinks of up to `amp` sideways.
void jagged(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1, int n, double amp) {
    // Only builds the path; the caller strokes it. The two ends must differ, because the sideways
    // direction is found by dividing by the length.
    double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    double nx = -dy / len, ny = dx / len;
    cairo_move_to(cr, x0, y0);
    // n is the number of equal steps, and the points between them are pushed sideways: 5 moves
    // those at 0.2, 0.4, 0.6 and 0.8 of the way. The ends stay exact, so bolts start right at the
    // centre.
    for (int i = 1; i < n; ++i) {
        double t = double(i) / n, o = rng.range(-amp, amp);
        cairo_line_to(cr, x0 + dx * t + nx * o, y0 + dy * t + ny * o);
    }
    cairo_line_to(cr, x1, y1);
}

// Strokes the current path three times, widest first, so a translucent halo, a pale band and a
// white core lie on top of each other. The first two strokes must preserve the path, and the last
// one uses it up. A width of 1 gives lines of 3, 1.6 and 0.7. The mitred joins keep the kinks
// sharp, and that setting stays on cr afterwards.
void electricStroke(cairo_t* cr, double width) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    setColor(cr, alpha(hex(0x7FE9FF), 0.45));
    cairo_set_line_width(cr, width * 3);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xBFF8FF));
    cairo_set_line_width(cr, width * 1.6);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xFFFFFF));
    cairo_set_line_width(cr, width * 0.7);
    cairo_stroke(cr);
}
} // namespace

// White fading to nothing, so the slot colour alone decides the hue. The same picture function
// serves the portal, spark, gem, fire and zap glows.
void drawSoftGlow(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Drawing a unit circle under this scale lets the glow fill any w by h, as an ellipse if they
    // differ. The restore keeps the scale from reaching later drawing.
    cairo_scale(cr, w / 2, h / 2);
    circlePath(cr, 0, 0, 1);
    fillRadial(cr, 0, 0, 1,
               {{0, {1, 1, 1, 1}}, {0.3, {1, 1, 1, 0.7}}, {0.65, {1, 1, 1, 0.22}}, {1, {1, 1, 1, 0}}});
    cairo_restore(cr);
}

void drawBurstRing(cairo_t* cr, double w, double h) {
    // The inset leaves room for what straddles the ring: the wide stroke reaches 0.42w + 0.04w =
    // 0.46w from the centre and the star tips 0.47w, both inside the half width of 0.5w.
    double cx = w / 2, cy = h / 2, r = w / 2 - w * 0.08;
    circlePath(cr, cx, cy, r);
    setColor(cr, {1, 1, 1, 0.35});
    cairo_set_line_width(cr, w * 0.08);
    cairo_stroke(cr);
    circlePath(cr, cx, cy, r);
    setColor(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, w * 0.025);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4 + 0.2;
        starPath(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, w * 0.05, w * 0.012, 4);
        setColor(cr, {1, 1, 1, 1});
        cairo_fill(cr);
    }
}

void drawPortalRing(cairo_t* cr, double w, double h) {
    // The inset is half of the 16 wide soft band, which therefore ends exactly at the edge of the
    // picture.
    double cx = w / 2, cy = h / 2, r = w / 2 - 8;
    circlePath(cr, cx, cy, r);
    setColor(cr, {1, 1, 1, 0.35});
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    // The dark disc is filled after the soft band and dims its inner half, so the light seems to
    // spill outwards only. The crisp rim goes on last, over the edge of the disc.
    circlePath(cr, cx, cy, r);
    fillRadial(cr, cx, cy, r,
               {{0, {0.5, 0.5, 0.6, 0.5}}, {0.7, {0.3, 0.3, 0.42, 0.7}}, {1, {0.16, 0.16, 0.26, 0.85}}});
    circlePath(cr, cx, cy, r);
    setColor(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r - 1, kPi * 1.1, kPi * 1.5);
    setColor(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void drawPortalSwirl(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, R = w / 2 - 2;
    for (int arm = 0; arm < 3; ++arm) {
        double base = arm * 2 * kPi / 3;
        cairo_move_to(cr, cx, cy);
        // Adding 0.05 repeatedly can land slightly above 1, so the small margin in the limit keeps
        // the last point, the one at the full radius.
        for (double t = 0; t <= 1.0001; t += 0.05) {
            // Angle and radius both grow with t, which gives an evenly opening spiral. Each arm
            // turns 2.6 radians, about 149 degrees, on its way out.
            double a = base + t * 2.6, r = t * R;
            cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        }
        setColor(cr, {1, 1, 1, 0.95});
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    glow(cr, cx, cy, R * 0.6, {1, 1, 1, 0.6});
}

void drawBoltBall(cairo_t* cr, double w, double h, int variant) {
    // A fixed seed for each variant makes every run draw the same bolts. jagged draws from the
    // same generator, so adding or moving a random call changes all the bolts after it.
    Rng rng(4000 + uint64_t(variant));
    double cx = w / 2, cy = h / 2, r = w / 2 - w * 0.06;
    // Odd variants get 5 bolts and even ones 4, so swapping pictures also changes the number of
    // bolts.
    int n = 4 + variant % 2;
    for (int i = 0; i < n; ++i) {
        // The jitter is smaller than half the spacing, which is about 1.26 radians for 5 bolts, so
        // neighbours may lean together but cannot change places.
        double a = i * 2 * kPi / n + rng.range(-0.4, 0.4);
        double len = r * rng.range(0.7, 1.0);
        jagged(cr, rng, cx, cy, cx + std::cos(a) * len, cy + std::sin(a) * len, 5, w * 0.06);
        electricStroke(cr, w * 0.016);
    }
}

void drawHotCore(cairo_t* cr, double w, double h) {
    circlePath(cr, w / 2, h / 2, w / 2);
    fillRadial(cr, w / 2, h / 2, w / 2, {{0, {1, 1, 1, 1}}, {0.45, hex(0xDFFBFF)}, {1, hex(0x7FE9FF, 0)}});
}

void drawExhaust(cairo_t* cr, double w, double h, int variant) {
    // The wide end is at the right, against the rocket, and the point at the left. Variant 0 stops
    // at 8 and the other reaches 2, so in a 70 wide picture the flame is 62 or 68 long.
    double tip = variant ? 2 : 8, mid = h / 2;
    cairo_move_to(cr, w, mid - h * 0.42);
    cairo_curve_to(cr, w * 0.5, mid - h * 0.5, tip + 10, mid - h * 0.15, tip, mid);
    cairo_curve_to(cr, tip + 10, mid + h * 0.15, w * 0.5, mid + h * 0.5, w, mid + h * 0.42);
    cairo_close_path(cr);
    // Runs from right to left, so the flame is white at the nozzle and fully transparent at its
    // tip.
    fillLinear(
        cr, w, 0, tip, 0,
        {{0, hex(0xFFFFFF)}, {0.25, hex(0xFFE070)}, {0.7, hex(0xFF7A2E, 0.85)}, {1, hex(0xFF4A1E, 0)}});
}

void drawRocketBody(cairo_t* cr, double w, double h) {
    // The hull takes half the height, and the fins use the rest, up to 1 unit from the top and
    // bottom edges.
    double mid = h / 2, bh = h * 0.5;
    // fins
    for (double s : {-1.0, 1.0}) {
        polygon(cr, {{8, mid + s * bh * 0.4},
                     {30, mid + s * bh * 0.45},
                     {14, mid + s * (h / 2 - 1)},
                     {2, mid + s * (h / 2 - 1)}});
        fillVertical(cr, 0, h, hex(0xFF5A5A), hex(0xB02030));
    }
    // fuselage with a rounded nose
    cairo_move_to(cr, 10, mid - bh / 2);
    cairo_line_to(cr, w * 0.7, mid - bh / 2);
    cairo_curve_to(cr, w * 0.88, mid - bh / 2, w - 2, mid - bh * 0.2, w - 2, mid);
    cairo_curve_to(cr, w - 2, mid + bh * 0.2, w * 0.88, mid + bh / 2, w * 0.7, mid + bh / 2);
    cairo_line_to(cr, 10, mid + bh / 2);
    cairo_close_path(cr);
    fillVertical(cr, mid - bh / 2, mid + bh / 2, hex(0xF4F6FA), hex(0x9AA2B4));
    // nose cone colour and band
    cairo_save(cr);
    // Repeats the hull outline as a clip, so the plain rectangles below come out as a curved nose
    // and a band that fit the hull. If the hull's shape changes, both copies of the path must
    // change together. The restore lifts the clip again.
    cairo_move_to(cr, 10, mid - bh / 2);
    cairo_line_to(cr, w * 0.7, mid - bh / 2);
    cairo_curve_to(cr, w * 0.88, mid - bh / 2, w - 2, mid - bh * 0.2, w - 2, mid);
    cairo_curve_to(cr, w - 2, mid + bh * 0.2, w * 0.88, mid + bh / 2, w * 0.7, mid + bh / 2);
    cairo_line_to(cr, 10, mid + bh / 2);
    cairo_close_path(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, w * 0.76, 0, w, h);
    fillVertical(cr, 0, h, hex(0xFF6A5A), hex(0xB02030));
    cairo_rectangle(cr, 18, 0, 8, h);
    fillVertical(cr, 0, h, hex(0xFF6A5A), hex(0xB02030));
    cairo_restore(cr);
    // window
    circlePath(cr, w * 0.55, mid, bh * 0.26);
    // The light centre lies left of and above the middle of the window, so the glass looks
    // rounded.
    fillRadial(cr, w * 0.53, mid - 3, bh * 0.3, {{0, hex(0xDFF8FF)}, {1, hex(0x3A78C0)}});
    circlePath(cr, w * 0.55, mid, bh * 0.26);
    outline(cr, hex(0x5A6272), 2.5);
    cairo_new_path(cr);
    roundedRect(cr, 14, mid - bh / 2 + 3, w * 0.6, 4, 2);
    setColor(cr, {1, 1, 1, 0.7});
    cairo_fill(cr);
}

void drawFireball(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2;
    Rng rng(4400);
    for (int i = 0; i < 9; ++i) {
        double a = i * 2 * kPi / 9, d = w * rng.range(0.16, 0.24), r = w * rng.range(0.16, 0.22);
        circlePath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r);
        // All nine lumps share one gradient centred on the picture, so their overlaps blend into a
        // single ball. Its radius of 0.46w equals the furthest a lump can reach, 0.24w + 0.22w.
        fillRadial(cr, cx, cy, w * 0.46,
                   {{0, hex(0xFFF6C0)}, {0.45, hex(0xFFB040)}, {0.8, hex(0xFF5A1E)}, {1, hex(0xC02810)}});
    }
    circlePath(cr, cx, cy, w * 0.24);
    fillRadial(cr, cx, cy, w * 0.24, {{0, {1, 1, 1, 1}}, {1, hex(0xFFE070, 0.6)}});
}

void drawSmokePuff(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2;
    Rng rng(4500);
    for (int i = 0; i < 7; ++i) {
        double a = i * 2 * kPi / 7, d = w * 0.2, r = w * rng.range(0.17, 0.24);
        circlePath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r);
        // Lit from the upper left through one gradient shared by all puffs. The picture stays grey
        // so that the slot colour can tint it.
        fillRadial(cr, cx - w * 0.1, cy - h * 0.15, w * 0.55,
                   {{0, {1, 1, 1, 0.95}}, {1, {0.7, 0.7, 0.72, 0.85}}});
    }
}

void drawSparkStreak(cairo_t* cr, double w, double h) {
    // Points along +x, widest at 0.7 of its length, and fades in from a clear tail, so on its bone
    // the bright end leads outwards.
    polygon(cr, {{0, h / 2}, {w * 0.7, 0.5}, {w, h / 2}, {w * 0.7, h - 0.5}});
    fillLinear(cr, 0, 0, w, 0, {{0, {1, 1, 1, 0}}, {0.7, {1, 1, 1, 1}}, {1, {1, 1, 1, 1}}});
}

void drawGem(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2;
    // The facets below are built from these few levels and half widths, so neighbours share their
    // corners exactly. At 96 by 84 the half width is 45, the table reaches 24.96 either side, and
    // the crown ends at 30.24.
    double top = 3, crown = h * 0.36, bottom = h - 3, half = w / 2 - 3, table = w * 0.26;
    halo(
        cr, [&](cairo_t* c) { gemPath(c, cx, cy, w - 6, h - 6); }, hex(0x9FF4FF, 0.6), 4, 5);
    // pavilion facets
    polygon(cr, {{cx - half, crown}, {cx, bottom}, {cx - table * 0.5, crown}});
    setColor(cr, hex(0x2FB8E8));
    cairo_fill(cr);
    polygon(cr, {{cx - table * 0.5, crown}, {cx, bottom}, {cx + table * 0.5, crown}});
    setColor(cr, hex(0x5AD8FF));
    cairo_fill(cr);
    polygon(cr, {{cx + table * 0.5, crown}, {cx, bottom}, {cx + half, crown}});
    setColor(cr, hex(0x1A86C8));
    cairo_fill(cr);
    // crown facets
    polygon(cr, {{cx - table, top}, {cx - half, crown}, {cx - table * 0.5, crown}});
    setColor(cr, hex(0x9FEEFF));
    cairo_fill(cr);
    polygon(cr, {{cx - table, top}, {cx + table, top}, {cx + table * 0.5, crown}, {cx - table * 0.5, crown}});
    setColor(cr, hex(0xDFFBFF));
    cairo_fill(cr);
    polygon(cr, {{cx + table, top}, {cx + half, crown}, {cx + table * 0.5, crown}});
    setColor(cr, hex(0x6FD8FF));
    cairo_fill(cr);
    // The outline goes over the finished facets, so it covers their outer edges.
    gemPath(cr, cx, cy, w - 6, h - 6);
    setColor(cr, hex(0x1468A8));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - table * 0.7, top + 5);
    cairo_line_to(cr, cx - table * 0.1, top + 5);
    setColor(cr, {1, 1, 1, 0.95});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void drawTwinkle(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, w / 2, {1, 1, 1, 0.6});
    starPath(cr, w / 2, h / 2, w / 2, w * 0.08, 4);
    setColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}

void drawShard(cairo_t* cr, double w, double h) {
    polygon(cr, {{1, h * 0.5}, {w * 0.45, 1}, {w - 1, h * 0.35}, {w * 0.6, h - 1}});
    fillLinear(cr, 0, 0, w, h, {{0, hex(0xDFFBFF)}, {1, hex(0x2FB8E8)}});
}

void drawSpeedLine(cairo_t* cr, double w, double h) {
    // The corner radius is half the bar's height, so the ends are fully round. The opaque end is
    // at the left, the way the lines travel, and the tail clears to the right.
    roundedRect(cr, 0, h * 0.25, w, h * 0.5, h * 0.25);
    fillLinear(cr, 0, 0, w, 0, {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}});
}

void drawChevron(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.8, h * 0.12);
    cairo_line_to(cr, w * 0.25, h * 0.5);
    cairo_line_to(cr, w * 0.8, h * 0.88);
    setColor(cr, {1, 1, 1, 0.45});
    cairo_set_line_width(cr, w * 0.22);
    // Keeps the path so that the narrow bright stroke follows the same line inside the wide faint
    // one.
    cairo_stroke_preserve(cr);
    setColor(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, w * 0.11);
    cairo_stroke(cr);
}

void drawFlameTongue(cairo_t* cr, double w, double h) {
    double cx = w / 2;
    // Cairo's y grows downwards, so this is the tip at the top and the round base lies near h. The
    // right and left curves mirror each other about cx; the gradient is palest at the base, where
    // the fire is hottest.
    cairo_move_to(cr, cx, 2);
    cairo_curve_to(cr, cx + w * 0.15, h * 0.3, w - 4, h * 0.5, w - 6, h * 0.72);
    cairo_curve_to(cr, w - 8, h - 4, 8, h - 4, 6, h * 0.72);
    cairo_curve_to(cr, 4, h * 0.5, cx - w * 0.15, h * 0.3, cx, 2);
    cairo_close_path(cr);
    fillLinear(cr, 0, 0, 0, h,
               {{0, hex(0xFF4A1E, 0.6)}, {0.35, hex(0xFF7A2E)}, {0.75, hex(0xFFD050)}, {1, hex(0xFFF6C0)}});
    cairo_move_to(cr, cx, h * 0.4);
    cairo_curve_to(cr, cx + w * 0.2, h * 0.6, cx + w * 0.22, h * 0.8, cx, h - 10);
    cairo_curve_to(cr, cx - w * 0.22, h * 0.8, cx - w * 0.2, h * 0.6, cx, h * 0.4);
    cairo_close_path(cr);
    setColor(cr, {1, 1, 0.85, 0.85});
    cairo_fill(cr);
}

void drawEmber(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, w / 2, {1, 1, 1, 0.7});
    circlePath(cr, w / 2, h / 2, w * 0.2);
    setColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}

void drawZapOutline(cairo_t* cr, double w, double h, bool round, int variant) {
    // Gives each of the four outlines its own seed, 4700 and 4701 for the squares and 4710 and
    // 4711 for the rings, so their jitter differs but repeats from run to run.
    Rng rng(4700 + uint64_t(variant) + (round ? 10 : 0));
    double cx = w / 2, cy = h / 2, r = w / 2 - w * 0.1;
    std::vector<std::pair<double, double>> pts;
    // A multiple of 4, so the square gets 7 points a side and a point falls at the start of each
    // side.
    const int n = 28;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / n, o = rng.range(-w * 0.035, w * 0.035);
        if (round) {
            double a = t * 2 * kPi;
            pts.emplace_back(cx + std::cos(a) * (r + o), cy + std::sin(a) * (r + o));
        } else {
            // walk the square's perimeter
            double p = t * 4, s = r * 0.9;
            // The whole part of p picks the side and the rest is the way along it. Point 10 has p
            // = 40 / 28 = 1.43, so side 1 with f = 0.43 and y = -0.14s. Since i stays below n, p
            // stays below 4 and the default case is the fourth side. The offset o always acts
            // across the side.
            int side = int(p);
            double f = p - side;
            double x = 0, y = 0;
            switch (side) {
            case 0:
                x = -s + 2 * s * f, y = -s + o;
                break;
            case 1:
                x = s + o, y = -s + 2 * s * f;
                break;
            case 2:
                x = s - 2 * s * f, y = s + o;
                break;
            default:
                x = -s + o, y = s - 2 * s * f;
                break;
            }
            pts.emplace_back(cx + x, cy + y);
        }
    }
    polygon(cr, pts);
    electricStroke(cr, w * 0.014);
}

} // namespace assetgen::art
