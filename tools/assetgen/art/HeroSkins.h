#pragma once
// The twenty still hero skins, also used by the animated skins' bodies and the skins screen.
#include "ArtKit.h"

namespace assetgen::art {

constexpr int kStillSkins = 20;

// Skin n (1..20) filling a size x size box: a 30-unit design scaled to the box. The menu
// version (`menu`) leaves room for a soft shadow under the body.
void drawStillSkin(cairo_t* cr, double size, int n, bool menu);

// The house body of a hero: a rounded cube or a disc in a 30-unit box, with shading, rim and
// gloss; `pattern` draws inside the body's clip, `face` over it.
void drawHeroBody(cairo_t* cr, bool round, const Rgba& color, const std::function<void(cairo_t*)>& pattern,
                  const Face* face);

} // namespace assetgen::art
