// The menus' button family, lettering, mascot, gem, gift and icon glyphs.
#include "menu_Kit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen::art::menu {

namespace {
constexpr double kPi = 3.14159265358979323846;

// The rule stays in the context until it is changed or restored, so callers set it between save
// and restore. Even-odd turns a shape nested in another into a hole, which the home, gear and
// gamepad glyphs use.
void fillRule(cairo_t* cr, bool evenOdd) {
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

// Consumes the path and leaves round caps, round joins and the width set in the context. Several
// glyphs fill a shape and then stroke it in the same colour: this rounds the corners and grows the
// shape by half the line width.
void strokeWith(cairo_t* cr, const Rgba& c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void fillWith(cairo_t* cr, const Rgba& c) {
    setColor(cr, c);
    cairo_fill(cr);
}

// Builds a unit circle under a stretched transform and restores before returning. The path
// survives the restore, so the caller strokes it with an undistorted pen. Neither radius may be
// zero, since cairo rejects a scale that can't be inverted.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double rotRad = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotRad);
    cairo_scale(cr, rx, ry);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
}

// Hinting is switched off for shapes and metrics, so letter advances grow in proportion to the
// size instead of snapping to whole pixels. It changes the context's font, which is why its
// callers wrap it in save and restore.
void selectFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "Roboto Condensed", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, fo);
    // cairo_set_font_options copies the options, so this object still belongs to us and has to be
    // freed here.
    cairo_font_options_destroy(fo);
}
} // namespace

// ---------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------

Rgba inkSlate() {
    return hex(0x2E3A58);
}
Rgba offRed() {
    return hex(0xE5484D);
}

// Each style is a function-local static: it is built on the first call and the returned reference
// stays valid afterwards. The colours are given by position, so reordering ChipStyle's fields
// would silently recolour the buttons.
const ChipStyle& chipWhite() {
    static const ChipStyle s{hex(0xFFFFFF), hex(0xE4EAF4), hex(0xA9B6CE), inkSlate()};
    return s;
}
const ChipStyle& chipGreen() {
    static const ChipStyle s{hex(0x6BE38F), hex(0x2FB766), hex(0x1D7F48), hex(0xFFFFFF)};
    return s;
}
const ChipStyle& chipGold() {
    static const ChipStyle s{hex(0xFFE27A), hex(0xFFA726), hex(0xD26A12), hex(0xFFFFFF)};
    return s;
}
const ChipStyle& chipOff() {
    static const ChipStyle s{hex(0xD9DEE7), hex(0xB3BBC9), hex(0x838DA0), hex(0x6E7789)};
    return s;
}
// All four colours are pure greys with equal red, green and blue. A tint multiplied over them
// therefore keeps its own hue.
const ChipStyle& chipTint() {
    static const ChipStyle s{hex(0xFFFFFF), hex(0xF0F0F0), hex(0xB4B4B4), hex(0x3A3A3A)};
    return s;
}

// ---------------------------------------------------------------------------------------
// Button bodies
// ---------------------------------------------------------------------------------------

void roundChip(cairo_t* cr, double cx, double cy, double r, const ChipStyle& st, bool glowRing) {
    // Returns a path builder for the disc at height y. The inner lambda copies its values, because
    // it outlives the call that creates it; capturing y by reference would leave it dangling.
    auto disc = [&](double y) { return [=](cairo_t* c) { circlePath(c, cx, y, r); }; };
    if (glowRing) halo(cr, disc(cy + r * 0.04), {1, 1, 1, 0.30}, r * 0.1, 6);
    dropShadow(cr, disc(cy + r * 0.14), 0, 0, r * 0.06, {0, 0, 0, 0.16});
    // The rim is a disc of the same radius, moved down by 0.08r. The face covers the rest of it,
    // so a crescent shows at the bottom: 8 units deep for r = 100.
    circlePath(cr, cx, cy + r * 0.08, r);
    fillWith(cr, st.rim);
    circlePath(cr, cx, cy, r);
    fillLinear(cr, 0, cy - r, 0, cy + r, {{0, st.top}, {1, st.bottom}});
    // light rim on the upper edge and a soft gloss cap
    cairo_save(cr);
    circlePath(cr, cx, cy, r);
    cairo_clip(cr);
    // The gloss ellipse reaches from 0.98r to 0.06r above the centre. Its gradient runs out at
    // 0.05r, so the gloss has faded to almost nothing at its lower edge and shows no hard border.
    ellipsePath(cr, cx, cy - r * 0.52, r * 0.78, r * 0.46);
    fillLinear(cr, 0, cy - r, 0, cy - r * 0.05, {{0, {1, 1, 1, 0.55}}, {1, {1, 1, 1, 0}}});
    circlePath(cr, cx, cy, r - r * 0.03);
    strokeWith(cr, alpha(lighten(st.top, 0.6), 0.7), r * 0.05);
    // A cairo clip can be narrowed but not widened again, so this restore is what lets later
    // drawing leave the disc.
    cairo_restore(cr);
}

void pillChip(cairo_t* cr, double x, double y, double w, double h, const ChipStyle& st, double* faceCy) {
    // For h = 100 the margin is 5, the face is 82 high and the rim drops 6 below it. The face then
    // covers 5 to 87 and the rim ends at 93, which leaves the last 7 units for halo and shadow.
    double m = h * 0.05, fh = h * 0.82, base = h * 0.06;
    double fx = x + m, fy = y + m, fw = w - 2 * m, r = fh / 2;
    auto pill = [=](double dy) { return [=](cairo_t* c) { roundedRect(c, fx, fy + dy, fw, fh, r); }; };
    halo(cr, pill(base * 0.5), {1, 1, 1, 0.30}, m * 0.9, 6);
    dropShadow(cr, pill(base * 1.6), 0, 0, m * 0.6, {0, 0, 0, 0.16});
    roundedRect(cr, fx, fy + base, fw, fh, r);
    fillWith(cr, st.rim);
    roundedRect(cr, fx, fy, fw, fh, r);
    fillLinear(cr, 0, fy, 0, fy + fh, {{0, st.top}, {1, st.bottom}});
    cairo_save(cr);
    roundedRect(cr, fx, fy, fw, fh, r);
    cairo_clip(cr);
    roundedRect(cr, fx + r * 0.45, fy + fh * 0.06, fw - r * 0.9, fh * 0.44, fh * 0.22);
    fillLinear(cr, 0, fy, 0, fy + fh * 0.5, {{0, {1, 1, 1, 0.5}}, {1, {1, 1, 1, 0.05}}});
    // The light line is inset by one whole unit whatever the button's size, so the radius shrinks
    // by one as well to stay parallel to the edge.
    roundedRect(cr, fx + 1, fy + 1, fw - 2, fh - 2, r - 1);
    strokeWith(cr, alpha(lighten(st.top, 0.6), 0.7), fh * 0.035);
    cairo_restore(cr);
    // The face's centre lies above the middle of the button: 46 rather than 50 for h = 100 and y =
    // 0. Callers that centre a label need this value, others may pass null.
    if (faceCy) *faceCy = fy + fh / 2;
}

// Calls paint twice, first shifted by dy in translucent black, then in place with the ink. paint
// therefore has to use the colour it is handed and build its path anew each time.
void embossed(cairo_t* cr, const std::function<void(const Rgba&)>& paint, const Rgba& ink, double dy,
              double shadowAlpha) {
    cairo_save(cr);
    cairo_translate(cr, 0, dy);
    paint({0, 0, 0, shadowAlpha}); // neutral, so that pictures the game tints stay grey
    cairo_restore(cr);
    paint(ink);
}

void roundIcon(cairo_t* cr, double side, const ChipStyle& st, const GlyphFn& glyph, double glyphScale) {
    // For side = 100 the centre is at y = 47 and the radius is 41, so the face covers 6 to 88. The
    // centre sits above the middle to make room for the rim and shadow below. The glyph's box is
    // the face's diameter times glyphScale.
    const double cx = side / 2, cy = side * 0.47, r = side * 0.41;
    roundChip(cr, cx, cy, r, st);
    embossed(
        cr, [&](const Rgba& c) { glyph(cr, cx, cy, 2 * r * glyphScale, c); }, st.ink, r * 0.04);
}

// The lambda captures by value, so it holds copies of the style and the glyph and doesn't rely on
// the caller's references.
void roundIconButton(ArtContext& ctx, const std::string& name, double side, const ChipStyle& st,
                     const GlyphFn& glyph, double glyphScale) {
    ctx.image(name, side, side,
              [=](cairo_t* cr, double, double) { roundIcon(cr, side, st, glyph, glyphScale); });
}

// ---------------------------------------------------------------------------------------
// Lettering
// ---------------------------------------------------------------------------------------

double textWidth(cairo_t* cr, const std::string& text, double size, double tracking) {
    // Adds up the advances letter by letter, with tracking between letters but not after the last.
    // Three letters of advance 10 with tracking 2 give 34, and an empty string gives 0. Each char
    // is measured alone, so the text must consist of single-byte ASCII characters.
    cairo_save(cr);
    selectFont(cr, size);
    double w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        cairo_text_extents_t e;
        std::string ch(1, text[i]);
        cairo_text_extents(cr, ch.c_str(), &e);
        w += e.x_advance + (i + 1 < text.size() ? tracking : 0);
    }
    cairo_restore(cr);
    return w;
}

// Centres the text on cx and adds its outlines to the current path; painting is up to the caller,
// who starts a new path first if needed. It steps through the letters with the same font and
// advances as textWidth, so the measured width matches. The restore resets the font but keeps the
// path.
double textPath(cairo_t* cr, const std::string& text, double size, double cx, double baseline,
                double tracking) {
    double w = textWidth(cr, text, size, tracking);
    cairo_save(cr);
    selectFont(cr, size);
    double x = cx - w / 2;
    for (char c : text) {
        std::string ch(1, c);
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        // Each letter is placed explicitly, because cairo_text_path would otherwise continue from
        // its own advance, without the tracking.
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, ch.c_str());
        x += e.x_advance + tracking;
    }
    cairo_restore(cr);
    return w;
}

// s is the side of the square body or the diameter of the round one. The body is painted first,
// then shade and gloss clipped to its outline, and last the face, outside the clip.
void drawMascot(cairo_t* cr, double cx, double cy, double s, const Rgba& body, bool round, const Face& face) {
    // The outline is needed twice, once to fill the body and once as the clip, so it is kept as
    // one builder that both uses share.
    auto shape = [&](cairo_t* c) {
        if (round)
            circlePath(c, cx, cy, s / 2);
        else
            roundedRect(c, cx - s / 2, cy - s / 2, s, s, s * 0.2);
    };
    shape(cr);
    fillLinear(cr, cx - s / 2, cy - s / 2, cx + s * 0.3, cy + s / 2,
               {{0, lighten(body, 0.3)}, {0.6, body}, {1, darken(body, 0.15)}});
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    // bottom shade and a top gloss give the flat body a little volume
    cairo_rectangle(cr, cx - s, cy + s * 0.22, 2 * s, s);
    fillWith(cr, alpha(darken(body, 0.35), 0.25));
    ellipsePath(cr, cx - s * 0.12, cy - s * 0.36, s * 0.34, s * 0.16, -0.25);
    fillWith(cr, {1, 1, 1, 0.45});
    cairo_restore(cr);
    // The face is centred a little below the body's middle, clear of the gloss at the top.
    drawFace(cr, cx, cy + s * 0.06, s * 0.62, face);
}

// Paints from back to front: shadow, extrusion, outline, letter faces, gloss, and finally the two
// O's as mascots. The letter path skips the O's, and heroPath supplies a plain square or disc for
// them in the back layers.
void drawLogo(cairo_t* cr, double cx, double cy, double height, const Rgba& outlineInk,
              const Rgba& heroColor) {
    // Cap height of the face is about 0.71 em; the letters fill `height` with the extrusion.
    const double size = height * 0.98;
    // For height = 100 this gives a size of 98, a cap height of about 69.7, mascots of about 71.1,
    // a pen of 11 and an extrusion 7.5 deep.
    const double cap = size * 0.711;
    const double heroSide = cap * 1.02;
    const double gap = size * 0.045;
    const double pen = height * 0.11;
    const double depth = height * 0.075;
    const std::string letters = "KORVO";

    std::vector<double> adv;
    double total = 0;
    for (char c : letters) {
        // Every letter's slot holds its own advance plus one gap. An O takes the mascot's side
        // plus two gaps, because its body fills that side completely.
        double a = (c == 'O') ? heroSide + gap * 2 : textWidth(cr, std::string(1, c), size) + gap;
        adv.push_back(a);
        total += a;
    }
    // Moves the word up by half the extrusion, so that caps and extrusion together are centred on
    // cy. For height = 100 the caps start 38.6 above cy, the baseline is 31.1 below it, and the
    // extrusion ends at 38.6 below.
    const double baseline = cy + cap / 2 - depth / 2;

    struct Glyph {
        char c;
        double x; // centre
    };
    std::vector<Glyph> glyphs;
    double x = cx - total / 2;
    for (size_t i = 0; i < letters.size(); ++i) {
        // Stores the middle of the slot, since textPath centres on the x it is given. The gap is
        // thereby split evenly between both sides of the letter.
        glyphs.push_back({letters[i], x + adv[i] / 2});
        x += adv[i];
    }
    auto lettersPath = [&](double dy) {
        for (const Glyph& g : glyphs)
            if (g.c != 'O') textPath(cr, std::string(1, g.c), size, g.x, baseline + dy);
    };
    // Positions 1 and 4 are the O's in the word. These numbers are repeated in the layers below,
    // so a different word needs all of them changed. The second O is raised by 8% of the cap
    // height.
    auto heroCentre = [&](size_t idx) {
        double lift = idx == 4 ? -cap * 0.08 : 0.0;
        return std::pair<double, double>{glyphs[idx].x, baseline - cap / 2 + lift};
    };
    auto heroPath = [&](size_t idx, double dy, double grow) {
        auto [hx, hy] = heroCentre(idx);
        double side = heroSide + grow;
        // The first O is a square tilted by -8 degrees, the other a disc. The tilt, side and
        // corner ratio must match the mascot drawn on top later, or the outline would no longer
        // follow its edge.
        if (idx == 1) {
            cairo_save(cr);
            cairo_translate(cr, hx, hy + dy);
            cairo_rotate(cr, -8 * kPi / 180);
            roundedRect(cr, -side / 2, -side / 2, side, side, side * 0.2);
            cairo_restore(cr);
        } else {
            circlePath(cr, hx, hy + dy, side / 2);
        }
    };

    cairo_save(cr);
    // With the winding rule, overlapping outlines that run the same way merge into one area.
    // Even-odd would punch holes where they cross.
    fillRule(cr, false);
    // soft shadow under the whole word
    cairo_save(cr);
    cairo_new_path(cr);
    lettersPath(depth * 2.2);
    heroPath(1, depth * 2.2, pen);
    heroPath(4, depth * 2.2, pen);
    setColor(cr, {0, 0, 0, 0.18});
    cairo_set_line_width(cr, pen * 1.6);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    // extrusion
    for (int i = 6; i >= 1; --i) {
        // The offsets run from the full depth down to a sixth of it, so nearer copies cover
        // farther ones. For height = 100 the copies are 1.25 apart, far less than the 11 wide pen,
        // and they merge into a solid side.
        double dy = depth * i / 6.0;
        cairo_new_path(cr);
        lettersPath(dy);
        heroPath(1, dy, 0);
        heroPath(4, dy, 0);
        setColor(cr, darken(outlineInk, 0.35));
        cairo_set_line_width(cr, pen);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    // outline
    cairo_new_path(cr);
    lettersPath(0);
    heroPath(1, 0, 0);
    heroPath(4, 0, 0);
    setColor(cr, outlineInk);
    // The pen is centred on the contour, so half of it falls inside the letters. The faces painted
    // next cover that half and leave an outline of pen / 2.
    cairo_set_line_width(cr, pen);
    cairo_stroke(cr);
    // letter faces
    cairo_new_path(cr);
    lettersPath(0);
    fillLinear(cr, 0, baseline - cap, 0, baseline,
               {{0, hex(0xFFFFFF)}, {0.55, hex(0xF4F7FF)}, {1, hex(0xC9D6F2)}});
    // gloss on the upper third of the letters
    cairo_save(cr);
    cairo_new_path(cr);
    lettersPath(0);
    cairo_clip(cr);
    // The band is wider than the word and starts 2 units above the caps; the clip trims it to the
    // letters. Its lower edge is the visible end of the gloss.
    cairo_rectangle(cr, cx - total, baseline - cap - 2, total * 2, cap * 0.36);
    fillWith(cr, {1, 1, 1, 0.55});
    cairo_restore(cr);
    // the hero O's
    Face square;
    square.eyes = Face::Eyes::Round;
    square.mouth = Face::Mouth::Grin;
    square.cheeks = true;
    square.lookX = 0.5;
    Face disc;
    disc.eyes = Face::Eyes::Happy;
    disc.mouth = Face::Mouth::Smile;
    disc.cheeks = true;
    {
        auto [hx, hy] = heroCentre(1);
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        // Repeats the tilt and centre used by heroPath for this O, so the mascot lands exactly on
        // its outline.
        cairo_rotate(cr, -8 * kPi / 180);
        drawMascot(cr, 0, 0, heroSide, heroColor, false, square);
        cairo_restore(cr);
    }
    {
        auto [hx, hy] = heroCentre(4);
        drawMascot(cr, hx, hy, heroSide, heroColor, true, disc);
    }
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------
// Gem, sparkle, gift
// ---------------------------------------------------------------------------------------

void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    cairo_save(cr);
    // The glow's strength follows the colour's own alpha: 0.95 gives about 0.43, so a faint
    // sparkle also gets a faint glow.
    glow(cr, cx, cy, r * 1.1, alpha(c, c.a * 0.45));
    starPath(cr, cx, cy, r, r * 0.22, 4);
    fillWith(cr, c);
    cairo_restore(cr);
}

void drawGem(cairo_t* cr, double cx, double cy, double w, double h, bool lit) {
    // The widest line, crown, lies 32% down from the top. For a gem of 100 by 100 around (0, 0),
    // TL is (-28, -50), L is (-50, -18), CL is (-19, -18) and B is (0, 50).
    const double top = cy - h / 2, crown = cy - h / 2 + h * 0.32, bottom = cy + h / 2;
    using P = std::pair<double, double>;
    const P TL{cx - w * 0.28, top}, TR{cx + w * 0.28, top}, M{cx, top};
    const P L{cx - w / 2, crown}, R{cx + w / 2, crown}, CL{cx - w * 0.19, crown}, CR{cx + w * 0.19, crown};
    const P B{cx, bottom};
    struct Facet {
        std::vector<P> pts;
        double shade; // -1 dark .. +1 light
    };
    // Eight triangles that share their corners, five above the crown line and three below it.
    // Shades are higher on the left, so the light seems to come from there.
    const std::vector<Facet> facets = {
        {{TL, L, CL}, 0.45}, {{TL, CL, M}, 0.85}, {{M, CL, CR}, 0.6},  {{M, CR, TR}, 0.3},
        {{TR, CR, R}, -0.1}, {{L, CL, B}, 0.15},  {{CL, CR, B}, -0.1}, {{CR, R, B}, -0.45},
    };
    // The outline comes from gemPath while the facets use the corners computed above. If the
    // proportions change in one place, the other has to follow, or the facets will no longer fit
    // the outline.
    auto silhouette = [&](cairo_t* c) { gemPath(c, cx, cy, w, h); };
    cairo_save(cr);
    fillRule(cr, false);
    if (lit) {
        const Rgba base = hex(0x2FC8F5), deep = hex(0x1468B8), light = hex(0xBDF6FF);
        halo(cr, silhouette, alpha(hex(0x9BEFFF), 0.5), w * 0.09, 6);
        for (const Facet& f : facets) {
            polygon(cr, f.pts);
            // The sign picks the target colour and the size how far to go: 0.85 moves 85% towards
            // light, -0.45 moves 45% towards deep. Negating the shade keeps the share between 0
            // and 1.
            Rgba c = f.shade >= 0 ? mix(base, light, f.shade) : mix(base, deep, -f.shade);
            fillWith(cr, c);
        }
        silhouette(cr);
        // The line scales with the gem but never gets thinner than 1 unit. The lower limit applies
        // below a width of about 22.
        strokeWith(cr, hex(0x0F4C8C), std::max(1.0, w * 0.045));
        // facet edges in a lighter line
        cairo_move_to(cr, L.first, L.second);
        cairo_line_to(cr, R.first, R.second);
        for (const P& p : {CL, CR}) {
            cairo_move_to(cr, p.first, p.second);
            cairo_line_to(cr, B.first, B.second);
        }
        cairo_move_to(cr, TL.first, TL.second);
        cairo_line_to(cr, CL.first, CL.second);
        cairo_line_to(cr, M.first, M.second);
        cairo_line_to(cr, CR.first, CR.second);
        cairo_line_to(cr, TR.first, TR.second);
        strokeWith(cr, {1, 1, 1, 0.45}, std::max(0.6, w * 0.02));
        sparkle(cr, cx - w * 0.22, top + h * 0.2, w * 0.2, {1, 1, 1, 0.95});
    } else {
        // an empty socket: a dark translucent print with a light inner edge, readable on any tint
        silhouette(cr);
        fillWith(cr, {0.04, 0.06, 0.16, 0.28});
        for (const Facet& f : facets) {
            polygon(cr, f.pts);
            // The shades run from -0.45 to 0.85 here, which gives alphas from about 0.07 to 0.15.
            // The facets stay faintly visible and no alpha turns negative.
            fillWith(cr, {1, 1, 1, 0.04 + 0.06 * (f.shade + 1)});
        }
        silhouette(cr);
        strokeWith(cr, {1, 1, 1, 0.55}, std::max(1.0, w * 0.04));
    }
    cairo_restore(cr);
}

// For h = 100 the body spans 10 above cy to 50 below it, the lid covers the 20 above that, and the
// bow rises higher still. An unlit gift uses the grey colour set and drops the glow and the
// sparkle.
void drawGift(cairo_t* cr, double cx, double cy, double w, double h, bool lit) {
    const Rgba box = lit ? hex(0xFF4F7B) : hex(0xAEB4C2);
    const Rgba boxDark = lit ? hex(0xC92C5A) : hex(0x868D9D);
    const Rgba ribbon = lit ? hex(0xFFD34D) : hex(0xD9DDE5);
    const Rgba ribbonDark = lit ? hex(0xE29A16) : hex(0xA4AAB6);
    const Rgba ink = lit ? hex(0x7A1236) : hex(0x596072);
    const double pen = std::max(1.0, w * 0.045);
    const double lidH = h * 0.2, bodyTop = cy - h * 0.1, bodyBottom = cy + h * 0.5;
    const double bodyW = w * 0.8, lidW = w * 0.92, lidTop = bodyTop - lidH;
    cairo_save(cr);
    if (lit) glowEllipse(cr, cx, cy + h * 0.05, w * 0.62, h * 0.62, alpha(hex(0xFFE08A), 0.5));
    // bow: two looped ribbons (each showing its inside) and a knot above the lid
    for (int side : {-1, 1}) {
        // side mirrors the x offsets, so one set of curves draws both loops. Each loop starts and
        // ends at the same point just above the lid.
        const double bx = cx + side * w * 0.2, by = lidTop - h * 0.11;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, lidTop - h * 0.02);
        cairo_curve_to(cr, cx + side * w * 0.12, by - h * 0.16, bx + side * w * 0.2, by - h * 0.1,
                       bx + side * w * 0.16, by + h * 0.04);
        cairo_curve_to(cr, bx + side * w * 0.12, by + h * 0.1, cx + side * w * 0.1, lidTop, cx,
                       lidTop - h * 0.02);
        cairo_close_path(cr);
        setColor(cr, ribbon);
        cairo_fill_preserve(cr);
        strokeWith(cr, ink, pen);
        cairo_save(cr);
        cairo_translate(cr, bx, by + h * 0.005);
        cairo_rotate(cr, side * 0.45);
        cairo_scale(cr, w * 0.075, h * 0.035);
        circlePath(cr, 0, 0, 1);
        // Undoes the stretch used to shape the ellipse. The path is already fixed at this point,
        // so the fill is not affected.
        cairo_restore(cr);
        fillWith(cr, ribbonDark);
    }
    // Comes after both loops and covers the point where they meet. Its lower edge reaches slightly
    // below the lid's top, where the lid will cover it.
    roundedRect(cr, cx - w * 0.08, lidTop - h * 0.075, w * 0.16, h * 0.09, w * 0.04);
    setColor(cr, ribbonDark);
    cairo_fill_preserve(cr);
    strokeWith(cr, ink, pen);
    // body
    roundedRect(cr, cx - bodyW / 2, bodyTop, bodyW, bodyBottom - bodyTop, w * 0.06);
    fillLinear(cr, 0, bodyTop, 0, bodyBottom, {{0, box}, {1, boxDark}});
    cairo_rectangle(cr, cx - w * 0.08, bodyTop, w * 0.16, bodyBottom - bodyTop);
    fillWith(cr, ribbon);
    // The ribbon's fill used up the earlier path, so the outline is built again. Stroking it after
    // the ribbon lets the dark line run unbroken over the ribbon's ends.
    roundedRect(cr, cx - bodyW / 2, bodyTop, bodyW, bodyBottom - bodyTop, w * 0.06);
    strokeWith(cr, ink, pen);
    // lid
    roundedRect(cr, cx - lidW / 2, lidTop, lidW, lidH, w * 0.06);
    fillLinear(cr, 0, lidTop, 0, lidTop + lidH, {{0, lighten(box, 0.2)}, {1, box}});
    cairo_rectangle(cr, cx - w * 0.09, lidTop, w * 0.18, lidH);
    fillWith(cr, lighten(ribbon, 0.15));
    roundedRect(cr, cx - lidW / 2, lidTop, lidW, lidH, w * 0.06);
    strokeWith(cr, ink, pen);
    // shine
    roundedRect(cr, cx - lidW / 2 + w * 0.06, lidTop + lidH * 0.18, lidW * 0.3, lidH * 0.25, lidH * 0.12);
    fillWith(cr, {1, 1, 1, lit ? 0.6 : 0.35});
    if (lit) sparkle(cr, cx + w * 0.36, lidTop - h * 0.02, w * 0.13, {1, 1, 1, 0.95});
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------------------

void glyphPlay(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    // A triangle's visual weight lies near its flat side. The shift by 0.05s brings the centroid
    // from about -0.067s to -0.017s, close to the true centre.
    double x = cx + s * 0.05;
    polygon(cr, {{x - s * 0.26, cy - s * 0.32}, {x + s * 0.32, cy}, {x - s * 0.26, cy + s * 0.32}});
    setColor(cr, c);
    cairo_fill_preserve(cr);
    strokeWith(cr, c, s * 0.1);
}

void glyphPause(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    for (int side : {-1, 1})
        roundedRect(cr, cx + side * s * 0.16 - s * 0.085, cy - s * 0.3, s * 0.17, s * 0.6, s * 0.06);
    fillWith(cr, c);
}

void glyphNext(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    // Moves the triangle left to make room for the bar. Including its rounded edge, the glyph then
    // runs from about -0.345s to 0.33s and stays nearly centred.
    double x = cx - s * 0.06;
    polygon(cr, {{x - s * 0.24, cy - s * 0.28}, {x + s * 0.22, cy}, {x - s * 0.24, cy + s * 0.28}});
    setColor(cr, c);
    cairo_fill_preserve(cr);
    strokeWith(cr, c, s * 0.09);
    roundedRect(cr, x + s * 0.26, cy - s * 0.31, s * 0.13, s * 0.62, s * 0.05);
    fillWith(cr, c);
}

void glyphRestart(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    const double R = s * 0.27;
    // cairo_arc sweeps towards growing angles, so a full turn is added to the end angle to put it
    // after the start. The sweep runs clockwise on screen from about -70 to 227 degrees and leaves
    // a gap of roughly 63 degrees at the top.
    const double a1 = -kPi / 2 - 0.75 + 2 * kPi, a0 = -kPi / 2 + 0.35;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, R, a0, a1);
    strokeWith(cr, c, s * 0.12);
    double px = cx + R * std::cos(a1), py = cy + R * std::sin(a1);
    double dx = -std::sin(a1), dy = std::cos(a1); // clockwise tangent
    double nx = std::cos(a1), ny = std::sin(a1);  // outward
    double hb = s * 0.16, hl = s * 0.2;
    // The tip lies 0.2s ahead of the arc's end along the tangent. The base corners are pulled back
    // by 0.02s, so the head overlaps the arc and no seam shows.
    polygon(cr, {{px + dx * hl, py + dy * hl},
                 {px + nx * hb - dx * s * 0.02, py + ny * hb - dy * s * 0.02},
                 {px - nx * hb - dx * s * 0.02, py - ny * hb - dy * s * 0.02}});
    setColor(cr, c);
    cairo_fill_preserve(cr);
    strokeWith(cr, c, s * 0.04);
}

void glyphHome(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    polygon(cr, {{cx - s * 0.4, cy - s * 0.02}, {cx, cy - s * 0.38}, {cx + s * 0.4, cy - s * 0.02}});
    setColor(cr, c);
    cairo_fill_preserve(cr);
    strokeWith(cr, c, s * 0.08);
    cairo_save(cr);
    // The door lies completely inside the wall, so even-odd leaves it open and the button behind
    // shows through. The restore below ends this rule before the chimney is drawn.
    fillRule(cr, true);
    roundedRect(cr, cx - s * 0.27, cy - s * 0.1, s * 0.54, s * 0.44, s * 0.05);
    roundedRect(cr, cx - s * 0.08, cy + s * 0.1, s * 0.16, s * 0.24, s * 0.05);
    fillWith(cr, c);
    cairo_restore(cr);
    // chimney
    cairo_rectangle(cr, cx + s * 0.16, cy - s * 0.34, s * 0.1, s * 0.16);
    fillWith(cr, c);
}

void glyphLevels(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    // For s = 100 a cell is 19 and a gap 7.5, so the grid spans 72 and its columns start at -36,
    // -9.5 and 17 from the centre.
    const double q = s * 0.19, g = s * 0.075, span = 3 * q + 2 * g;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            roundedRect(cr, cx - span / 2 + k * (q + g), cy - span / 2 + r * (q + g), q, q, q * 0.28);
    fillWith(cr, c);
}

void glyphGear(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    const int teeth = 8;
    const double ro = s * 0.42, ri = s * 0.31;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < teeth; ++i) {
        double a = i * 2 * kPi / teeth;
        // Each of the eight teeth owns 45 degrees and hw is about 12.4. A tooth is then some 36
        // degrees wide at the inner radius and 20 at the outer, which gives sloped flanks and
        // leaves 9 degrees of valley between neighbours.
        double hw = kPi / teeth * 0.55;
        pts.push_back({cx + ri * std::cos(a - hw * 1.45), cy + ri * std::sin(a - hw * 1.45)});
        pts.push_back({cx + ro * std::cos(a - hw * 0.8), cy + ro * std::sin(a - hw * 0.8)});
        pts.push_back({cx + ro * std::cos(a + hw * 0.8), cy + ro * std::sin(a + hw * 0.8)});
        pts.push_back({cx + ri * std::cos(a + hw * 1.45), cy + ri * std::sin(a + hw * 1.45)});
    }
    cairo_save(cr);
    // Needed for the hub: the circle nested in the gear's outline becomes a hole. The stroke that
    // follows rounds the teeth and narrows the hole by 0.02s.
    fillRule(cr, true);
    polygon(cr, pts);
    circlePath(cr, cx, cy, s * 0.13);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.04);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void glyphChevron(cairo_t* cr, double cx, double cy, double s, const Rgba& c, bool right) {
    // Mirrors the x offsets for the left version. The path stays open, so the stroke draws two
    // arms and not a triangle.
    double d = right ? 1 : -1;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - d * s * 0.1, cy - s * 0.28);
    cairo_line_to(cr, cx + d * s * 0.16, cy);
    cairo_line_to(cr, cx - d * s * 0.1, cy + s * 0.28);
    strokeWith(cr, c, s * 0.16);
}

void glyphBack(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.2, cy - s * 0.12);
    cairo_line_to(cr, cx + s * 0.06, cy - s * 0.12);
    // The radius matches the two straight parts: 0.07s - 0.19s is the upper line's -0.12s and
    // 0.07s + 0.19s the lower line's 0.26s. If one value changes, cairo_arc would add a visible
    // connecting line.
    cairo_arc(cr, cx + s * 0.06, cy + s * 0.07, s * 0.19, -kPi / 2, kPi / 2);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.26);
    strokeWith(cr, c, s * 0.12);
    polygon(cr,
            {{cx - s * 0.4, cy - s * 0.12}, {cx - s * 0.16, cy - s * 0.32}, {cx - s * 0.16, cy + s * 0.08}});
    setColor(cr, c);
    cairo_fill_preserve(cr);
    strokeWith(cr, c, s * 0.05);
}

void glyphSpeaker(cairo_t* cr, double cx, double cy, double s, const Rgba& c, bool waves) {
    // The speaker moves left when waves are drawn, so that speaker and waves together stay about
    // centred. The arcs are centred on the cone's front edge at x + 0.08s.
    double x = cx - (waves ? s * 0.1 : 0);
    roundedRect(cr, x - s * 0.3, cy - s * 0.11, s * 0.16, s * 0.22, s * 0.03);
    polygon(cr, {{x - s * 0.15, cy - s * 0.12},
                 {x + s * 0.08, cy - s * 0.3},
                 {x + s * 0.08, cy + s * 0.3},
                 {x - s * 0.15, cy + s * 0.12}});
    setColor(cr, c);
    cairo_fill_preserve(cr);
    strokeWith(cr, c, s * 0.05);
    if (!waves) return;
    for (double r : {s * 0.2, s * 0.34}) {
        cairo_new_path(cr);
        cairo_arc(cr, x + s * 0.08, cy, r, -0.75, 0.75);
        strokeWith(cr, c, s * 0.075);
    }
}

void glyphNote(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    const double lx = cx - s * 0.2, rx = cx + s * 0.22;
    const double ly = cy + s * 0.24, ry = cy + s * 0.16;
    const double hr = s * 0.11;
    ellipsePath(cr, lx, ly, hr * 1.25, hr * 0.95, -0.4);
    ellipsePath(cr, rx, ry, hr * 1.25, hr * 0.95, -0.4);
    fillWith(cr, c);
    // The stems stand 1.05 hr right of each head's centre, inside its half width of 1.25 hr, so
    // they touch the heads. The right stem begins and ends 0.08s higher, which makes the beam
    // slope upwards.
    const double lsx = lx + hr * 1.05, rsx = rx + hr * 1.05;
    const double ltop = cy - s * 0.26, rtop = cy - s * 0.34;
    cairo_new_path(cr);
    cairo_move_to(cr, lsx, ly - hr * 0.2);
    cairo_line_to(cr, lsx, ltop);
    cairo_move_to(cr, rsx, ry - hr * 0.2);
    cairo_line_to(cr, rsx, rtop);
    strokeWith(cr, c, s * 0.07);
    polygon(cr, {{lsx - s * 0.035, ltop - s * 0.03},
                 {rsx + s * 0.035, rtop - s * 0.03},
                 {rsx + s * 0.035, rtop + s * 0.11},
                 {lsx - s * 0.035, ltop + s * 0.11}});
    fillWith(cr, c);
}

void glyphSlash(cairo_t* cr, double cx, double cy, double s, const Rgba& c, const Rgba& gap) {
    // The first pass draws a wider line in the gap colour, the second the slash itself. For s =
    // 100 the widths are 22 and 10, so a band of 6 remains on each side and separates the slash
    // from the glyph below it.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.32, cy - s * 0.32);
        cairo_line_to(cr, cx + s * 0.32, cy + s * 0.32);
        strokeWith(cr, pass == 0 ? gap : c, pass == 0 ? s * 0.22 : s * 0.1);
    }
}

void glyphShare(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    const double ax = cx + s * 0.2, ay = cy - s * 0.24, bx = cx - s * 0.22, by = cy, dx = cx + s * 0.2,
                 dy = cy + s * 0.24;
    cairo_new_path(cr);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, dx, dy);
    strokeWith(cr, c, s * 0.07);
    circlePath(cr, ax, ay, s * 0.12);
    circlePath(cr, bx, by, s * 0.12);
    circlePath(cr, dx, dy, s * 0.12);
    fillWith(cr, c);
}

void glyphTrophy(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    // handles
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        // cairo_arc runs towards growing angles, so each handle has its own range: -90 to 90
        // degrees bulges right, 90 to 270 bulges left. The open sides face the bowl.
        cairo_arc(cr, cx + side * s * 0.25, cy - s * 0.16, s * 0.11, side > 0 ? -kPi / 2 : kPi / 2,
                  side > 0 ? kPi / 2 : 3 * kPi / 2);
        strokeWith(cr, c, s * 0.065);
    }
    // bowl
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.26, cy - s * 0.32);
    cairo_line_to(cr, cx + s * 0.26, cy - s * 0.32);
    cairo_curve_to(cr, cx + s * 0.26, cy - s * 0.02, cx + s * 0.14, cy + s * 0.08, cx, cy + s * 0.08);
    cairo_curve_to(cr, cx - s * 0.14, cy + s * 0.08, cx - s * 0.26, cy - s * 0.02, cx - s * 0.26,
                   cy - s * 0.32);
    cairo_close_path(cr);
    fillWith(cr, c);
    cairo_rectangle(cr, cx - s * 0.05, cy + s * 0.06, s * 0.1, s * 0.16);
    fillWith(cr, c);
    roundedRect(cr, cx - s * 0.2, cy + s * 0.2, s * 0.4, s * 0.13, s * 0.04);
    fillWith(cr, c);
}

void glyphPodium(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    const double bottom = cy + s * 0.36, bw = s * 0.22, g = s * 0.03;
    const double heights[3] = {s * 0.34, s * 0.52, s * 0.24};
    // For s = 100 the steps are 22 wide with gaps of 3 and start at -36, -11 and 14. They share
    // one bottom line, with the middle step the tallest and the star placed above it.
    const double xs[3] = {cx - bw * 1.5 - g, cx - bw / 2, cx + bw / 2 + g};
    for (int i = 0; i < 3; ++i)
        roundedRect(cr, xs[i], bottom - heights[i], bw, heights[i], s * 0.03);
    fillWith(cr, c);
    starPath(cr, cx, bottom - heights[1] - s * 0.15, s * 0.12, s * 0.055, 5);
    fillWith(cr, c);
}

void glyphGamepad(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    cairo_save(cr);
    fillRule(cr, true);
    cairo_new_path(cr);
    roundedRect(cr, cx - s * 0.42, cy - s * 0.2, s * 0.84, s * 0.4, s * 0.2);
    // d-pad
    double px = cx - s * 0.2, t = s * 0.06, l = s * 0.12;
    // Under even-odd the cross must be built from parts that don't overlap: a full horizontal bar
    // and two short arms above and below it. Two full crossing bars would fill the centre again,
    // since it would lie inside three shapes.
    cairo_rectangle(cr, px - l, cy - t, 2 * l, 2 * t);
    cairo_rectangle(cr, px - t, cy - l, 2 * t, l - t);
    cairo_rectangle(cr, px - t, cy + t, 2 * t, l - t);
    // two buttons
    circlePath(cr, cx + s * 0.15, cy + s * 0.05, s * 0.055);
    circlePath(cr, cx + s * 0.27, cy - s * 0.06, s * 0.055);
    fillWith(cr, c);
    cairo_restore(cr);
}

void glyphThumb(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    roundedRect(cr, cx - s * 0.36, cy - s * 0.04, s * 0.14, s * 0.38, s * 0.03);
    fillWith(cr, c);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.17, cy - s * 0.04);
    cairo_line_to(cr, cx - s * 0.04, cy - s * 0.34);
    cairo_curve_to(cr, cx + s * 0.02, cy - s * 0.42, cx + s * 0.12, cy - s * 0.38, cx + s * 0.1,
                   cy - s * 0.26);
    cairo_line_to(cr, cx + s * 0.06, cy - s * 0.08);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.08);
    cairo_curve_to(cr, cx + s * 0.38, cy - s * 0.08, cx + s * 0.4, cy, cx + s * 0.36, cy + s * 0.06);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
    cairo_curve_to(cr, cx + s * 0.28, cy + s * 0.34, cx + s * 0.26, cy + s * 0.34, cx + s * 0.22,
                   cy + s * 0.34);
    cairo_line_to(cr, cx - s * 0.17, cy + s * 0.34);
    cairo_close_path(cr);
    fillWith(cr, c);
}

void glyphHeart(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.34);
    // The two curves mirror each other in x. They meet in the notch at cy - 0.18s and return to
    // the point at the bottom.
    cairo_curve_to(cr, cx - s * 0.5, cy, cx - s * 0.36, cy - s * 0.42, cx, cy - s * 0.18);
    cairo_curve_to(cr, cx + s * 0.36, cy - s * 0.42, cx + s * 0.5, cy, cx, cy + s * 0.34);
    cairo_close_path(cr);
    fillWith(cr, c);
}

void glyphStar(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    starPath(cr, cx, cy + s * 0.03, s * 0.44, s * 0.2, 5);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    strokeWith(cr, c, s * 0.05);
}

void glyphFlag(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.26, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.26, cy - s * 0.38);
    strokeWith(cr, c, s * 0.07);
    // Four rows of five cells, filled where row plus column is even, give 10 of the 20 squares.
    // The others stay open, and the thin frame stroked afterwards marks their edge.
    const double x0 = cx - s * 0.24, y0 = cy - s * 0.36, cw = s * 0.12, ch = s * 0.11;
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 5; ++k)
            if ((r + k) % 2 == 0) cairo_rectangle(cr, x0 + k * cw, y0 + r * ch, cw, ch);
    fillWith(cr, c);
    cairo_rectangle(cr, x0, y0, 5 * cw, 4 * ch);
    strokeWith(cr, c, s * 0.03);
}

void glyphLock(cairo_t* cr, double cx, double cy, double s, const Rgba& body, const Rgba& shackle) {
    cairo_new_path(cr);
    // With y pointing down, going from 180 to 360 degrees passes over the top and ends on the
    // right. The right leg continues from there, while the left one needs a move first. The body
    // is painted afterwards and hides the lower ends.
    cairo_arc(cr, cx, cy - s * 0.1, s * 0.2, kPi, 2 * kPi);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.02);
    cairo_move_to(cr, cx - s * 0.2, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.1);
    strokeWith(cr, shackle, s * 0.1);
    roundedRect(cr, cx - s * 0.32, cy - s * 0.04, s * 0.64, s * 0.42, s * 0.08);
    fillWith(cr, body);
    circlePath(cr, cx, cy + s * 0.12, s * 0.06);
    roundedRect(cr, cx - s * 0.03, cy + s * 0.12, s * 0.06, s * 0.14, s * 0.02);
    // The keyhole's colour is derived from the body, so it stays darker than the lock for whatever
    // colour the caller passes.
    fillWith(cr, darken(body, 0.55));
}

} // namespace assetgen::art::menu
