#pragma once
// The menu pictures' own vocabulary on top of ArtKit: the button family (round icon chips and
// pills), the icon glyphs they carry, lettering, and the groups that MenuArt runs.
//
// Every glyph draws itself centred at (cx, cy) inside a square of side s, in one colour, so a
// button, an editor tile or a badge can all show the same icon and the icon language stays one.
#include "ArtKit.h"

#include <functional>
#include <string>

namespace assetgen::art::menu {

// ---------------------------------------------------------------------------------------
// Shared colours of the button family
// ---------------------------------------------------------------------------------------

struct ChipStyle {
    Rgba top, bottom; // face gradient
    Rgba rim;         // the darker base that makes the chip look pressable
    Rgba ink;         // icon colour
};

const ChipStyle& chipWhite(); // neutral buttons: white face, deep slate icon
const ChipStyle& chipGreen(); // go on / resume / next: fresh green, white icon
const ChipStyle& chipGold();  // the main call to action (Play): sunny gold, white icon
const ChipStyle& chipOff();   // a switch turned off: cool grey face, dimmed icon
const ChipStyle& chipTint();  // pictures the game tints: pure white face, dark icon (multiplied)

Rgba inkSlate(); // the deep blue-grey every neutral icon is drawn in
Rgba offRed();   // the slash of a switched-off icon

// ---------------------------------------------------------------------------------------
// Button bodies
// ---------------------------------------------------------------------------------------

// A round chip of radius r: soft shadow, darker base 0.08 r below the face, face gradient,
// top gloss and a faint light rim. The face's centre is (cx, cy).
void roundChip(cairo_t* cr, double cx, double cy, double r, const ChipStyle& st, bool glowRing = true);
// A pill chip filling (x, y, w, h) minus its shadow and base (the face is h * 0.88 tall).
// Returns the centre of the face through cy (optional).
void pillChip(cairo_t* cr, double x, double y, double w, double h, const ChipStyle& st,
              double* faceCy = nullptr);

// Draws `paint` twice: first shifted down by dy in a soft shadow colour, then in `ink`, which
// sets the icon off the face a little like an embossed print.
void embossed(cairo_t* cr, const std::function<void(const Rgba&)>& paint, const Rgba& ink, double dy = 1.5,
              double shadowAlpha = 0.22);

// The Play pill's picture size; its shine effect (blinkPlay) is framed to the same face.
constexpr double kPlayW = 260, kPlayH = 120;

using GlyphFn = std::function<void(cairo_t* cr, double cx, double cy, double s, const Rgba& c)>;

// A square picture `side` wide holding one round chip (radius 0.41 side, face centre at
// 0.47 side from the top) with `glyph` embossed on it at glyphScale of the chip's diameter.
void roundIconButton(ArtContext& ctx, const std::string& name, double side, const ChipStyle& st,
                     const GlyphFn& glyph, double glyphScale = 0.56);
// The same chip drawn into an open context (for pictures that add more on top).
void roundIcon(cairo_t* cr, double side, const ChipStyle& st, const GlyphFn& glyph, double glyphScale = 0.56);

// ---------------------------------------------------------------------------------------
// Lettering (Roboto Condensed Bold through fontconfig, hinting off so 1x and 2x agree)
// ---------------------------------------------------------------------------------------

// Adds the outline of `text` to the path, centred on cx with its baseline at `baseline`;
// `tracking` adds space between letters (units). Returns the advance width.
double textPath(cairo_t* cr, const std::string& text, double size, double cx, double baseline,
                double tracking = 0);
double textWidth(cairo_t* cr, const std::string& text, double size, double tracking = 0);

// The game's name as a logo: chunky white letters with an ink outline and extrusion; the two
// O's are the hero, the first square and the second round, in `heroColor`.
void drawLogo(cairo_t* cr, double cx, double cy, double height, const Rgba& outlineInk,
              const Rgba& heroColor);

// The hero cube or disc with a face, the mascot the menus use (side s, centred).
void drawMascot(cairo_t* cr, double cx, double cy, double s, const Rgba& body, bool round,
                const Face& face = {});

// Gem of the menus: the diamond that the levels hand out, faceted, with its sparkle.
void drawGem(cairo_t* cr, double cx, double cy, double w, double h, bool lit);
// A small sparkle: four-pointed star.
void sparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& c);
// The gift box (w x h box, lid and bow), `lit` = full colour, else a dim locked silhouette.
void drawGift(cairo_t* cr, double cx, double cy, double w, double h, bool lit);

// ---------------------------------------------------------------------------------------
// Glyphs (one colour, centred at (cx, cy) in a square of side s)
// ---------------------------------------------------------------------------------------

void glyphPlay(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphPause(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphNext(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphRestart(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphHome(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphLevels(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphGear(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphChevron(cairo_t* cr, double cx, double cy, double s, const Rgba& c, bool right);
void glyphBack(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphSpeaker(cairo_t* cr, double cx, double cy, double s, const Rgba& c, bool waves);
void glyphNote(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphSlash(cairo_t* cr, double cx, double cy, double s, const Rgba& c, const Rgba& gap);
void glyphShare(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphTrophy(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphPodium(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphGamepad(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphThumb(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphHeart(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphStar(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphFlag(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void glyphLock(cairo_t* cr, double cx, double cy, double s, const Rgba& body, const Rgba& shackle);

// ---------------------------------------------------------------------------------------
// Groups (one file each), run in this order by generateMenuArt
// ---------------------------------------------------------------------------------------

void drawSplashAndTitles(ArtContext& ctx);  // menu_Titles.cpp
void drawWorldButtons(ArtContext& ctx);     // menu_Buttons.cpp: carousel, Play, Skins, settings
void drawPauseButtons(ArtContext& ctx);     // menu_Popups.cpp: HUD pause, pop-up buttons, gradient
void drawLevelPlates(ArtContext& ctx);      // menu_Levels.cpp
void drawDiamondsAndGifts(ArtContext& ctx); // menu_Gifts.cpp
void drawSkinPlates(ArtContext& ctx);       // menu_Skins.cpp
void drawEditorIcons(ArtContext& ctx);      // menu_Editor.cpp
void writeMenuSkeletons(ArtContext& ctx);   // menu_Skeletons.cpp

} // namespace assetgen::art::menu
