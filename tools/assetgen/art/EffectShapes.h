#pragma once
// Region pictures of the effect skeletons. Each draws into a w x h box (y down); most are
// white or light so that slot colours can tint them.
#include "ArtKit.h"

namespace assetgen::art {

void drawSoftGlow(cairo_t* cr, double w, double h);   // white radial light
void drawBurstRing(cairo_t* cr, double w, double h);  // thin bright ring with sparkles
void drawPortalRing(cairo_t* cr, double w, double h); // the portal's frame
void drawPortalSwirl(cairo_t* cr, double w, double h);
void drawBoltBall(cairo_t* cr, double w, double h, int variant); // crackling bolts round a centre
void drawHotCore(cairo_t* cr, double w, double h);
void drawExhaust(cairo_t* cr, double w, double h, int variant); // rocket flame pointing left
void drawRocketBody(cairo_t* cr, double w, double h);           // nose to the right
void drawFireball(cairo_t* cr, double w, double h);
void drawSmokePuff(cairo_t* cr, double w, double h);
void drawSparkStreak(cairo_t* cr, double w, double h);
void drawGem(cairo_t* cr, double w, double h);
void drawTwinkle(cairo_t* cr, double w, double h);
void drawShard(cairo_t* cr, double w, double h);
void drawSpeedLine(cairo_t* cr, double w, double h);
void drawChevron(cairo_t* cr, double w, double h); // points left
void drawFlameTongue(cairo_t* cr, double w, double h);
void drawEmber(cairo_t* cr, double w, double h);
void drawZapOutline(cairo_t* cr, double w, double h, bool round, int variant);

} // namespace assetgen::art
