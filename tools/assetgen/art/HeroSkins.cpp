// Twenty collectable heroes: each a colour, a pattern and a face of its own, drawn on the same
// body so that they read as one family at 30 units and still hold up at four times that size.
#include "HeroSkins.h"

#include <cmath>
#include <vector>

namespace assetgen::art {

namespace {

// Draws the collectable heroes as vector art from a table that is built once and then only read.
// drawStillSkin looks up a row by number, scales the 30-unit design to the wanted box and passes
// the row to drawHeroBody, which lays down the shaded body, the clipped pattern, the face, a
// highlight and the rim. The row's own overlay comes last, outside the clip. Cairo's current path
// links the steps: helpers add to it, and a fill, stroke or clip uses it up, so the body's shape
// is built again for each of them.
constexpr double kPi = 3.14159265358979323846;
constexpr double kS = 30; // design box of a skin

// Adds the silhouette to the current path without painting. Both shapes run from 1 to 29 in the
// design box, and the unit left free takes the outer half of the 1.1 wide rim.
void bodyPath(cairo_t* cr, bool round) {
    if (round)
        circlePath(cr, kS / 2, kS / 2, 14);
    else
        roundedRect(cr, 1, 1, kS - 2, kS - 2, 5);
}

// Fields not set here keep the defaults of Face. A positive look moves the pupils right: 0.3 at
// the face size of 16 used below is about 0.27 units.
Face face(Face::Eyes e, Face::Mouth m, bool cheeks = false, double look = 0) {
    Face f;
    f.eyes = e;
    f.mouth = m;
    f.cheeks = cheeks;
    f.lookX = look;
    return f;
}

void stroke(cairo_t* cr, const Rgba& c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void fillC(cairo_t* cr, const Rgba& c) {
    setColor(cr, c);
    cairo_fill(cr);
}

// The table fills rows by position, so the order of these fields must match the rows; a field
// added in the middle shifts the values behind it.
struct Skin {
    bool round;
    Rgba color;
    std::function<void(cairo_t*)> pattern;
    Face face;
    std::function<void(cairo_t*)> extra; // drawn over the face (badges, beaks)
};

// The skins in order, skin 1 first.
const std::vector<Skin>& skins() {
    using E = Face::Eyes;
    using M = Face::Mouth;
    static const std::function<void(cairo_t*)> none = [](cairo_t*) {};
    static const std::vector<Skin> table = {
        // 1: teal cube, the friendly first hero
        {false, rgb(50, 171, 183),
         [](cairo_t* cr) {
             cairo_rectangle(cr, 0, 0, kS, 8);
             fillC(cr, {1, 1, 1, 0.12});
         },
         face(E::Round, M::Smile, true), none},
        // 2: sunny disc with rays
        {true, rgb(255, 190, 0),
         [](cairo_t* cr) {
             // Twelve rays stand 30 degrees apart and each is 0.26 radians wide, about 15 degrees,
             // so rays and gaps are nearly equal. They reach 20 units out and the clip cuts them
             // at the disc's edge of 14.
             for (int i = 0; i < 12; ++i) {
                 double a = i * kPi / 6;
                 polygon(cr, {{15, 15},
                              {15 + 20 * std::cos(a - 0.13), 15 + 20 * std::sin(a - 0.13)},
                              {15 + 20 * std::cos(a + 0.13), 15 + 20 * std::sin(a + 0.13)}});
                 fillC(cr, {1, 0.95, 0.6, 0.45});
             }
         },
         face(E::Happy, M::Grin, true), none},
        // 3: red brick
        {false, rgb(214, 69, 52),
         [](cairo_t* cr) {
             Rgba mortar = rgb(150, 40, 30, 0.8);
             for (int row = 0; row < 4; ++row) {
                 double y = 1 + row * 7.25;
                 cairo_move_to(cr, 0, y);
                 cairo_line_to(cr, kS, y);
                 // Joints sit at 11 and 25 in even rows and at 4 and 18 in odd ones, shifted by 7,
                 // half of the 14-unit brick.
                 for (double x = (row % 2) ? 4 : 11; x < kS; x += 14) {
                     cairo_move_to(cr, x, y);
                     cairo_line_to(cr, x, y + 7.25);
                 }
             }
             // One stroke for the whole net: the colour is translucent, and separate strokes would
             // show darker spots where lines cross.
             stroke(cr, mortar, 1.1);
         },
         face(E::Angry, M::Grin), none},
        // 4: purple orb with a swirl
        {true, rgb(142, 84, 178),
         [](cairo_t* cr) {
             cairo_move_to(cr, 15, 15);
             for (double t = 0; t < 4 * kPi; t += 0.15)
                 cairo_line_to(cr, 15 + std::cos(t) * t * 1.05, 15 + std::sin(t) * t * 1.05);
             stroke(cr, {1, 0.85, 1, 0.35}, 2.2);
         },
         face(E::Sleepy, M::Smile), none},
        // 5: green leaf
        {false, rgb(58, 178, 88),
         [](cairo_t* cr) {
             cairo_move_to(cr, 2, 28);
             cairo_line_to(cr, 28, 2);
             // Gives t = 0.2, 0.4, 0.6 and 0.8. The limit of 0.9 sits well clear of the last step,
             // so rounding in the repeated sum cannot add or drop a vein.
             for (double t = 0.2; t < 0.9; t += 0.2) {
                 double x = 2 + 26 * t, y = 28 - 26 * t;
                 cairo_move_to(cr, x, y);
                 cairo_line_to(cr, x + 6, y + 6);
                 cairo_move_to(cr, x, y);
                 cairo_line_to(cr, x - 6, y - 6);
             }
             stroke(cr, {0.8, 1, 0.75, 0.35}, 1.2);
         },
         face(E::Round, M::Tongue, false, 0.3), none},
        // 6: blue ball with a white stripe
        {true, rgb(46, 134, 222),
         [](cairo_t* cr) {
             cairo_rectangle(cr, 0, 21, kS, 4);
             fillC(cr, {1, 1, 1, 0.95});
             cairo_rectangle(cr, 0, 25, kS, 1);
             fillC(cr, rgb(200, 40, 60, 0.9));
         },
         face(E::Wink, M::Smile), none},
        // 7: wooden crate
        {false, rgb(236, 142, 24),
         [](cairo_t* cr) {
             Rgba grain = rgb(160, 80, 10, 0.75);
             for (double x : {8.0, 15.0, 22.0}) {
                 cairo_move_to(cr, x, 0);
                 cairo_line_to(cr, x, kS);
             }
             stroke(cr, grain, 0.8);
             roundedRect(cr, 3, 3, kS - 6, kS - 6, 2);
             stroke(cr, rgb(170, 90, 14), 2);
             for (auto [x, y] :
                  std::initializer_list<std::pair<double, double>>{{5, 5}, {25, 5}, {5, 25}, {25, 25}}) {
                 circlePath(cr, x, y, 0.9);
                 fillC(cr, rgb(90, 50, 20));
             }
         },
         face(E::Round, M::Smile, false, -0.3), none},
        // 8: navy cube with a thumbs-up
        {false, rgb(59, 89, 152), none, face(E::Happy, M::Grin),
         [](cairo_t* cr) {
             roundedRect(cr, 20.5, 19, 5.5, 6.5, 1.2);
             fillC(cr, {1, 1, 1, 1});
             roundedRect(cr, 21.2, 14.5, 2.6, 6, 1.3);
             fillC(cr, {1, 1, 1, 1});
             roundedRect(cr, 18.6, 19.2, 2, 6.2, 0.8);
             fillC(cr, rgb(220, 230, 250));
         }},
        // 9: steel blue cube with waves
        {false, rgb(80, 114, 153),
         [](cairo_t* cr) {
             for (int k = 0; k < 2; ++k) {
                 double y = 23 + k * 3.5;
                 cairo_move_to(cr, 0, y);
                 for (double x = 0; x <= kS; x += 1)
                     cairo_line_to(cr, x, y + std::sin(x / 5.0 * kPi) * 1.2);
                 stroke(cr, {0.8, 0.92, 1, 0.7 - k * 0.25}, 1.3);
             }
         },
         face(E::Round, M::Cat), none},
        // 10: snowball
        {true, rgb(220, 232, 240),
         [](cairo_t* cr) {
             circlePath(cr, 15, 15, 14);
             // The light sits up and left of the centre. The far side of the ball is about 20.4
             // units from it, beyond the radius of 18, and takes the last stop's blue because
             // cairo extends a gradient's end colours.
             fillRadial(cr, 11, 10, 18,
                        {{0, {1, 1, 1, 0.9}}, {0.6, {1, 1, 1, 0}}, {1, rgb(120, 170, 220, 0.55)}});
             // The generator is made here with a fixed seed, so the specks do not depend on what
             // other pictures drew before.
             Rng rng(10);
             for (int i = 0; i < 6; ++i) {
                 circlePath(cr, rng.range(5, 25), rng.range(5, 25), 0.7);
                 fillC(cr, rgb(170, 205, 235, 0.8));
             }
         },
         face(E::Round, M::Smile, true), none},
        // 11: turquoise circuit robot
        {false, rgb(22, 170, 150),
         [](cairo_t* cr) {
             Rgba ln = {0.75, 1, 0.92, 0.45};
             cairo_move_to(cr, 0, 25);
             cairo_line_to(cr, 8, 25);
             cairo_line_to(cr, 11, 28);
             cairo_move_to(cr, 30, 24);
             cairo_line_to(cr, 22, 24);
             cairo_line_to(cr, 19, 27);
             cairo_line_to(cr, 19, 30);
             cairo_move_to(cr, 4, 0);
             cairo_line_to(cr, 4, 5);
             cairo_line_to(cr, 9, 5);
             stroke(cr, ln, 1);
             for (auto [x, y] :
                  std::initializer_list<std::pair<double, double>>{{11, 28}, {19, 27}, {9, 5}, {26, 5}}) {
                 circlePath(cr, x, y, 1.2);
                 fillC(cr, ln);
             }
         },
         [] {
             // face() has no argument for eyeWhite, so a lambda called on the spot adjusts the
             // result. With Visor eyes that colour fills the two lit slots.
             Face f = face(Face::Eyes::Visor, Face::Mouth::Flat);
             f.eyeWhite = hex(0x7FFFE0);
             return f;
         }(),
         none},
        // 12: pink donut: the hole is its open mouth
        {true, rgb(230, 38, 110),
         [](cairo_t* cr) {
             circlePath(cr, 15, 15, 14);
             cairo_set_line_width(cr, 3.4);
             setColor(cr, rgb(232, 176, 110));
             cairo_stroke(cr);
             Rng rng(12);
             Rgba sprinkles[] = {hex(0xFFFFFF), hex(0xFFE04A), hex(0x5AD2FF), hex(0x7CE07C)};
             for (int i = 0; i < 12; ++i) {
                 // Sprinkle centres lie 7 to 11 units out, and with a half length of 1.2 their
                 // ends stay short of the dough ring, which starts at 12.3. The draws come from
                 // one sequence, so an extra one here would move the sprinkles after it.
                 double a = rng.range(0, 2 * kPi), r = rng.range(7, 11), x = 15 + std::cos(a) * r,
                        y = 15 + std::sin(a) * r;
                 double b = rng.range(0, kPi);
                 cairo_move_to(cr, x - std::cos(b) * 1.2, y - std::sin(b) * 1.2);
                 cairo_line_to(cr, x + std::cos(b) * 1.2, y + std::sin(b) * 1.2);
                 stroke(cr, sprinkles[i % 4], 0.9);
             }
         },
         face(E::Happy, M::Open, true), none},
        // 13: chocolate block
        {false, rgb(120, 84, 62),
         [](cairo_t* cr) {
             for (int i = 0; i < 3; ++i)
                 for (int j = 0; j < 3; ++j) {
                     roundedRect(cr, 2.5 + i * 8.5, 2.5 + j * 8.5, 8, 8, 1.5);
                     stroke(cr, rgb(80, 52, 36, 0.7), 0.9);
                     cairo_move_to(cr, 3.5 + i * 8.5, 3.3 + j * 8.5);
                     cairo_line_to(cr, 9.5 + i * 8.5, 3.3 + j * 8.5);
                     stroke(cr, rgb(170, 126, 96, 0.6), 0.6);
                 }
         },
         face(E::Sleepy, M::Smile, true), none},
        // 14: midnight disc with stars
        {true, rgb(40, 48, 68),
         [](cairo_t* cr) {
             Rng rng(14);
             for (int i = 0; i < 9; ++i) {
                 starPath(cr, rng.range(4, 26), rng.range(3, 27), rng.range(0.8, 1.6), 0.4, 4);
                 fillC(cr, {1, 1, 0.85, rng.range(0.5, 0.95)});
             }
         },
         [] {
             Face f = face(Face::Eyes::Star, Face::Mouth::Smile);
             f.ink = hex(0xFFE070);
             return f;
         }(),
         none},
        // 15: violet gem
        {false, rgb(128, 60, 170),
         [](cairo_t* cr) {
             // Four facets meet at the corners and leave the middle untouched for the face. Top
             // and left are lightened, bottom and right darkened, in step with the body's gradient
             // from the upper left.
             polygon(cr, {{1, 1}, {15, 9}, {29, 1}});
             fillC(cr, {1, 1, 1, 0.22});
             polygon(cr, {{1, 29}, {15, 21}, {29, 29}});
             fillC(cr, {0, 0, 0, 0.18});
             polygon(cr, {{1, 1}, {9, 15}, {1, 29}});
             fillC(cr, {1, 1, 1, 0.1});
             polygon(cr, {{29, 1}, {21, 15}, {29, 29}});
             fillC(cr, {0, 0, 0, 0.1});
         },
         face(E::Round, M::Smile, false, 0.2), none},
        // 16: citrus slice
        {true, rgb(140, 200, 70),
         [](cairo_t* cr) {
             circlePath(cr, 15, 15, 12);
             stroke(cr, {1, 1, 0.9, 0.85}, 1.4);
             for (int i = 0; i < 8; ++i) {
                 double a = i * kPi / 4;
                 cairo_move_to(cr, 15, 15);
                 cairo_line_to(cr, 15 + std::cos(a) * 12, 15 + std::sin(a) * 12);
             }
             stroke(cr, {1, 1, 0.85, 0.45}, 0.9);
         },
         face(E::Wink, M::Tongue), none},
        // 17: lava cube
        {false, rgb(244, 96, 40),
         [](cairo_t* cr) {
             cairo_rectangle(cr, 0, 0, kS, kS);
             fillC(cr, rgb(70, 30, 24, 0.55));
             cairo_move_to(cr, 0, 9);
             cairo_line_to(cr, 7, 12);
             cairo_line_to(cr, 11, 6);
             cairo_line_to(cr, 18, 8);
             cairo_move_to(cr, 30, 20);
             cairo_line_to(cr, 23, 22);
             cairo_line_to(cr, 21, 30);
             cairo_move_to(cr, 7, 12);
             cairo_line_to(cr, 5, 20);
             cairo_line_to(cr, 0, 24);
             stroke(cr, hex(0xFFC04A), 1.5);
         },
         face(E::Angry, M::Open), none},
        // 18: cyan bubble
        {true, rgb(0, 184, 210),
         [](cairo_t* cr) {
             circlePath(cr, 15, 15, 14);
             fillRadial(cr, 15, 15, 14, {{0, {1, 1, 1, 0.15}}, {0.85, {1, 1, 1, 0}}, {1, {1, 1, 1, 0.5}}});
             cairo_new_path(cr);
             cairo_arc(cr, 15, 15, 10.5, kPi * 1.1, kPi * 1.45);
             stroke(cr, {1, 1, 1, 0.9}, 1.8);
         },
         face(E::Round, M::Cat, true), none},
        // 19: sky blue bird
        {false, rgb(29, 161, 242),
         [](cairo_t* cr) {
             cairo_save(cr);
             cairo_translate(cr, 15, 26);
             cairo_scale(cr, 10, 7);
             // A unit circle under the scale becomes an ellipse with radii 10 and 7. Cairo keeps
             // the path through cairo_restore, so the fill can follow in plain units.
             circlePath(cr, 0, 0, 1);
             cairo_restore(cr);
             fillC(cr, {1, 1, 1, 0.85});
             polygon(cr, {{1, 15}, {8, 19}, {1, 24}});
             polygon(cr, {{29, 15}, {22, 19}, {29, 24}});
             fillC(cr, rgb(20, 120, 200));
         },
         face(E::Round, M::None),
         [](cairo_t* cr) {
             polygon(cr, {{12.2, 18.4}, {17.8, 18.4}, {15, 22.6}});
             fillC(cr, hex(0xFFB020));
             cairo_move_to(cr, 12.2, 18.4);
             cairo_line_to(cr, 17.8, 18.4);
             stroke(cr, hex(0xC87800), 0.6);
         }},
        // 20 (and any number past the end): crimson disc with a white ring
        {true, rgb(196, 48, 44),
         [](cairo_t* cr) {
             circlePath(cr, 15, 15, 11.2);
             stroke(cr, {1, 1, 1, 0.95}, 2.2);
         },
         face(E::Happy, M::Smile, true), none},
    };
    return table;
}

// Numbers outside the table draw the last skin.
const Skin& skin(int n) {
    const std::vector<Skin>& all = skins();
    // Numbers count from 1: skin 1 is all[0] and skin 20 is all[19], while 0, negatives and 21
    // take the last row. The range is tested first because operator[] does not check it.
    return n >= 1 && n <= int(all.size()) ? all[n - 1] : all.back();
}

} // namespace

// Expects the caller to have scaled the context so that 30 units fill the box. An empty pattern or
// a null face skips that layer. Saved state is put back at the end and the path left empty.
void drawHeroBody(cairo_t* cr, bool round, const Rgba& color, const std::function<void(cairo_t*)>& pattern,
                  const Face* f) {
    cairo_save(cr);
    bodyPath(cr, round);
    fillLinear(cr, 0, 0, kS, kS, {{0, lighten(color, 0.24)}, {0.55, color}, {1, darken(color, 0.16)}});
    // The fill has used up the path, so it is built again for the clip; this save also confines
    // the clip and whatever drawing state the pattern changes.
    cairo_save(cr);
    bodyPath(cr, round);
    cairo_clip(cr);
    if (pattern) pattern(cr);
    cairo_restore(cr);
    if (f) drawFace(cr, 15, 15.5, 16, *f);
    cairo_save(cr);
    bodyPath(cr, round);
    cairo_clip(cr);
    cairo_save(cr);
    // The highlight ends at 10.2 on the disc and 9.2 on the cube, above round eyes, whose top is
    // near 11.7, so it lies over the face layer without veiling them.
    cairo_translate(cr, 15, round ? 7 : 6);
    cairo_scale(cr, round ? 9 : 11, 3.2);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    fillC(cr, {1, 1, 1, 0.22});
    cairo_restore(cr);
    // Drawn after the clip is gone, otherwise the outer half of the rim would be cut off.
    bodyPath(cr, round);
    outline(cr, darken(color, 0.42), 1.1);
    // outline keeps the path and cairo_restore does not drop it, so without this the body would
    // join the caller's next shape.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void drawStillSkin(cairo_t* cr, double size, int n, bool menu) {
    const Skin& s = skin(n);
    cairo_save(cr);
    if (menu) {
        // the plate version: a touch smaller, with a soft contact shadow under it
        double k = size / kS;
        cairo_scale(cr, k, k);
        cairo_save(cr);
        cairo_translate(cr, 15, 28.6);
        cairo_scale(cr, 11, 1.3);
        circlePath(cr, 0, 0, 1);
        cairo_restore(cr);
        fillC(cr, {0, 0, 0, 0.18});
        // Shrinks the body to 0.9 about its centre and moves that to 14.2. The rim's lower edge at
        // 29.55 lands on 14.2 + 14.55 * 0.9, about 27.3, just where the shadow begins.
        cairo_translate(cr, 15, 14.2);
        cairo_scale(cr, 0.9, 0.9);
        cairo_translate(cr, -15, -15);
    } else {
        cairo_scale(cr, size / kS, size / kS);
    }
    drawHeroBody(cr, s.round, s.color, s.pattern, &s.face);
    // Runs after rim and highlight with the same scale still in force, and the body's clip no
    // longer holds it.
    if (s.extra) s.extra(cr);
    cairo_restore(cr);
}

} // namespace assetgen::art
