#pragma once
// The parts of a world's pictures that differ by motif, not only by colour: the sky's sun,
// moon or embers, the floor's edge, the background patterns, the carousel horizon and the
// world icon. Each draws into a w x h box for world 0..4.
#include "ArtKit.h"

namespace assetgen::art {

// `withBody` false leaves out the sun or moon (the menus show the world icon's own).
void drawSkyFeature(cairo_t* cr, double w, double h, int world, bool withBody = true);
void drawGroundEdge(cairo_t* cr, double w, double h, int world);
void drawPlayPattern(cairo_t* cr, double w, double h, int world); // repeats vertically without a seam
void drawMenuPattern(cairo_t* cr, double w, double h, int world);
void drawHorizon(cairo_t* cr, double w, double h, int world);
void drawWorldIcon(cairo_t* cr, double w, double h, int world);

} // namespace assetgen::art
