// Skeletal animations of the elements and of the hero's deaths: portal, electric spark,
// rocket, diamond, arrow pulse, fire death and electric death. Skeleton units are chosen so
// that, at the scale the game loads each one with, the pieces have the size of the element.
#include "ArtKit.h"
#include "EffectShapes.h"

#include <cmath>
#include <string>

namespace assetgen::art {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgba kWhite = {1, 1, 1, 1};
// Keeps the red, green and blue of the colour and takes only its alpha to zero, so a fade towards
// it thins out without shifting towards black.
Rgba clear(const Rgba& c) {
    return alpha(c, 0);
}

// A slot that appears at `t0`, grows from s0 to s1 and fades out by `t1`, then hides.
void pop(Animation& a, const std::string& bone, const std::string& slot, const std::string& att, double t0,
         double t1, double s0, double s1, const Rgba& color) {
    // The stepped key at 0 holds s0 until t0, so the growth begins only at t0. With t0 = 0 the
    // first two keys share a time and carry the same value, so it makes no difference which one
    // counts.
    a.bones[bone].scale = {{0, s0, s0, Curve::stepped()}, {t0, s0, s0, Curve::easeOut()}, {t1, s1, s1}};
    // A piece that starts at 0 must show from its first key, hence `att` there instead of the
    // empty name. The smoke of the rocket, with t0 = 0.1, gets the empty name first and stays
    // hidden for that tenth of a second.
    a.slots[slot].attachment = {{0, t0 > 0 ? "" : att}, {t0, att}, {t1, ""}};
    a.slots[slot].color = {{0, color, Curve::stepped()}, {t0, color, Curve::easeIn()}, {t1, clear(color)}};
}

// Pieces thrown out from the centre: n bones fanned out from `angle0` by `spread` degrees,
// each showing `region` placed `reach` out along its bone. Their slots draw over all before.
void addBurst(Skeleton& sk, const std::string& prefix, int n, double angle0, double spread,
              const std::string& region, double w, double h, const DrawFn& draw, double reach) {
    // Needs a bone called "root" to exist already. Bone i points at angle0 + i * spread: the
    // rocket's sparks, 15 and 60, give 15, 75, 135, 195, 255 and 315 degrees, a full circle, while
    // the embers, 40 and 20, give 40 to 140, a fan centred on straight up.
    for (int i = 0; i < n; ++i)
        sk.bone(prefix + std::to_string(i), "root", 0, 0, angle0 + i * spread);
    // The slots start empty, so the pieces stay out of sight in animations that do not key them,
    // such as the rocket's "Idle". flyBurst fills them and relies on bone and slot i sharing the
    // name prefix + i.
    for (int i = 0; i < n; ++i)
        sk.slot(prefix + std::to_string(i), prefix + std::to_string(i), "");
    // Because the picture sits `reach` along the bone's x axis, scaling the bone in x moves it
    // outwards as well as stretching it. That is what makes flyBurst throw the pieces without any
    // translate keys.
    for (int i = 0; i < n; ++i)
        sk.region(prefix + std::to_string(i), region, w, h, draw, reach, 0);
}

// Piece i flies from t0 + i * stagger for `dur` seconds: stretched out along its bone from
// scale (x0, y0) to (x1, y1) while its colour goes from c0 to c1, then it hides.
void flyBurst(Animation& a, const std::string& prefix, int n, const std::string& region, double t0,
              double stagger, double dur, double x0, double y0, double x1, double y1, const Rgba& c0,
              const Rgba& c1) {
    for (int i = 0; i < n; ++i) {
        std::string b = prefix + std::to_string(i);
        // Only the start is staggered; the flight time is the same for all pieces. For the embers,
        // with t0 0.05, stagger 0.04 and dur 0.55, piece 5 flies from 0.25 to 0.80.
        double s = t0 + i * stagger, e = s + dur;
        // The scale also carries the picture's offset. A spark placed 40 out goes from 40 * 0.6 =
        // 24 to 40 * 2.6 = 104 units from the centre, while its length grows from 34 * 0.6 = 20.4
        // to 88.4.
        a.bones[b].scale = {{0, x0, y0, Curve::stepped()}, {s, x0, y0, Curve::easeOut()}, {e, x1, y1}};
        a.slots[b].attachment = {{0, s > 0 ? "" : region}, {s, region}, {e, ""}};
        // There is no colour key at 0 for a late piece, which does not show because its slot is
        // empty until s.
        a.slots[b].color = {{s, c0, Curve::easeIn()}, {e, c1}};
    }
}

// ---------------------------------------------------------------------------------------
// Portal (scale 0.4, x squeezed to 0.6 by the element): entry "1" cool blue, exit "2" warm
// orange, "Open" a burst on track 1 when the hero arrives
// ---------------------------------------------------------------------------------------

void writePortal(ArtContext& ctx) {
    Skeleton sk(160, 160);
    sk.bone("root", "");
    // The moving parts get a bone each, so the ring can breathe while the swirl turns and the
    // motes circle. The core hangs on the root and stays still.
    sk.bone("glow", "root");
    sk.bone("ring", "root");
    sk.bone("swirl", "root");
    sk.bone("burst", "root");
    sk.bone("orbit", "root");
    // The motes stand 120 degrees apart on "orbit", so turning that one bone carries all three.
    // Their reach of 58 lies on the rim, which drawPortalRing puts at 130 / 2 - 8 = 57.
    for (int i = 0; i < 3; ++i)
        sk.bone("mote" + std::to_string(i), "orbit", 0, 0, i * 120);
    sk.slot("glow", "glow", "portalGlow");
    sk.slot("ring", "ring", "portalRing");
    sk.slot("swirl", "swirl", "portalSwirl");
    sk.slot("core", "root", "portalCore");
    for (int i = 0; i < 3; ++i)
        sk.slot("mote" + std::to_string(i), "mote" + std::to_string(i), "mote");
    // Declared after the other portal slots so that the burst draws over them, and empty so that
    // it appears only when "Open" keys it.
    sk.slot("burst", "burst", "");
    sk.region("glow", "portalGlow", 180, 180, drawSoftGlow);
    sk.region("ring", "portalRing", 130, 130, drawPortalRing);
    sk.region("swirl", "portalSwirl", 112, 112, drawPortalSwirl);
    sk.region("core", "portalCore", 64, 64, drawSoftGlow);
    sk.region("burst", "portalBurst", 160, 160, drawBurstRing);
    for (int i = 0; i < 3; ++i)
        sk.region("mote" + std::to_string(i), "mote", 26, 26, drawTwinkle, 58, 0);

    // What differs between the two portals. The region pictures are white or grey and take their
    // hue from these slot colours, so one set of pictures serves both; `turn` is in degrees, and
    // its sign sets the direction of the swirl.
    struct Look {
        const char* name;
        Rgba glow, ring, swirl, core;
        double turn;
    };
    for (const Look& l :
         {Look{"1", hex(0x3FA8FF, 0.8), hex(0x8FE8FF), hex(0x6FC8FF, 0.9), hex(0xDFF8FF), -360},
          Look{"2", hex(0xFF8A3C, 0.8), hex(0xFFD08A), hex(0xFF9A6A, 0.9), hex(0xFFF0D8), 360}}) {
        Animation& a = sk.animation(l.name);
        // The swirl makes one whole turn in 1.2 s, through -180 at 0.6 to -360 for entry "1", so
        // its last pose matches its first. The ring and glow scales also end on their starting
        // values.
        a.bones["swirl"].rotate = {{0, 0}, {0.6, l.turn / 2}, {1.2, l.turn}};
        a.bones["ring"].scale = {
            {0, 1, 1, Curve::easeInOut()}, {0.6, 1.06, 1.06, Curve::easeInOut()}, {1.2, 1, 1}};
        a.bones["glow"].scale = {
            {0, 0.92, 0.92, Curve::easeInOut()}, {0.6, 1.08, 1.08, Curve::easeInOut()}, {1.2, 0.92, 0.92}};
        a.slots["glow"].color = {
            {0, l.glow, Curve::easeInOut()}, {0.6, alpha(l.glow, 0.45), Curve::easeInOut()}, {1.2, l.glow}};
        // One key at 0 is enough, as the value holds for the rest of the animation.
        a.slots["ring"].color = {{0, l.ring}};
        a.slots["swirl"].color = {{0, l.swirl}};
        a.slots["core"].color = {{0, l.core}};
        // motes circle the rim the other way round from the swirl, twinkling
        a.bones["orbit"].rotate = {{0, 0}, {0.6, -l.turn / 4}, {1.2, -l.turn / 2}};
        for (int i = 0; i < 3; ++i) {
            std::string m = "mote" + std::to_string(i);
            // Shifts the twinkle by a third of the 1.2 s cycle per mote. Mote 1 shrinks to 0.4 at
            // 0.4 s and swells to 1.1 at 0.8 s.
            double t = 0.4 * i;
            a.bones[m].scale = {{0, 1, 1},
                                {t, 0.4, 0.4, Curve::easeInOut()},
                                {t + 0.4, 1.1, 1.1, Curve::easeInOut()},
                                {1.2, 1, 1}};
            a.slots[m].color = {{0, lighten(l.ring, 0.5)}};
        }
    }
    // Keys nothing but the burst slot and its bone, so it can play on top of "1" or "2" without
    // disturbing their glow, ring, swirl or motes.
    Animation& open = sk.animation("Open");
    pop(open, "burst", "burst", "portalBurst", 0, 0.45, 0.3, 1.7, hex(0xFFFFFF));
    sk.write(ctx, "res/json/portal.json", {{"newThemes/elements/portal/portal.atlas", 0.5}});
}

// ---------------------------------------------------------------------------------------
// Electric spark (scale 0.5, its body 30 x 30): a crackling ball
// ---------------------------------------------------------------------------------------

void writeElectro(ArtContext& ctx) {
    Skeleton sk(90, 90);
    sk.bone("root", "");
    sk.bone("boltsA", "root");
    // The 60 degree offset keeps the second layer from lining up with the first.
    sk.bone("boltsB", "root", 0, 0, 60);
    sk.bone("core", "root");
    sk.slot("glow", "root", "electroGlow", hex(0x7FE9FF, 0.85));
    sk.slot("boltsA", "boltsA", "bolt1");
    // The animation has no colour keys for this slot, so the 0.8 alpha given here lasts
    // throughout.
    sk.slot("boltsB", "boltsB", "bolt2", {1, 1, 1, 0.8});
    sk.slot("core", "core", "electroCore");
    sk.region("glow", "electroGlow", 96, 96, drawSoftGlow);
    // Both bolt slots step through all three pictures, so each picture is registered under both.
    // The lambdas capture i by value, so the variant stays right even if the drawing happens after
    // the loop has moved on.
    for (int i = 1; i <= 3; ++i) {
        std::string r = "bolt" + std::to_string(i);
        sk.region("boltsA", r, 84, 84, [i](cairo_t* cr, double w, double h) { drawBoltBall(cr, w, h, i); });
        sk.region("boltsB", r, 84, 84, [i](cairo_t* cr, double w, double h) { drawBoltBall(cr, w, h, i); });
    }
    sk.region("core", "electroCore", 34, 34, drawHotCore);

    Animation& a = sk.animation("animation");
    // The two lists are one step apart, so the layers never show the same picture together: 1 with
    // 3, then 2 with 1, then 3 with 2. The last key repeats the first to close the 0.3 s cycle.
    a.slots["boltsA"].attachment = {{0, "bolt1"}, {0.1, "bolt2"}, {0.2, "bolt3"}, {0.3, "bolt1"}};
    a.slots["boltsB"].attachment = {{0, "bolt3"}, {0.1, "bolt1"}, {0.2, "bolt2"}, {0.3, "bolt3"}};
    // The layers turn in opposite directions, which keeps changing how their bolts cross between
    // picture swaps.
    a.bones["boltsA"].rotate = {{0, 0}, {0.3, -50}};
    a.bones["boltsB"].rotate = {{0, 0}, {0.3, 70}};
    a.bones["core"].scale = {
        {0, 1, 1}, {0.05, 1.25, 1.25}, {0.15, 0.9, 0.9}, {0.22, 1.15, 1.15}, {0.3, 1, 1}};
    a.slots["glow"].color = {{0, hex(0x7FE9FF, 0.85)},
                             {0.1, hex(0x7FE9FF, 0.55)},
                             {0.2, hex(0xBFF8FF, 0.95)},
                             {0.3, hex(0x7FE9FF, 0.85)}};
    sk.write(ctx, "res/json/electro.json", {{"newThemes/elements/lightning/electro.atlas", 0.6}});
}

// ---------------------------------------------------------------------------------------
// Rocket (scale 0.27, pointing along +x; the node turns it to its flight): "Idle" flight with
// a flickering exhaust, "Effect" the explosion (played at 1.5)
// ---------------------------------------------------------------------------------------

void writeRocket(ArtContext& ctx) {
    Skeleton sk(240, 240);
    sk.bone("root", "");
    sk.bone("body", "root");
    // A child of the body, so the exhaust follows the bobbing in "Idle". The body is 130 long with
    // its tail at -65, which puts this pivot 3 units inside the tail; the flicker therefore
    // stretches the flame from the nozzle and not from its middle.
    sk.bone("flame", "body", -62, 0);
    sk.bone("fireball", "root");
    sk.bone("smoke", "root");
    // Slot order is draw order: smoke behind everything, the flame under the body so that its wide
    // end is covered, and the fireball in front. The sparks added by addBurst come last, on top.
    sk.slot("smoke", "smoke", "");
    sk.slot("flame", "flame", "exhaust1");
    sk.slot("body", "body", "rocketBody");
    sk.slot("fireball", "fireball", "");
    // Centred 30 behind the pivot and 70 long, the picture reaches from -65 to 5 around the flame
    // bone, which is -127 to -57 on the body. The last 8 units overlap the tail, so no gap opens
    // there.
    sk.region(
        "flame", "exhaust1", 70, 36, [](cairo_t* cr, double w, double h) { drawExhaust(cr, w, h, 0); }, -30,
        0);
    sk.region(
        "flame", "exhaust2", 70, 36, [](cairo_t* cr, double w, double h) { drawExhaust(cr, w, h, 1); }, -30,
        0);
    sk.region("body", "rocketBody", 130, 56, drawRocketBody);
    sk.region("fireball", "fireball", 200, 200, drawFireball);
    sk.region("smoke", "smoke", 220, 220, drawSmokePuff);
    addBurst(sk, "spark", 6, 15, 60, "spark", 34, 14, drawSparkStreak, 40);

    Animation& idle = sk.animation("Idle");
    idle.slots["flame"].attachment = {{0, "exhaust1"}, {0.1, "exhaust2"}, {0.2, "exhaust1"}};
    idle.bones["flame"].scale = {
        {0, 1, 1}, {0.05, 1.25, 0.9}, {0.1, 0.95, 1.05}, {0.15, 1.2, 0.95}, {0.2, 1, 1}};
    idle.bones["body"].translate = {
        {0, 0, 0, Curve::easeInOut()}, {0.1, 0, 2, Curve::easeInOut()}, {0.2, 0, 0}};

    Animation& boom = sk.animation("Effect");
    // The body and flame are visible by default, so the explosion has to empty both slots at its
    // first moment or the rocket would remain inside the fireball.
    boom.slots["body"].attachment = {{0, ""}};
    boom.slots["flame"].attachment = {{0, ""}};
    pop(boom, "fireball", "fireball", "fireball", 0, 0.55, 0.25, 1.25, hex(0xFFFFFF));
    // Starts 0.1 s after the fireball and outlasts it by 0.4 s, so the smoke is what remains once
    // the fire has faded.
    pop(boom, "smoke", "smoke", "smoke", 0.1, 0.95, 0.5, 1.5, hex(0x8A7A74, 0.8));
    flyBurst(boom, "spark", 6, "spark", 0, 0, 0.5, 0.6, 1, 2.6, 0.6, hex(0xFFE07A), hex(0xFF7A2E, 0));
    sk.write(ctx, "res/json/rocket.json", {{"newThemes/elements/rocket/rocket.atlas", 0.45}});
}

// ---------------------------------------------------------------------------------------
// Diamond (scale 0.37, its body 40 x 40): "Idle" floats and glints, "Death" bursts
// ---------------------------------------------------------------------------------------

void writeDiamond(ArtContext& ctx) {
    Skeleton sk(120, 120);
    sk.bone("root", "");
    sk.bone("glow", "root");
    sk.bone("gem", "root");
    // Hangs on the gem, so the glint keeps its place near the upper right of the stone while the
    // gem floats.
    sk.bone("shine", "gem", 18, 20);
    sk.bone("ring", "root");
    sk.slot("glow", "glow", "gemGlow", hex(0x9FF4FF, 0.7));
    sk.slot("gem", "gem", "gem");
    sk.slot("shine", "shine", "");
    sk.slot("ring", "ring", "");
    sk.region("glow", "gemGlow", 150, 150, drawSoftGlow);
    sk.region("gem", "gem", 96, 84, drawGem);
    sk.region("shine", "shine", 40, 40, drawTwinkle);
    sk.region("ring", "gemRing", 150, 150, drawBurstRing);
    // Five shards 72 degrees apart starting at 90, so the first flies straight up and together
    // they go all the way round.
    addBurst(sk, "shard", 5, 90, 72, "shard", 26, 22, drawShard, 30);

    Animation& idle = sk.animation("Idle");
    idle.bones["gem"].translate = {
        {0, 0, -4, Curve::easeInOut()}, {0.8, 0, 6, Curve::easeInOut()}, {1.6, 0, -4}};
    idle.bones["glow"].scale = {
        {0, 0.9, 0.9, Curve::easeInOut()}, {0.8, 1.1, 1.1, Curve::easeInOut()}, {1.6, 0.9, 0.9}};
    idle.slots["glow"].color = {{0, hex(0x9FF4FF, 0.55), Curve::easeInOut()},
                                {0.8, hex(0x9FF4FF, 0.9), Curve::easeInOut()},
                                {1.6, hex(0x9FF4FF, 0.55)}};
    // The slot is filled only from 0.9 to 1.35, the same span in which the star grows from nothing
    // to 1.2, shrinks back to nothing and makes a quarter turn. These times must move together, or
    // the glint would pop in or out at full size.
    idle.slots["shine"].attachment = {{0, ""}, {0.9, "shine"}, {1.35, ""}};
    idle.bones["shine"].scale = {{0, 0, 0, Curve::stepped()},
                                 {0.9, 0, 0, Curve::easeOut()},
                                 {1.1, 1.2, 1.2, Curve::easeIn()},
                                 {1.35, 0, 0}};
    idle.bones["shine"].rotate = {{0.9, 0}, {1.35, 90}};

    Animation& death = sk.animation("Death");
    // The gem first swells to 1.35 for a tenth of a second and then collapses to nothing at 0.35,
    // while the ring and shards are already flying out.
    death.bones["gem"].scale = {
        {0, 1, 1, Curve::easeOut()}, {0.1, 1.35, 1.35, Curve::easeIn()}, {0.35, 0, 0}};
    // The second white key holds the gem opaque until 0.25, so it fades only in the last tenth of
    // a second of its collapse.
    death.slots["gem"].color = {{0, kWhite}, {0.25, kWhite, Curve::easeIn()}, {0.35, clear(kWhite)}};
    death.slots["gem"].attachment = {{0, "gem"}, {0.35, ""}};
    death.bones["glow"].scale = {{0, 1, 1, Curve::easeOut()}, {0.4, 1.8, 1.8}};
    death.slots["glow"].color = {{0, hex(0xCFFAFF, 1), Curve::easeIn()}, {0.4, hex(0x9FF4FF, 0)}};
    death.slots["glow"].attachment = {{0, "gemGlow"}, {0.4, ""}};
    pop(death, "ring", "ring", "gemRing", 0, 0.4, 0.3, 1.5, hex(0xFFFFFF));
    flyBurst(death, "shard", 5, "shard", 0, 0, 0.5, 0.6, 0.6, 2.4, 1.1, kWhite, clear(kWhite));
    sk.write(ctx, "res/json/diamond.json", {{"newThemes/elements/diamond/diamond.atlas", 0.6}});
}

// ---------------------------------------------------------------------------------------
// Arrow pulse (scale 0.35): a ring and speed lines streaming left (mirrored for right arrows)
// ---------------------------------------------------------------------------------------

void writeEffectArrow(ArtContext& ctx) {
    Skeleton sk(200, 200);
    sk.bone("root", "");
    sk.bone("ring", "root");
    sk.bone("chevron", "root");
    // Three lines at heights -38, 0 and 38, the middle one level with the chevron.
    for (int i = 0; i < 3; ++i)
        sk.bone("line" + std::to_string(i), "root", 10, (i - 1) * 38);
    sk.slot("ring", "ring", "");
    for (int i = 0; i < 3; ++i)
        sk.slot("line" + std::to_string(i), "line" + std::to_string(i), "");
    sk.slot("chevron", "chevron", "");
    sk.region("ring", "pulseRing", 170, 170, drawBurstRing);
    for (int i = 0; i < 3; ++i)
        sk.region("line" + std::to_string(i), "speedLine", 90, 14, drawSpeedLine);
    sk.region("chevron", "pulseChevron", 90, 100, drawChevron);

    Animation& a = sk.animation("animation");
    pop(a, "ring", "ring", "pulseRing", 0, 0.45, 0.35, 1.4, hex(0xFFF4C0));
    pop(a, "chevron", "chevron", "pulseChevron", 0, 0.35, 0.8, 1.3, hex(0xFFFFFF));
    // Added to the scale that pop has set, and ending at the same 0.35 s, so the chevron slides 40
    // units left until the moment it hides.
    a.bones["chevron"].translate = {{0, 0, 0, Curve::easeOut()}, {0.35, -40, 0}};
    for (int i = 0; i < 3; ++i) {
        std::string n = "line" + std::to_string(i);
        double t0 = 0.03 * i;
        a.bones[n].translate = {{0, 0, 0, Curve::stepped()}, {t0, 20, 0, Curve::easeOut()}, {0.5, -90, 0}};
        a.slots[n].attachment = {{0, ""}, {t0, "speedLine"}, {0.5, ""}};
        a.slots[n].color = {{t0, kWhite, Curve::easeIn()}, {0.5, clear(kWhite)}};
    }
    sk.write(ctx, "res/json/effectArrow.json", {{"effects/effectArrow.atlas", 0.5}});
}

// ---------------------------------------------------------------------------------------
// Fire death (scale 0.3 over the 30-unit hero): flames burst up, smoke rises, embers fly
// ---------------------------------------------------------------------------------------

void writeEffectDeadFire(ArtContext& ctx) {
    Skeleton sk(240, 300);
    sk.bone("root", "");
    sk.bone("glow", "root");
    sk.bone("smoke", "root", 0, 40);
    // Positions and tilts belong together: flames left of the centre have a positive angle and
    // lean left, those on the right a negative one and lean right, so the fire fans outwards. A
    // flame moved to the other side needs its sign changed too.
    const double fx[4] = {-45, 45, -15, 18}, fr[4] = {18, -18, 6, -8};
    for (int i = 0; i < 4; ++i)
        sk.bone("flame" + std::to_string(i), "root", fx[i], -30, fr[i]);
    sk.slot("glow", "glow", "");
    sk.slot("smoke", "smoke", "");
    for (int i = 0; i < 4; ++i)
        sk.slot("flame" + std::to_string(i), "flame" + std::to_string(i), "");
    sk.region("glow", "fireGlow", 240, 240, drawSoftGlow);
    sk.region("smoke", "smokePuff", 160, 160, drawSmokePuff);
    // Raised by 60, the 140 high tongue reaches from 10 below its bone to 130 above it, so scaling
    // the bone makes the flame shoot up from its base.
    for (int i = 0; i < 4; ++i)
        sk.region("flame" + std::to_string(i), "flameTongue", 90, 140, drawFlameTongue, 0, 60);
    addBurst(sk, "ember", 6, 40, 20, "ember", 18, 18, drawEmber, 30);

    Animation& a = sk.animation("Effect");
    pop(a, "glow", "glow", "fireGlow", 0, 0.6, 0.6, 1.4, hex(0xFF8A2A, 0.9));
    pop(a, "smoke", "smoke", "smokePuff", 0.25, 1.0, 0.5, 1.6, hex(0x6A5A56, 0.75));
    // Uses the 0.25 and 1.0 of the smoke's pop, so the puff rises 120 units during exactly the
    // time it is visible.
    a.bones["smoke"].translate = {{0, 0, 0, Curve::stepped()}, {0.25, 0, 0, Curve::easeOut()}, {1.0, 0, 120}};
    for (int i = 0; i < 4; ++i) {
        std::string n = "flame" + std::to_string(i);
        // Later flames also burn a little longer: flame 0 lives from 0 to 0.55, flame 3 from 0.12
        // to 0.73. Each reaches full height 0.18 s after its start, then sinks.
        double t0 = 0.04 * i, t1 = 0.55 + 0.06 * i;
        a.bones[n].scale = {{0, 0.2, 0.2, Curve::stepped()},
                            {t0, 0.2, 0.2, Curve::easeOut()},
                            {t0 + 0.18, 1.05, 1.2, Curve::easeIn()},
                            {t1, 0.3, 0.6}};
        a.slots[n].attachment = {{0, t0 > 0 ? "" : "flameTongue"}, {t0, "flameTongue"}, {t1, ""}};
        // The flame stays opaque until 0.2 s before its end, so it shrinks visibly before it
        // fades. The second key has to stay after t0, which holds here: for flame 3 it falls at
        // 0.53.
        a.slots[n].color = {{t0, kWhite}, {t1 - 0.2, kWhite, Curve::easeIn()}, {t1, clear(kWhite)}};
    }
    flyBurst(a, "ember", 6, "ember", 0.05, 0.04, 0.55, 1, 1, 4.5, 1, hex(0xFFE07A), hex(0xFF5A1E, 0));
    sk.write(ctx, "res/json/effectDeadFire.json", {{"effects/effectDeadFire.atlas", 0.45}});
}

// ---------------------------------------------------------------------------------------
// Electric death (scale 0.25 over the hero): the hero's outline crackles for 2/3 s; "Krug"
// for a disc, "Kvadrat" for a cube
// ---------------------------------------------------------------------------------------

void writeEffectDeadElectro(ArtContext& ctx) {
    Skeleton sk(220, 220);
    sk.bone("root", "");
    sk.bone("flash", "root");
    sk.bone("outline", "root");
    sk.bone("bolts", "root");
    sk.slot("flash", "flash", "");
    sk.slot("outline", "outline", "");
    sk.slot("bolts", "bolts", "");
    sk.region("flash", "zapFlash", 240, 240, drawSoftGlow);
    // Names count from 1 while v counts from 0, and drawBoltBall is given v + 1. Ring and square
    // pictures share the "outline" slot, so each animation picks its shape just by the names it
    // keys.
    for (int v = 0; v < 2; ++v) {
        std::string k = std::to_string(v + 1);
        sk.region("outline", "zapRing" + k, 170, 170,
                  [v](cairo_t* cr, double w, double h) { drawZapOutline(cr, w, h, true, v); });
        sk.region("outline", "zapSquare" + k, 170, 170,
                  [v](cairo_t* cr, double w, double h) { drawZapOutline(cr, w, h, false, v); });
        sk.region("bolts", "zapBolts" + k, 220, 220,
                  [v](cairo_t* cr, double w, double h) { drawBoltBall(cr, w, h, v + 1); });
    }
    for (const auto& [anim, shape] :
         {std::pair<const char*, const char*>{"Krug", "zapRing"}, {"Kvadrat", "zapSquare"}}) {
        Animation& a = sk.animation(anim);
        std::vector<AttachmentKey> outline, bolts;
        // Ten frames of 1/15 s fill 10 / 15 = 0.6667 s, the time at which the closing keys empty
        // the slots. Changing the step or the frame count means changing those end times as well.
        const double step = 1.0 / 15;
        for (int i = 0; i < 10; ++i) {
            // The outline alternates between pictures 1 and 2. The bolts use the same number but
            // are blank on every third frame, giving 1, 2, none, 2, 1, none, 1, 2, none, 2, an
            // uneven flicker.
            std::string k = std::to_string(i % 2 + 1);
            outline.push_back({i * step, shape + k});
            bolts.push_back({i * step, (i % 3 == 2) ? std::string() : "zapBolts" + k});
        }
        outline.push_back({0.6667, ""});
        bolts.push_back({0.6667, ""});
        a.slots["outline"].attachment = outline;
        a.slots["bolts"].attachment = bolts;
        a.slots["outline"].color = {
            {0, hex(0xDFFBFF)}, {0.5, hex(0x9FEFFF), Curve::easeIn()}, {0.6667, hex(0x7FE9FF, 0.2)}};
        a.slots["bolts"].color = {{0, hex(0xFFFFFF, 0.9)}};
        a.slots["flash"].attachment = {{0, "zapFlash"}, {0.6667, ""}};
        a.slots["flash"].color = {{0, hex(0x7FE9FF, 0.95)},  {0.1, hex(0x7FE9FF, 0.4)},
                                  {0.2, hex(0xBFF8FF, 0.9)}, {0.35, hex(0x7FE9FF, 0.35)},
                                  {0.5, hex(0xBFF8FF, 0.8)}, {0.6667, hex(0x7FE9FF, 0)}};
        a.bones["outline"].scale = {{0, 1, 1}, {0.05, 1.08, 1.08}, {0.1, 0.98, 0.98}, {0.6667, 1.05, 1.05}};
        a.bones["bolts"].rotate = {{0, 0}, {0.6667, 120}};
    }
    sk.write(ctx, "res/json/effectDeadElectro.json", {{"effects/effectDeadElectro.atlas", 0.4}});
}

} // namespace

// The writers are independent, each building its own skeleton and handing it to the shared ctx.
// They return nothing, so one that fails does not stop those after it, and the result is known
// only from ctx.ok() at the end.
bool generateEffectArt(ArtContext& ctx) {
    writePortal(ctx);
    writeElectro(ctx);
    writeRocket(ctx);
    writeDiamond(ctx);
    writeEffectArrow(ctx);
    writeEffectDeadFire(ctx);
    writeEffectDeadElectro(ctx);
    return ctx.ok();
}

} // namespace assetgen::art
