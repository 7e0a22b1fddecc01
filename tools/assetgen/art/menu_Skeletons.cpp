// The menu effects as skeletal animations: the Play button's shine, the world lock, the new-skin
// burst and the level-complete diamond burst. Skeleton space is y up; regions draw y down.
#include "menu_Kit.h"

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace assetgen::art::menu {

namespace {

// Builds four skeletal effects and writes each as a JSON skeleton with an atlas. A writer lays out
// bones, hangs slots on them, gives the slots drawn regions, then keys attachments, colours and
// bone motion per animation before the final write. The names tie it together: a slot names its
// bone, a region its slot, and an attachment key one of that slot's regions, so a rename must be
// made in all these places. Three of the effects hand their flying sparks to addBurst, which adds
// its own bones and slots to the skeleton under construction.
constexpr double kPi = 3.14159265358979323846;

// Keeps the colour and drops just the opacity, so a fade that ends here thins out without drifting
// towards black.
Rgba clear(const Rgba& c) {
    return alpha(c, 0);
}

// A white four-pointed star in its box, the sparkle every burst uses.
void sparkRegion(cairo_t* cr, double w, double h) {
    sparkle(cr, w / 2, h / 2, w * 0.48, {1, 1, 1, 1});
}

// Soft white light in its box; slots tint it.
void lightRegion(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    // The last stop is fully clear at half the width, so the light dies out before the box's
    // straight edges can show.
    fillRadial(cr, w / 2, h / 2, w / 2,
               {{0, {1, 1, 1, 1}}, {0.3, {1, 1, 1, 0.6}}, {0.65, {1, 1, 1, 0.18}}, {1, {1, 1, 1, 0}}});
}

// A thin bright ring in its box.
void ringRegion(cairo_t* cr, double w, double h) {
    // Leaves room for the widest stroke below: 0.42 w plus half of 0.08 w reaches 0.46 w, inside
    // the box's 0.5 w.
    const double r = w * 0.42;
    // Runs from the widest stroke to the narrowest, so the faint passes pile up into a glow that
    // is stronger near the line, and the opaque core (i == 1) lands on top of them.
    for (int i = 4; i >= 1; --i) {
        circlePath(cr, w / 2, h / 2, r);
        setColor(cr, {1, 1, 1, i == 1 ? 1.0 : 0.12});
        cairo_set_line_width(cr, w * 0.02 * i);
        cairo_stroke(cr);
    }
}

// Sparks flying out of the centre: each on its own bone, shown only while it flies. The same
// flight can play in several animations, each in its own colour.
struct Burst {
    // Bone and slot are both called prefix + index, so two bursts in one skeleton need different
    // prefixes.
    std::string prefix;
    int count;
    // An upper bound: a spark gets between 0.6 and 1.0 of it.
    double size;   // region size (units)
    // Varies per spark from 0.7 to 1.05 of this value.
    double reach;  // how far they fly (units)
    // Jittered per spark: the start moves up to 0.06 later, the end from 0.05 earlier to 0.08
    // later. Keep t1 more than 0.11 after t0 or the keys could fall out of order, and t0 above 0
    // so that the start key comes after the key at time 0.
    double t0, t1; // flight
    // The sign alternates, so neighbouring sparks turn opposite ways.
    double spin;   // degrees over the flight
    uint64_t seed;
    bool gravity = false; // arcs downwards at the end (confetti)
};

using RegionFor = std::function<std::pair<std::string, DrawFn>(int i)>;

// Gives all sparks of a burst one region, whatever their index. The lambda copies name and draw
// because it outlives the arguments it was made from.
RegionFor same(const std::string& name, const DrawFn& draw) {
    return [=](int) { return std::pair<std::string, DrawFn>{name, draw}; };
}

// Adds a bone, a slot and a region once per spark, then writes the same flight into the animations
// listed in `plays`, each with its paired colour. Call it once per burst with the whole list: a
// call per animation would add the same bone and slot names again.
void addBurst(Skeleton& sk, const std::vector<std::pair<Animation*, Rgba>>& plays, const Burst& b,
              const RegionFor& regionFor) {
    Rng rng(b.seed);
    for (int i = 0; i < b.count; ++i) {
        const std::string name = b.prefix + std::to_string(i);
        sk.bone(name, "root");
        sk.slot(name, name, "");
        // The random draws run in a fixed sequence per spark: size, angle, reach, start, end.
        // Adding or reordering a draw changes the look of the whole burst.
        const double sz = b.size * rng.range(0.6, 1.0);
        auto [region, draw] = regionFor(i);
        sk.region(name, region, sz, sz, draw);
        // Spreads the sparks evenly round the circle and shifts each by up to 0.3 of a step. With
        // 8 sparks the step is 45 degrees and the shift at most 13.5, so neighbours stay at least
        // 18 degrees apart.
        const double a = (i + rng.range(-0.3, 0.3)) * 2 * kPi / b.count + 0.2;
        const double reach = b.reach * rng.range(0.7, 1.05);
        const double dx = std::cos(a) * reach, dy = std::sin(a) * reach;
        const double start = b.t0 + rng.range(0, 0.06), end = b.t1 + rng.range(-0.05, 0.08);
        // At 45% of the flight the spark has covered 75% of its way, which makes it shoot out and
        // then coast.
        const double mid = start + (end - start) * 0.45;
        // All random values are fixed by now, so the flight is identical in all the animations and
        // just the colour differs.
        for (auto& [anim, color] : plays) {
            BoneTimelines& tl = anim->bones[name];
            // With gravity the middle key is lifted and the end key lowered; y points up here. A
            // spark flying level with a reach of 300 is 45 up at the middle and 105 down at the
            // end.
            tl.translate = {{0, 0, 0},
                            {start, dx * 0.08, dy * 0.08, Curve::easeOut()},
                            {mid, dx * 0.75, dy * 0.75 + (b.gravity ? reach * 0.15 : 0), Curve::easeOut()},
                            {end, dx, dy - (b.gravity ? reach * 0.35 : 0)}};
            tl.scale = {{0, 0.2, 0.2}, {start, 0.4, 0.4, Curve::easeOut()}, {mid, 1, 1}, {end, 0.3, 0.3}};
            tl.rotate = {{start, 0}, {end, b.spin * (i % 2 ? 1 : -1)}};
            SlotTimelines& st = anim->slots[name];
            // Hidden until its start and again from its end, so a spark waiting at the centre
            // can't be seen. The name must be the region registered for this slot above.
            st.attachment = {{0, ""}, {start, region}, {end, ""}};
            // Lightens every third spark, for example 2 and 5 out of 8, so the burst isn't one
            // flat colour.
            const Rgba c = i % 3 == 2 ? lighten(color, 0.5) : color;
            // Full colour up to the middle, then a fade that reaches zero just as the attachment
            // is taken away, so nothing pops out of sight.
            st.color = {{start, c}, {mid, c}, {end, clear(c)}};
        }
    }
}

// ---------------------------------------------------------------------------------------
// blinkPlay: a light sweeping across the Play pill, then two sparkles twinkling.
// Played at scale 0.5 from the pill's centre (3 units above it), so 2 skeleton units are one
// design unit and the frames are the pill's face doubled.
// ---------------------------------------------------------------------------------------

void writeBlinkPlay(ArtContext& ctx) {
    // The doubled face comes to 496 x 196.8 units, and its centre to (4.8 - 3) * 2 = 3.6 above the
    // root.
    const double faceW = (kPlayW - kPlayH * 0.1) * 2, faceH = kPlayH * 0.82 * 2;
    // the face centre sits kPlayH * 0.04 above the picture's centre; the effect stands 3 above it
    const double faceY = (kPlayH * 0.04 - 3) * 2;
    Skeleton sk(faceW, faceH);
    sk.bone("root", "");
    sk.bone("shine", "root", 0, faceY);
    sk.slot("shine", "shine", "");
    // The sweep is a flip-book: nine pictures of the whole face with the light further along in
    // each, t going from 0 to 1 in steps of 0.125.
    const int frames = 9;
    for (int f = 0; f < frames; ++f) {
        const double t = double(f) / (frames - 1);
        sk.region("shine", "shine" + std::to_string(f + 1), faceW, faceH,
                  [t](cairo_t* cr, double w, double h) {
                      // The clip keeps the light inside the pill's rounded ends.
                      roundedRect(cr, 0, 0, w, h, h / 2);
                      cairo_clip(cr);
                      // The band centre runs from -0.25 w to 1.25 w, a step of 0.1875 w or 93
                      // units per frame. At both ends the slanted bands lie wholly outside the
                      // face, so the sweep begins and ends on an empty picture instead of cutting
                      // in.
                      const double c = -0.25 * w + t * 1.5 * w;
                      // The main band, and a thinner, fainter one trailing it by 0.12 w.
                      for (auto [off, bw, a] : {std::tuple{0.0, 0.14, 0.7}, std::tuple{-0.12, 0.05, 0.45}}) {
                          const double x = c + off * w, half = bw * w / 2;
                          // band lines lean right going up: gradient runs across them along (1, 0.4)
                          const double nx = 1 / std::sqrt(1.16), ny = 0.4 / std::sqrt(1.16);
                          cairo_pattern_t* p = cairo_pattern_create_linear(x - nx * half, h / 2 - ny * half,
                                                                           x + nx * half, h / 2 + ny * half);
                          cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
                          cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, a);
                          cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
                          // Filling the whole box paints just the band, because a linear gradient
                          // carries its end stops outwards and both are transparent here.
                          cairo_rectangle(cr, 0, 0, w, h);
                          cairo_set_source(cr, p);
                          cairo_fill(cr);
                          // The context holds its own reference to the source, so ours can be
                          // dropped straight away.
                          cairo_pattern_destroy(p);
                      }
                  });
    }
    // One sparkle sits at the upper left of the face and one at the lower right, both off the
    // centre where the light is seen longest.
    for (int i = 0; i < 2; ++i) {
        const std::string n = "twinkle" + std::to_string(i);
        sk.bone(n, "root", i == 0 ? -faceW * 0.36 : faceW * 0.38,
                faceY + (i == 0 ? faceH * 0.3 : -faceH * 0.22));
        sk.slot(n, n, "");
        sk.region(n, "twinkle", 60, 60, sparkRegion);
    }

    Animation& a = sk.animation("animation");
    // The frames change every 0.05 s from 0.2 to 0.6 and the light is removed at 0.65, which
    // leaves the rest of the 2.2 s for the sparkles and a pause.
    const double step = 0.05, sweep0 = 0.2, period = 2.2;
    SlotTimelines& shine = a.slots["shine"];
    shine.attachment.push_back({0, ""});
    for (int f = 0; f < frames; ++f)
        shine.attachment.push_back({sweep0 + f * step, "shine" + std::to_string(f + 1)});
    shine.attachment.push_back({sweep0 + frames * step, ""});
    for (int i = 0; i < 2; ++i) {
        const std::string n = "twinkle" + std::to_string(i);
        // The first sparkle runs from 0.7 to 1.2 and the second from 0.95 to 1.45, so they overlap
        // but start after the sweep is gone.
        const double t0 = sweep0 + frames * step + 0.05 + i * 0.25;
        a.slots[n].attachment = {{0, ""}, {t0, "twinkle"}, {t0 + 0.5, ""}};
        // Grows from nothing and shrinks back to nothing within the time the attachment shows, so
        // neither switch is visible.
        a.bones[n].scale = {
            {t0, 0, 0, Curve::easeOut()}, {t0 + 0.2, 1, 1, Curve::easeIn()}, {t0 + 0.5, 0, 0}};
        a.bones[n].rotate = {{t0, 0}, {t0 + 0.5, 90}};
    }
    // hold the last key at the period so the loop rests between shines
    a.bones["shine"].translate = {{0, 0, 0}, {period, 0, 0}};
    sk.write(ctx, "res/json/blinkPlay.json", {{"effects/blinkPlay.atlas", 0.5}});
}

// ---------------------------------------------------------------------------------------
// lockWorld: a padlock with the world's number on a badge of its colour. "NIdle" rocks it
// gently and glints; "N" shakes it, throws the shackle open and bursts it away (it ends
// invisible, because the game leaves the finished animation on screen).
// Played at scale 0.4 at 110 above the bottom panel and grown to 2 while opening.
// ---------------------------------------------------------------------------------------

void drawLockBody(cairo_t* cr, double w, double h) {
    // The box leaves room for the dark base, which is drawn first and 0.05 h lower: its bottom
    // edge is at 0.04 + 0.88 + 0.05 = 0.97 h.
    const double x = w * 0.04, y = h * 0.04, bw = w * 0.92, bh = h * 0.88, r = w * 0.16;
    roundedRect(cr, x, y + h * 0.05, bw, bh, r);
    setColor(cr, hex(0x9A5B12));
    cairo_fill(cr);
    roundedRect(cr, x, y, bw, bh, r);
    fillLinear(cr, 0, y, 0, y + bh, {{0, hex(0xFFE07A)}, {0.5, hex(0xFFB531)}, {1, hex(0xE08A1A)}});
    roundedRect(cr, x, y, bw, bh, r);
    setColor(cr, hex(0x7A4308));
    cairo_set_line_width(cr, w * 0.035);
    cairo_stroke(cr);
    // riveted band
    cairo_save(cr);
    roundedRect(cr, x, y, bw, bh, r);
    cairo_clip(cr);
    roundedRect(cr, x + bw * 0.08, y + bh * 0.07, bw * 0.84, bh * 0.2, bh * 0.1);
    setColor(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    cairo_restore(cr);
    for (double px : {0.14, 0.86})
        for (double py : {0.2, 0.8}) {
            circlePath(cr, x + bw * px, y + bh * py, w * 0.03);
            setColor(cr, hex(0xB06A10));
            cairo_fill(cr);
        }
}

void drawShackle(cairo_t* cr, double w, double h) {
    // The radius of the stroke's centre line. At a width of 170 the pen is 34 and r is 68, so the
    // outer edge of the arc just touches the top and sides of the box.
    const double pen = w * 0.2, r = w / 2 - pen / 2;
    // A full-width dark stroke, then a metallic one at 0.7 of the width, leaves a dark rim of 0.15
    // pen on either side. The path is built again in each pass because cairo_stroke clears it.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, pen / 2, h);
        cairo_line_to(cr, pen / 2, r + pen / 2);
        // With y pointing down, the angles from pi to 2 pi lead over the top, from the left leg to
        // the right one.
        cairo_arc(cr, w / 2, r + pen / 2, r, kPi, 2 * kPi);
        cairo_line_to(cr, w - pen / 2, h);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        if (pass == 0) {
            setColor(cr, hex(0x5D6675));
            cairo_set_line_width(cr, pen);
            cairo_stroke(cr);
        } else {
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.88, 0.93, 1);
            cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(p, 1, 0.62, 0.67, 0.75, 1);
            cairo_set_source(cr, p);
            cairo_set_line_width(cr, pen * 0.7);
            cairo_stroke(cr);
            cairo_pattern_destroy(p);
        }
    }
}

// `world` counts from 0 and the printed number from 1. It is captured by value, as the picture is
// drawn after this function has returned.
DrawFn badgeRegion(int world) {
    return [world](cairo_t* cr, double w, double h) {
        const WorldPalette& p = palette(world);
        const double cx = w / 2, cy = h / 2, r = w * 0.44;
        circlePath(cr, cx, cy, r);
        fillLinear(cr, 0, cy - r, 0, cy + r, {{0, lighten(p.key, 0.3)}, {1, darken(p.key, 0.1)}});
        circlePath(cr, cx, cy, r);
        setColor(cr, hex(0x7A4308));
        cairo_set_line_width(cr, w * 0.05);
        cairo_stroke(cr);
        const std::string n = std::to_string(world + 1);
        cairo_new_path(cr);
        // textPath places text by its baseline, hence the shift below the badge's centre.
        textPath(cr, n, h * 0.72, cx, cy + h * 0.255);
        setColor(cr, darken(p.key, 0.45));
        cairo_set_line_width(cr, w * 0.08);
        // The outline goes first and keeps the path; the white fill then covers its inner half,
        // leaving 0.04 w of dark edge round an unthinned digit.
        cairo_stroke_preserve(cr);
        setColor(cr, {1, 1, 1, 1});
        cairo_fill(cr);
    };
}

void writeLockWorld(ArtContext& ctx) {
    Skeleton sk(410, 500);
    sk.bone("root", "");
    sk.bone("lock", "root", 0, 0, 0, 1.2, 1.2); // drawn at 1.2 so the lock reads well at the game's 0.4
    sk.bone("glow", "lock", 0, -10);
    sk.bone("shackle", "lock", 70, 40); // pivot: foot of the right leg
    sk.bone("body", "lock", 0, -50);
    sk.bone("badge", "body", 0, -8);
    sk.bone("glint", "body", -100, 70);
    // Hangs on the root rather than on the lock, so the ring neither shakes nor grows with it.
    sk.bone("ring", "root", 0, -10);

    sk.slot("glow", "glow", "glow", {1, 1, 1, 0.8});
    sk.region("glow", "glow", 520, 520, lightRegion);
    sk.slot("shackle", "shackle", "shackle");
    // The offset undoes the pivot's position: the picture's centre is at (70 - 70, 40 + 75) = (0,
    // 115) from the lock. Its legs then end at y = 20, about 40 below the body's top edge at 60,
    // so the closed shackle is seated in the body.
    sk.region("shackle", "shackle", 170, 190, drawShackle, -70, 75);
    sk.slot("body", "body", "body");
    sk.region("body", "body", 300, 240, drawLockBody);
    sk.slot("badge", "badge", "badge1");
    // The four badges share one slot, so an animation picks its world's number with a single
    // attachment key. This count must match the loops over worlds below.
    for (int w = 0; w < 4; ++w)
        sk.region("badge", "badge" + std::to_string(w + 1), 130, 130, badgeRegion(w));
    // Slots with an empty attachment stay hidden until an animation shows them; the lock's own
    // parts are visible from the start.
    sk.slot("glint", "glint", "");
    sk.region("glint", "spark", 70, 70, sparkRegion);
    sk.slot("ring", "ring", "");
    sk.region("ring", "ring", 400, 400, ringRegion);

    for (int world = 0; world < 4; ++world) {
        const std::string n = std::to_string(world + 1);
        const Rgba glowColor = alpha(lighten(palette(world).key, 0.45), 0.8);
        const std::string badge = "badge" + n;

        Animation& idle = sk.animation(n + "Idle");
        idle.slots["badge"].attachment = {{0, badge}};
        // Glow, rocking and lift all return at 2.4 to their values at 0, so the idle can loop
        // without a jump.
        idle.slots["glow"].color = {{0, glowColor, Curve::easeInOut()},
                                    {1.2, alpha(glowColor, 0.45), Curve::easeInOut()},
                                    {2.4, glowColor}};
        idle.bones["lock"].rotate = {{0, 0, Curve::easeInOut()},
                                     {0.6, 3, Curve::easeInOut()},
                                     {1.8, -3, Curve::easeInOut()},
                                     {2.4, 0}};
        // The lift peaks at 1.2, as the swing passes through upright, so the lock seems to float
        // rather than tip over.
        idle.bones["lock"].translate = {
            {0, 0, 0, Curve::easeInOut()}, {1.2, 0, 8, Curve::easeInOut()}, {2.4, 0, 0}};
        idle.slots["glint"].attachment = {{0, ""}, {1.4, "spark"}, {1.9, ""}};
        idle.bones["glint"].scale = {
            {1.4, 0, 0, Curve::easeOut()}, {1.6, 1, 1, Curve::easeIn()}, {1.9, 0, 0}};
        idle.bones["glint"].rotate = {{1.4, 0}, {1.9, -90}};

        // The stages overlap: shake up to 0.25, shackle rising from 0.2 and turning from 0.3,
        // flash at 0.35, fade from 0.45. The last sparks may last until 1.03. A part added here
        // must also end hidden, or it stays on screen with the finished animation.
        Animation& open = sk.animation(n);
        open.slots["badge"].attachment = {{0, badge}};
        open.bones["lock"].rotate = {{0, 0}, {0.05, -7}, {0.1, 7}, {0.15, -5}, {0.2, 4}, {0.25, 0}};
        // Raises the leg ends from y = 20 to 75, clear of the body's top edge at about 60, while
        // the turn swings the shackle about its right foot.
        open.bones["shackle"].translate = {{0.2, 0, 0, Curve::easeOut()}, {0.4, 0, 55}};
        open.bones["shackle"].rotate = {{0.3, 0, Curve::easeOut()}, {0.55, 35}};
        open.bones["lock"].scale = {{0.4, 1, 1, Curve::easeOut()}, {0.9, 1.25, 1.25}};
        // These parts have a slot each, so fading the lock takes a key pair for every one; the
        // glow fades by its own colour keys.
        for (const char* s : {"shackle", "body", "badge"})
            open.slots[s].color = {{0.45, {1, 1, 1, 1}}, {0.9, {1, 1, 1, 0}}};
        open.slots["glow"].color = {{0, glowColor}, {0.35, alpha(glowColor, 1)}, {0.9, clear(glowColor)}};
        open.slots["ring"].attachment = {{0, ""}, {0.35, "ring"}, {0.85, ""}};
        open.slots["ring"].color = {{0.35, lighten(palette(world).key, 0.6)}, {0.85, {1, 1, 1, 0}}};
        open.bones["ring"].scale = {{0.35, 0.3, 0.3, Curve::easeOut()}, {0.85, 1.5, 1.5}};
    }
    // Collects the four opening animations so that a single burst serves them all with the same
    // flight, tinted per world.
    std::vector<std::pair<Animation*, Rgba>> opens;
    for (int world = 0; world < 4; ++world)
        opens.push_back({&sk.animation(std::to_string(world + 1)), lighten(palette(world).key, 0.7)});
    addBurst(sk, opens, {"spark", 8, 60, 260, 0.35, 0.95, 120, 0x10c4}, same("spark", sparkRegion));
    sk.write(ctx, "res/json/lockWorld.json", {{"effects/lockWorld.atlas", 0.8}});
}

// ---------------------------------------------------------------------------------------
// newSkinEffect: rays, a flash and a ring of confetti announcing a skin won as a gift.
// Played once at scale 0.5; the game swaps in the new skin 4/3 s after it starts.
// ---------------------------------------------------------------------------------------

void raysRegion(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    for (int i = 0; i < 14; ++i) {
        cairo_save(cr);
        // Fourteen wedges stand 25.7 degrees apart. At the rim one is 0.15 w wide and the spacing
        // about 0.22 w, so roughly a third stays open between the rays.
        cairo_rotate(cr, i * 2 * kPi / 14);
        polygon(cr, {{-w * 0.012, 0}, {-w * 0.075, -w * 0.5}, {w * 0.075, -w * 0.5}, {w * 0.012, 0}});
        // Set up after the rotation, so the gradient turns with its wedge. It is fully clear at
        // the wedge's outer end, which hides the corners that reach slightly past the box.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, -w * 0.5);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.7, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.85, 0.35, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void confettiRegion(cairo_t* cr, double w, double h, int kind, const Rgba& c) {
    if (kind == 0)
        roundedRect(cr, w * 0.15, h * 0.25, w * 0.7, h * 0.5, w * 0.1);
    else if (kind == 1)
        circlePath(cr, w / 2, h / 2, w * 0.32);
    else
        starPath(cr, w / 2, h / 2 + h * 0.03, w * 0.45, w * 0.2, 5);
    // The three shapes above leave just a path, so fill and darker outline are shared; the fill
    // has to preserve the path for the stroke.
    setColor(cr, c);
    cairo_fill_preserve(cr);
    setColor(cr, darken(c, 0.25));
    cairo_set_line_width(cr, w * 0.06);
    cairo_stroke(cr);
}

void writeNewSkinEffect(ArtContext& ctx) {
    Skeleton sk(800, 800);
    sk.bone("root", "");
    sk.bone("rays", "root");
    sk.bone("flash", "root");
    sk.bone("ring", "root");
    sk.slot("rays", "rays", "");
    sk.region("rays", "rays", 720, 720, raysRegion);
    sk.slot("flash", "flash", "");
    sk.region("flash", "flash", 420, 420, lightRegion);
    sk.slot("ring", "ring", "");
    sk.region("ring", "ring", 460, 460, ringRegion);

    // Flash, ring and confetti start almost together and the rays outlast them, gone at 1.4. Flash
    // and rays are transparent 0.05 s before they are removed, so a new part should likewise fade
    // before its empty key.
    Animation& a = sk.animation("animation");
    a.slots["rays"].attachment = {{0, "rays"}, {1.4, ""}};
    a.slots["rays"].color = {
        {0, {1, 1, 1, 0}}, {0.15, {1, 1, 1, 1}}, {1.0, {1, 1, 1, 1}}, {1.35, {1, 1, 1, 0}}};
    a.bones["rays"].scale = {{0, 0.2, 0.2, Curve::easeOut()}, {0.45, 1.1, 1.1}, {1.35, 1.2, 1.2}};
    a.bones["rays"].rotate = {{0, 0}, {1.35, -50}};
    a.slots["flash"].attachment = {{0, "flash"}, {0.6, ""}};
    a.slots["flash"].color = {{0, hex(0xFFF6D0)}, {0.55, clear(hex(0xFFF6D0))}};
    a.bones["flash"].scale = {{0, 0.2, 0.2, Curve::easeOut()}, {0.55, 1.8, 1.8}};
    a.slots["ring"].attachment = {{0, ""}, {0.08, "ring"}, {0.75, ""}};
    a.slots["ring"].color = {{0.08, hex(0xFFE07A)}, {0.75, clear(hex(0xFFE07A))}};
    a.bones["ring"].scale = {{0.08, 0.3, 0.3, Curve::easeOut()}, {0.75, 1.6, 1.6}};

    // The shape goes by i % 3 and the colour by i % 5, so the 15 pieces show each of the 15
    // combinations once. Piece 7, for example, is a disc in colour 2, named bitDisc2.
    const Rgba colors[] = {hex(0xFF4F7B), hex(0xFFD34D), hex(0x4FC3F7), hex(0x6BE38F), hex(0xC77DFF)};
    static const char* kinds[] = {"bitSquare", "bitDisc", "bitStar"};
    // The colour is painted into the picture, so the slots are keyed white to leave it unchanged.
    // The inner lambda copies kind and col, which are gone once the outer one returns.
    addBurst(sk, {{&a, {1, 1, 1, 1}}}, {"bit", 15, 84, 360, 0.05, 1.25, 320, 0xC0FE, true}, [&](int i) {
        const int kind = i % 3;
        const Rgba col = colors[i % 5];
        return std::pair<std::string, DrawFn>{
            std::string(kinds[kind]) + std::to_string(i % 5),
            [kind, col](cairo_t* cr, double w, double h) { confettiRegion(cr, w, h, kind, col); }};
    });
    // Starts later and flies less far than the confetti, 220 against 360, which fills the middle
    // as the pieces leave it.
    addBurst(sk, {{&a, {1, 1, 1, 1}}}, {"twinkle", 6, 70, 220, 0.25, 1.1, 180, 0x7e11},
             same("twinkle", sparkRegion));
    sk.write(ctx, "res/json/newSkinEffect.json", {{"effects/newSkinEffect.atlas", 0.5}});
}

// ---------------------------------------------------------------------------------------
// effectLvlComplete: the flash and sparkles of a diamond landing on its place. Played once at
// scale 0.6 on the big diamond icon.
// ---------------------------------------------------------------------------------------

void writeLevelCompleteBurst(ArtContext& ctx) {
    Skeleton sk(420, 420);
    sk.bone("root", "");
    sk.bone("flash", "root");
    sk.bone("ring", "root");
    sk.slot("flash", "flash", "");
    sk.region("flash", "flash", 300, 300, lightRegion);
    sk.slot("ring", "ring", "");
    sk.region("ring", "ring", 300, 300, ringRegion);
    Animation& a = sk.animation("animation");
    const Rgba cyan = hex(0xBDF6FF);
    // Flash and ring are attached from time 0, without a leading empty key, so the effect answers
    // the landing at once.
    a.slots["flash"].attachment = {{0, "flash"}, {0.45, ""}};
    // Starts white and turns cyan as it fades, leading into the colour of the ring and sparks.
    a.slots["flash"].color = {{0, {1, 1, 1, 1}}, {0.45, clear(cyan)}};
    a.bones["flash"].scale = {{0, 0.3, 0.3, Curve::easeOut()}, {0.45, 1.5, 1.5}};
    a.slots["ring"].attachment = {{0, "ring"}, {0.55, ""}};
    a.slots["ring"].color = {{0, cyan}, {0.55, clear(cyan)}};
    a.bones["ring"].scale = {{0, 0.35, 0.35, Curve::easeOut()}, {0.55, 1.45, 1.45}};
    // The start of 0.02 keeps the sparks' first visible key just after the hidden one at 0. The
    // last of them are gone by 0.83, well after the ring's end at 0.55.
    addBurst(sk, {{&a, cyan}}, {"spark", 8, 56, 190, 0.02, 0.75, 140, 0xd1a}, same("spark", sparkRegion));
    sk.write(ctx, "res/json/effectLvlComplete.json", {{"effects/effectLvlComplete.atlas", 0.6}});
}

} // namespace

// Each writer fills a Skeleton of its own, so names such as "ring" or "spark0" can repeat between
// effects without clashing.
void writeMenuSkeletons(ArtContext& ctx) {
    writeBlinkPlay(ctx);
    writeLockWorld(ctx);
    writeNewSkinEffect(ctx);
    writeLevelCompleteBurst(ctx);
}

} // namespace assetgen::art::menu
