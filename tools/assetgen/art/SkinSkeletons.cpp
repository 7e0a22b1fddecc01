// The five animated hero skins. One skeleton each, centred on its origin with a 240-unit
// body: the hero loads it at scale 0.125 (30 units, through animatedSkins/) and the skins
// screen at 0.25 (through heroSkinsAnimated/); both atlases hold the same regions, drawn at
// the pixel density each scale needs.
#include "HeroSkins.h"

#include <cmath>
#include <string>

namespace assetgen::art {

namespace {

// Builds five skeletons, each with an Idle animation, and writes each one as a json file with two
// atlases. Each builder follows the same path: bones first, then slots on those bones, then
// regions that draw the pictures, then timeline keys, and at the end write. The cube and disc
// bodies share addBodyAndFace, which sets up the slot and region names that the face keys refer to
// later. Drawing code works in a 30-unit design space, while bones and keys use skeleton units,
// eight times larger. Errors are not returned by the builders; generateSkinSkeletons asks the
// context once, after the last of them.
constexpr double kBody = 240;
constexpr double kUnit = kBody / 30; // the 30-unit skin design scaled to skeleton units

// A region drawn with the still-skin helpers: the 30-unit design scaled into its box.
DrawFn heroDrawing(const std::function<void(cairo_t*)>& draw30) {
    // draw30 is captured by copy, so the returned function does not depend on the caller's
    // argument staying alive. A 240-unit box gives a factor of 8, so a point at 15 in the design
    // lands at 120. The save and restore pair keeps that scale from leaking into whatever is drawn
    // next.
    return [draw30](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        cairo_scale(cr, w / 30, h / 30);
        draw30(cr);
        cairo_restore(cr);
    };
}

// Sets just these three fields; the rest of Face keeps its defaults.
Face faceOf(Face::Eyes e, Face::Mouth m, bool cheeks) {
    Face f;
    f.eyes = e;
    f.mouth = m;
    f.cheeks = cheeks;
    return f;
}

// Body (with pattern), and the face in its own slot so that it can blink.
void addBodyAndFace(Skeleton& sk, bool round, const Rgba& color, const std::function<void(cairo_t*)>& pattern,
                    const Face& open, const Face& blink) {
    // Both slots hang on the body bone, so hops, squashes and pulses carry the face along without
    // keys of its own. Callers create the "body" bone before they call this.
    sk.slot("body", "body", "body");
    sk.slot("face", "body", "face");
    // The lambdas copy the colour, pattern and faces, since the parameters are references that may
    // end with the call.
    sk.region("body", "body", kBody, kBody,
              heroDrawing([=](cairo_t* cr) { drawHeroBody(cr, round, color, pattern, nullptr); }));
    // The two faces share one slot, one box size and the same position arguments, so swapping them
    // changes the expression without shifting the face.
    sk.region("face", "face", kBody, kBody,
              heroDrawing([=](cairo_t* cr) { drawFace(cr, 15, 15.5, 16, open); }));
    sk.region("face", "faceBlink", kBody, kBody,
              heroDrawing([=](cairo_t* cr) { drawFace(cr, 15, 15.5, 16, blink); }));
}

// Appends a pair of keys: at 1.05 the face changes to faceBlink and at 1.17 it changes back. Call
// it after the slot's first key has been assigned, because that assignment replaces the whole
// list, and call it in rising order of t, because nothing here sorts the keys.
void blinkAt(Animation& a, double t) {
    a.slots["face"].attachment.insert(a.slots["face"].attachment.end(),
                                      {{t, "faceBlink"}, {t + 0.12, "face"}});
}

// Sized from the width alone, so it expects a square box: a width of 60 gives the star arguments
// 30 and 6. It is plain white and shared by the gold and the ice-blue skin.
void sparkleRegion(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, w / 2, {1, 1, 1, 0.55});
    starPath(cr, w / 2, h / 2, w / 2, w * 0.1, 4);
    setColor(cr, {1, 1, 1, 1});
    cairo_fill(cr);
}

// For "heroAnim21" this gives animatedSkins/heroAnim21.atlas at 0.125 and
// heroSkinsAnimated/heroAnim21.atlas at 0.25, so the 240-unit body measures 30 and 60 there.
const std::vector<Skeleton::AtlasOut> atlasesFor(const std::string& name) {
    return {{"animatedSkins/" + name + ".atlas", 0.125}, {"heroSkinsAnimated/" + name + ".atlas", 0.25}};
}

// hero21: a gold cube that hops and blinks
void goldHopper(ArtContext& ctx) {
    Skeleton sk(kBody, kBody);
    sk.bone("root", "");
    sk.bone("body", "root");
    // A child of the body, so the sparkle follows the hop and the squash. The offset of 70 keeps
    // it inside the body's half width of 120.
    sk.bone("shine", "body", 70, 70);
    Rgba gold = rgb(255, 200, 40);
    addBodyAndFace(
        sk, false, gold,
        [](cairo_t* cr) {
            // A slanted light stripe across the top left corner, in 30-unit design coordinates
            // with y pointing down.
            polygon(cr, {{0, 20}, {20, 0}, {26, 0}, {0, 26}});
            setColor(cr, {1, 1, 1, 0.3});
            cairo_fill(cr);
        },
        faceOf(Face::Eyes::Round, Face::Mouth::Grin, true),
        faceOf(Face::Eyes::Happy, Face::Mouth::Grin, true));
    sk.slot("shine", "shine", "");
    sk.region("shine", "sparkle", 60, 60, sparkleRegion);
    Animation& a = sk.animation("Idle");
    // Up 22 units by 0.3, slowing towards the top, and down again by 0.6, gathering speed. The key
    // at 1.4 repeats the resting value, so the cube stands still after landing and ends in the
    // pose it started from.
    a.bones["body"].translate = {
        {0, 0, 0, Curve::easeOut()}, {0.3, 0, 22, Curve::easeIn()}, {0.6, 0, 0}, {1.4, 0, 0}};
    // The squash starts at 0.55, just before the landing at 0.6, and is deepest at 0.65. Width
    // grows to 1.1 while height drops to 0.9, which keeps the area nearly constant (0.99). Move
    // these times together with the hop.
    a.bones["body"].scale = {{0, 1, 1},
                             {0.55, 1, 1, Curve::easeOut()},
                             {0.65, 1.1, 0.9, Curve::easeOut()},
                             {0.85, 1, 1},
                             {1.4, 1, 1}};
    a.slots["face"].attachment = {{0, "face"}};
    // Placed in the rest after the landing, so that the blink is not lost in the hop.
    blinkAt(a, 1.05);
    a.slots["shine"].attachment = {{0, ""}, {0.3, "sparkle"}, {0.7, ""}};
    // The scale is zero at 0.3 and 0.7, the same times at which the slot's attachment changes, so
    // the sparkle grows from nothing and shrinks back to it instead of popping.
    a.bones["shine"].scale = {{0.3, 0, 0, Curve::easeOut()}, {0.45, 1.1, 1.1, Curve::easeIn()}, {0.7, 0, 0}};
    sk.write(ctx, "res/json/heroAnim21.json", atlasesFor("heroAnim21"));
}

// hero22: a magenta disc that pulses with light
void pulseDisc(ArtContext& ctx) {
    // The page is 312 units wide to make room for the aura, which is larger than the 240-unit
    // body.
    Skeleton sk(kBody * 1.3, kBody * 1.3);
    sk.bone("root", "");
    // The aura hangs on the root, beside the body and not under it, so the two scale
    // independently.
    sk.bone("aura", "root");
    sk.bone("body", "root");
    sk.slot("aura", "aura", "aura", rgb(255, 120, 240, 0.6));
    // Drawn in white so that the slot colour alone gives the tint and the fade. The ring is clear
    // up to 0.62 of the radius and brightest at 0.72, which is about 112 units out of 156.
    sk.region("aura", "aura", kBody * 1.3, kBody * 1.3, [](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        circlePath(cr, 0, 0, w / 2);
        fillRadial(cr, 0, 0, w / 2,
                   {{0, {1, 1, 1, 0}}, {0.62, {1, 1, 1, 0}}, {0.72, {1, 1, 1, 0.9}}, {1, {1, 1, 1, 0}}});
        cairo_restore(cr);
    });
    addBodyAndFace(
        sk, true, rgb(214, 60, 200),
        [](cairo_t* cr) {
            // Each ring is stroked on its own, as the stroke clears the path before the next
            // circle.
            for (double r : {5.0, 9.5}) {
                circlePath(cr, 15, 15, r);
                setColor(cr, {1, 0.8, 1, 0.3});
                cairo_set_line_width(cr, 1.4);
                cairo_stroke(cr);
            }
        },
        faceOf(Face::Eyes::Happy, Face::Mouth::Smile, true),
        faceOf(Face::Eyes::Happy, Face::Mouth::Open, true));
    Animation& a = sk.animation("Idle");
    a.bones["body"].scale = {
        {0, 1, 1, Curve::easeInOut()}, {0.5, 1.07, 1.07, Curve::easeInOut()}, {1.0, 1, 1}};
    // Takes the bright part of the ring from about 95 units (112 x 0.85) to 129 (112 x 1.15), so
    // it moves out past the 120-unit half width of the body box.
    a.bones["aura"].scale = {{0, 0.85, 0.85, Curve::easeOut()}, {1.0, 1.15, 1.15}};
    // Alpha reaches 0 at 1.0, when the aura is largest, so the jump back to the small size is
    // invisible when the animation repeats.
    a.slots["aura"].color = {{0, rgb(255, 120, 240, 0.9), Curve::easeIn()}, {1.0, rgb(255, 120, 240, 0)}};
    // Both faces have happy eyes here, so the swap opens the mouth, around the body's widest
    // moment at 0.5. The keys are written out because the face is held for 0.15, longer than
    // blinkAt would hold it.
    a.slots["face"].attachment = {{0, "face"}, {0.45, "faceBlink"}, {0.6, "face"}};
    sk.write(ctx, "res/json/heroAnim22.json", atlasesFor("heroAnim22"));
}

// hero23: a green cube with a waving antenna
void antennaCube(ArtContext& ctx) {
    Skeleton sk(kBody, kBody * 1.5);
    sk.bone("root", "");
    sk.bone("body", "root");
    // The pivot lies at 106, 14 units below the top edge of the cube, so the foot of the antenna
    // stays over the body as it swings.
    sk.bone("antenna", "body", 30, kBody / 2 - 14, 0, 1, 1, 90);
    // A child of the antenna near its far end, so it swings along and needs scale keys only.
    sk.bone("tip", "antenna", 0, 84);
    sk.slot("antenna", "antenna", "antenna");
    sk.slot("tip", "tip", "tip");
    sk.region(
        "antenna", "antenna", 16, 96,
        [](cairo_t* cr, double w, double h) {
            // The region call ends with an offset of 44, which moves the 96-high rod up along its
            // bone: it runs from -4 to 92, and turns about its foot instead of its middle.
            roundedRect(cr, w / 2 - 4, 0, 8, h, 4);
            fillLinear(cr, 0, 0, w, 0, {{0, hex(0x9AA4BC)}, {1, hex(0x4A5266)}});
        },
        0, 44);
    sk.region("tip", "tip", 44, 44, [](cairo_t* cr, double w, double h) {
        glow(cr, w / 2, h / 2, w / 2, hex(0xFFF07A, 0.8));
        circlePath(cr, w / 2, h / 2, w * 0.28);
        // The gradient's centre sits up and left of the ball's centre, which reads as a highlight.
        fillRadial(cr, w * 0.42, h * 0.4, w * 0.3, {{0, hex(0xFFFFFF)}, {1, hex(0xFF5A7A)}});
    });
    addBodyAndFace(
        sk, false, rgb(80, 200, 90),
        [](cairo_t* cr) {
            // Both lines are gathered in one path and stroked together after the loop.
            for (double y : {23.0, 26.5}) {
                cairo_move_to(cr, 4, y);
                cairo_line_to(cr, 26, y);
            }
            setColor(cr, {1, 1, 1, 0.25});
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        },
        faceOf(Face::Eyes::Round, Face::Mouth::Tongue, false),
        faceOf(Face::Eyes::Happy, Face::Mouth::Tongue, false));
    Animation& a = sk.animation("Idle");
    // Starts and ends at -18 degrees, so the swing repeats without a jump.
    a.bones["antenna"].rotate = {{0, -18, Curve::easeInOut()}, {0.6, 18, Curve::easeInOut()}, {1.2, -18}};
    // The tip is largest at 0.3 and 0.9, midway between the ends of the swing.
    a.bones["tip"].scale = {{0, 1, 1}, {0.3, 1.2, 1.2}, {0.6, 1, 1}, {0.9, 1.2, 1.2}, {1.2, 1, 1}};
    a.slots["face"].attachment = {{0, "face"}};
    blinkAt(a, 0.8);
    sk.write(ctx, "res/json/heroAnim23.json", atlasesFor("heroAnim23"));
}

// hero24: an orange disc with a flickering flame on top
void flameDisc(ArtContext& ctx) {
    Skeleton sk(kBody, kBody * 1.5);
    sk.bone("root", "");
    sk.bone("body", "root");
    // The base sits 30 units inside the disc, so that no gap opens while the flame tilts and
    // stretches.
    sk.bone("flame", "body", 0, kBody / 2 - 30);
    sk.slot("flame", "flame", "flame1");
    auto flame = [](int v) {
        return [v](cairo_t* cr, double w, double h) {
            // Only the point of the flame differs between the two variants: in a 110-wide box it
            // lies at 51 for v = 0 and at 59 for v = 1.
            double cx = w / 2 + (v ? 4 : -4);
            cairo_move_to(cr, cx, 2);
            cairo_curve_to(cr, cx + w * 0.2, h * 0.35, w - 6, h * 0.55, w - 10, h * 0.78);
            cairo_curve_to(cr, w - 14, h - 2, 14, h - 2, 10, h * 0.78);
            cairo_curve_to(cr, 6, h * 0.55, cx - w * 0.2, h * 0.35, cx, 2);
            cairo_close_path(cr);
            fillLinear(
                cr, 0, 0, 0, h,
                {{0, hex(0xFF4A1E, 0.7)}, {0.4, hex(0xFF8A2A)}, {0.8, hex(0xFFD050)}, {1, hex(0xFFF6C0)}});
        };
    };
    // Both variants use the same box and the same offset of 55, so switching between them leaves
    // the base in place.
    sk.region("flame", "flame1", 110, 130, flame(0), 0, 55);
    sk.region("flame", "flame2", 110, 130, flame(1), 0, 55);
    addBodyAndFace(
        sk, true, rgb(255, 130, 30),
        [](cairo_t* cr) {
            circlePath(cr, 15, 19, 10);
            fillRadial(cr, 15, 19, 10, {{0, hex(0xFFE070, 0.5)}, {1, hex(0xFFE070, 0)}});
        },
        faceOf(Face::Eyes::Angry, Face::Mouth::Grin, false),
        faceOf(Face::Eyes::Happy, Face::Mouth::Grin, false));
    Animation& a = sk.animation("Idle");
    // The two drawings alternate every 0.12. The scale keys below use the same times, so shape and
    // stretch change together; adjust both lists at once.
    a.slots["flame"].attachment = {
        {0, "flame1"}, {0.12, "flame2"}, {0.24, "flame1"}, {0.36, "flame2"}, {0.48, "flame1"}};
    a.bones["flame"].scale = {
        {0, 1, 1}, {0.12, 0.92, 1.15}, {0.24, 1.05, 0.95}, {0.36, 0.95, 1.12}, {0.48, 1, 1}};
    // One slow tilt from -4 to 4 degrees and back spans the four quick flickers.
    a.bones["flame"].rotate = {{0, -4}, {0.24, 4}, {0.48, -4}};
    a.slots["face"].attachment = {{0, "face"}};
    sk.write(ctx, "res/json/heroAnim24.json", atlasesFor("heroAnim24"));
}

// hero25: an ice-blue cube with sparkles
void sparkleCube(ArtContext& ctx) {
    Skeleton sk(kBody * 1.2, kBody * 1.2);
    sk.bone("root", "");
    sk.bone("body", "root");
    // Paired by index: sparkle i sits at (sx[i], sy[i]) from the centre. The farthest coordinate
    // is 100, and with half a sparkle of 28 it reaches 128, inside the page's half width of 144.
    const double sx[3] = {-80, 90, 40}, sy[3] = {95, 60, -100};
    for (int i = 0; i < 3; ++i)
        sk.bone("spark" + std::to_string(i), "root", sx[i], sy[i]);
    addBodyAndFace(
        sk, false, rgb(120, 200, 255),
        [](cairo_t* cr) {
            // A light top left corner and a shaded bottom right one give the ice its bevel.
            polygon(cr, {{0, 0}, {12, 0}, {0, 12}});
            setColor(cr, {1, 1, 1, 0.35});
            cairo_fill(cr);
            polygon(cr, {{30, 30}, {20, 30}, {30, 20}});
            setColor(cr, {0.2, 0.4, 0.8, 0.2});
            cairo_fill(cr);
        },
        faceOf(Face::Eyes::Round, Face::Mouth::Cat, true), faceOf(Face::Eyes::Happy, Face::Mouth::Cat, true));
    for (int i = 0; i < 3; ++i) {
        sk.slot("spark" + std::to_string(i), "spark" + std::to_string(i), "");
        sk.region("spark" + std::to_string(i), "sparkle", 56, 56, sparkleRegion);
    }
    Animation& a = sk.animation("Idle");
    for (int i = 0; i < 3; ++i) {
        std::string n = "spark" + std::to_string(i);
        // Starts at 0.1, 0.55 and 1.0. Each sparkle lasts 0.45, so one ends exactly as the next
        // begins.
        double t0 = 0.1 + i * 0.45;
        a.bones[n].scale = {{0, 0, 0, Curve::stepped()},
                            {t0, 0, 0, Curve::easeOut()},
                            {t0 + 0.2, 1, 1, Curve::easeIn()},
                            {t0 + 0.45, 0, 0}};
        // A quarter turn maps the four-pointed star onto itself, so it ends looking as it began.
        a.bones[n].rotate = {{t0, 0}, {t0 + 0.45, 90}};
        a.slots[n].attachment = {{0, ""}, {t0, "sparkle"}, {t0 + 0.45, ""}};
    }
    a.bones["body"].translate = {{0, 0, 0, Curve::easeInOut()}, {0.8, 0, 6, Curve::easeInOut()}, {1.6, 0, 0}};
    a.slots["face"].attachment = {{0, "face"}};
    blinkAt(a, 1.2);
    sk.write(ctx, "res/json/heroAnim25.json", atlasesFor("heroAnim25"));
}

} // namespace

// Every builder runs, whatever happened in those before it; the result covers the context's state
// as a whole.
bool generateSkinSkeletons(ArtContext& ctx) {
    goldHopper(ctx);
    pulseDisc(ctx);
    antennaCube(ctx);
    flameDisc(ctx);
    sparkleCube(ctx);
    return ctx.ok();
}

} // namespace assetgen::art
