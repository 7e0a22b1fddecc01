#pragma once
// The picture generator's toolkit: every picture is one drawing function in design units,
// rendered at 1x into res/ipad and at 2x into res/ipadhd, so both resolutions always agree.
//
// Drawing functions receive a cairo context already scaled so that one unit is one design
// unit, origin top-left, y DOWN (Cairo's convention; the game's y-up only matters for
// anchors, which the callers of these pictures handle). Draw within (0,0)-(w,h).
//
// Everything written here is deterministic: fixed seeds, sorted keys, PNGs without time
// stamps, so two runs give byte-identical trees.
#include "AssetGen.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace assetgen::art {

// ---------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1; // 0..1
};

Rgba rgb(int r, int g, int b, double a = 1.0);    // channels 0..255
Rgba hex(uint32_t rrggbb, double a = 1.0);        // 0xRRGGBB
Rgba mix(const Rgba& x, const Rgba& y, double t); // t = 0 gives x, 1 gives y (alpha too)
Rgba lighten(const Rgba& c, double t);            // towards white by t (0..1)
Rgba darken(const Rgba& c, double t);             // towards black by t (0..1)
Rgba alpha(const Rgba& c, double a);              // same colour, alpha a
void setColor(cairo_t* cr, const Rgba& c);

// ---------------------------------------------------------------------------------------
// Deterministic random numbers (splitmix64), one per drawing that needs scatter
// ---------------------------------------------------------------------------------------

class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next();
    double uniform();                   // [0, 1)
    double range(double lo, double hi); // [lo, hi)
    int below(int n);                   // [0, n)

  private:
    uint64_t s_;
};

// ---------------------------------------------------------------------------------------
// World palettes (index 0..3 = worlds 1..4, 4 = the coming-soon world). key and accent are
// the colorBottom / colorText2 of res/plists/themes.plist; the rest is derived art direction.
// ---------------------------------------------------------------------------------------

struct WorldPalette {
    Rgba key;                   // colorBottom: panels, title, rect2 fill
    Rgba accent;                // colorText2: diamond count
    Rgba skyTop;                // play / menu background gradient, top
    Rgba skyBottom;             // ... bottom (horizon)
    Rgba skyGlow;               // horizon glow (sun, moon, ember light)
    Rgba tile;                  // background tile pattern ink (use with low alpha over the sky)
    Rgba wallDark, wallLight;   // side walls
    Rgba blockFrame, blockFill; // rect blocks: frame and inner fill
    Rgba cube;                  // rect2 face tint
    Rgba floor;                 // floor line
    Rgba thorn, thornBack;      // spikes
    Rgba glow;                  // glow colour of interactive pieces
    Rgba metal, metalDark;      // lamps, launchers, buttons
};

const WorldPalette& palette(int world); // 0..4, clamped

// ---------------------------------------------------------------------------------------
// The output tree
// ---------------------------------------------------------------------------------------

using DrawFn = std::function<void(cairo_t* cr, double w, double h)>;

class ArtContext {
  public:
    ArtContext(std::string outRoot, std::string assetsDir);

    const std::string& outRoot() const { return outRoot_; }
    const std::string& assetsDir() const { return assetsDir_; }

    // A picture of w x h design units, drawn once and written as res/ipad/<name> (w x h
    // pixels) and res/ipadhd/<name> (2w x 2h pixels). Sizes are rounded up to whole pixels.
    void image(const std::string& name, double w, double h, const DrawFn& draw);

    // Renders a drawing into a new ARGB surface of ceil(w*scale) x ceil(h*scale) pixels
    // (caller destroys it). Used by the sheet and atlas packers too.
    static cairo_surface_t* render(double w, double h, double scale, const DrawFn& draw);

    // Writes a PNG (no time stamp chunks) / a text file at ROOT/<relPath>, making folders.
    void writePng(const std::string& relPath, cairo_surface_t* s);
    static bool writeBledPng(cairo_surface_t* s, const std::string& path, std::string& error);
    void writeText(const std::string& relPath, const std::string& text);

    // "res/ipad/" or "res/ipadhd/" for scale 1 or 2.
    static std::string resolutionFolder(int scale);

    void fail(const std::string& what); // logs and marks the run failed
    bool ok() const { return ok_; }
    int filesWritten() const { return files_; }

  private:
    std::string outRoot_;
    std::string assetsDir_;
    bool ok_ = true;
    int files_ = 0;
};

// ---------------------------------------------------------------------------------------
// House style drawing helpers (all in design units)
// ---------------------------------------------------------------------------------------

struct Stop {
    double at;
    Rgba color;
};

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r); // path only
void circlePath(cairo_t* cr, double cx, double cy, double r);                    // path only
void polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& pts);    // closed path
// Star with n points, outer radius ro, inner ri, first point at angle rotDeg (0 = up).
void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int n, double rotDeg = 0);
// Gem outline: flat top crown over a pointed pavilion, w x h centred at (cx, cy).
void gemPath(cairo_t* cr, double cx, double cy, double w, double h);

// Fills the current path (and clears it) with a gradient from (x0,y0) to (x1,y1).
void fillLinear(cairo_t* cr, double x0, double y0, double x1, double y1, const std::vector<Stop>& stops);
// Vertical two-colour gradient over the current path's vertical extent [y0, y1].
void fillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);
// Fills the current path with a radial gradient centred at (cx, cy), radius r.
void fillRadial(cairo_t* cr, double cx, double cy, double r, const std::vector<Stop>& stops);
// Paints the whole clip with a soft radial light: colour at the centre fading to clear at r.
void glow(cairo_t* cr, double cx, double cy, double r, const Rgba& color);
// Elliptic variant of glow (rx, ry radii).
void glowEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgba& color);

// Soft halo around a shape: `path` is called repeatedly to rebuild the path, which is
// stroked with widening, fading pens (radius = halo reach in units). Draw before the shape.
void halo(cairo_t* cr, const std::function<void(cairo_t*)>& path, const Rgba& color, double radius,
          int steps = 8);
// Drop shadow of a shape offset by (dx, dy) with a soft edge of `soft` units.
void dropShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dx, double dy, double soft,
                const Rgba& color);
// Strokes the current path (keeps it) with a pen of `width` units.
void outline(cairo_t* cr, const Rgba& color, double width);
// White gloss band over the upper part of the current clip: a rounded highlight.
void gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength = 0.35);

// A cartoon face centred at (cx, cy), `size` = distance across the eyes' area.
struct Face {
    enum class Eyes { Round, Happy, Wink, Sleepy, Angry, Star, Visor };
    enum class Mouth { Smile, Grin, Open, Flat, Cat, Tongue, None };
    Eyes eyes = Eyes::Round;
    Mouth mouth = Mouth::Smile;
    Rgba ink = {0.12, 0.12, 0.16, 1};
    Rgba eyeWhite = {1, 1, 1, 1};
    bool cheeks = false;
    Rgba cheek = {1, 0.45, 0.5, 0.55};
    double lookX = 0.0; // pupils shift, -1..1
};
void drawFace(cairo_t* cr, double cx, double cy, double size, const Face& f);

// ---------------------------------------------------------------------------------------
// Sprite sheets: PNG + property list (format 2) per resolution
// ---------------------------------------------------------------------------------------

class SpriteSheet {
  public:
    // plistName like "newThemes/elements/spike/spikeAnim.plist"; the texture is the same
    // name with .png, and the plist's metadata names it relative to the plist's folder
    // ("textureFileName" = "spikeAnim.png"). Frames are w x h design units (whole numbers);
    // the plist lists them sorted by name, untrimmed and unrotated.
    explicit SpriteSheet(std::string plistName) : plist_(std::move(plistName)) {}
    void add(const std::string& frameName, int w, int h, const DrawFn& draw);
    // Packs, draws and writes res/ipad/... and res/ipadhd/... (2x frame rects in 2x pixels).
    void write(ArtContext& ctx) const;

  private:
    struct Frame {
        std::string name;
        int w, h;
        DrawFn draw;
    };
    std::string plist_;
    std::vector<Frame> frames_;
};

// Shelf packer shared by sheets and atlases: places rectangles (in any unit) with `pad`
// between them and returns positions plus the page size.
struct PackRect {
    int w, h;
    int x = 0, y = 0;
};
void packShelves(std::vector<PackRect>& rects, int pad, int& pageW, int& pageH);

// "a/b/c.plist" -> "a/b/c.png" (the texture or page beside a sheet or atlas); "a/b/c.png" -> "c.png".
std::string pngBeside(const std::string& path);
std::string fileName(const std::string& path);

// Minimal XML property list writer (sorted dictionary keys).
std::string plistEscape(const std::string& s);

// ---------------------------------------------------------------------------------------
// Skeletons: a JSON in the 2D skeletal-animation export layout plus a text atlas and page
// ---------------------------------------------------------------------------------------

struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    double c1 = 0, c2 = 0, c3 = 1, c4 = 1;
    static Curve linear() { return {}; }
    static Curve stepped() { return {Kind::Stepped}; }
    static Curve bezier(double c1, double c2, double c3, double c4) { return {Kind::Bezier, c1, c2, c3, c4}; }
    static Curve easeInOut() { return bezier(0.42, 0, 0.58, 1); }
    static Curve easeOut() { return bezier(0.25, 0.46, 0.45, 0.94); }
    static Curve easeIn() { return bezier(0.55, 0.06, 0.68, 0.19); }
};

struct RotateKey {
    double time, angle;
    Curve curve = {};
};
struct VecKey { // translate or scale
    double time, x, y;
    Curve curve = {};
};
struct AttachmentKey {
    double time;
    std::string name; // "" = no attachment (hidden)
};
struct ColorKey {
    double time;
    Rgba color;
    Curve curve = {};
};

struct BoneTimelines {
    std::vector<RotateKey> rotate;
    std::vector<VecKey> translate, scale;
};
struct SlotTimelines {
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};
struct Animation {
    std::map<std::string, BoneTimelines> bones;
    std::map<std::string, SlotTimelines> slots;
};

class Skeleton {
  public:
    // Skeleton coordinates are y UP (the export layout's convention), origin at the root.
    Skeleton(double width, double height) : width_(width), height_(height) {}

    void bone(const std::string& name, const std::string& parent, double x = 0, double y = 0,
              double rotation = 0, double scaleX = 1, double scaleY = 1, double length = 0);
    // A slot on `bone` showing `attachment` at set-up ("" = empty). Draw order = call order.
    void slot(const std::string& name, const std::string& bone, const std::string& attachment = "",
              const Rgba& color = {1, 1, 1, 1});
    // A region attachment of the slot: an atlas region named `region` (drawn by `draw` in a
    // w x h box, y down like every drawing) placed at (x, y) from the bone, rotated, scaled.
    // The same region may serve several attachments; it is drawn once.
    void region(const std::string& slot, const std::string& region, double w, double h, const DrawFn& draw,
                double x = 0, double y = 0, double rotation = 0, double scaleX = 1, double scaleY = 1);
    Animation& animation(const std::string& name) { return anims_[name]; }

    // Writes ROOT/<jsonPath> (e.g. "res/json/portal.json") and, for each atlas name, the atlas
    // and its page at 1x and 2x. `density` = atlas pixels per skeleton unit at 1x (the 2x
    // atlas gets twice that); the JSON is in skeleton units and the same for every atlas.
    struct AtlasOut {
        std::string name; // "newThemes/elements/portal/portal.atlas"
        double density = 1.0;
    };
    void write(ArtContext& ctx, const std::string& jsonPath, const std::vector<AtlasOut>& atlases) const;

    std::string json() const; // the JSON text (for tests and the writer)

  private:
    struct BoneDef {
        std::string name, parent;
        double x, y, rotation, scaleX, scaleY, length;
    };
    struct SlotDef {
        std::string name, bone, attachment;
        Rgba color;
    };
    struct AttDef {
        std::string slot, name;
        double x, y, rotation, scaleX, scaleY, w, h;
    };
    struct RegionDef {
        std::string name;
        double w, h;
        DrawFn draw;
    };
    double width_, height_;
    std::vector<BoneDef> bones_;
    std::vector<SlotDef> slots_;
    std::vector<AttDef> atts_;
    std::vector<RegionDef> regions_;
    std::map<std::string, Animation> anims_;
};

std::string colorHex(const Rgba& c); // "RRGGBBAA"

// ---------------------------------------------------------------------------------------
// Drawing groups (each file of art/ contributes one)
// ---------------------------------------------------------------------------------------

// Who writes what (so that no file is drawn twice): the menu group writes menus/, newMenus/,
// diamond/, editor/, res/splash_nbo.png and the menu effects (effects/newSkinEffect,
// effectLvlComplete, blinkPlay, lockWorld); the groups below write everything under newThemes/,
// the hero's pictures at the root, the hero's effects and the animated skins.
bool generateMenuArt(ArtContext& ctx);       // menus, screens, UI (MenuArt.cpp)
bool generateThemeArt(ArtContext& ctx);      // newThemes/gamma_0N/* for every world (ThemeArt.cpp)
bool generateElementArt(ArtContext& ctx);    // newThemes/elements/*, finish, lightning (ElementArt.cpp)
bool generateEffectArt(ArtContext& ctx);     // element and hero effect skeletons (EffectArt.cpp)
bool generateHeroArt(ArtContext& ctx);       // hero skins, burn overlays, trail, bubbles (HeroArt.cpp)
bool generateSkinSkeletons(ArtContext& ctx); // the five animated skins (SkinSkeletons.cpp)
// The program's icon for the desktop, outside res/: icons/NxN/korvo.png for each size the
// desktop's icon theme has (AppIconArt.cpp).
bool generateAppIcons(ArtContext& ctx);

} // namespace assetgen::art
