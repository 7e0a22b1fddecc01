// Diamond icons of the level-complete screen and the carousel, and the gift track's pictures.
#include "menu_Kit.h"

namespace assetgen::art::menu {

namespace {

DrawFn gem(bool lit, double pad) {
    return [=](cairo_t* cr, double w, double h) { drawGem(cr, w / 2, h / 2, w - 2 * pad, h - 2 * pad, lit); };
}

DrawFn gift(bool lit) {
    // The track shows gifts with anchor (0.5, 0.4): the box's body centre sits at 0.4 of the
    // height from the bottom, the bow rises above it.
    return [=](cairo_t* cr, double w, double h) { drawGift(cr, w / 2, h * 0.48, w * 0.82, h * 0.72, lit); };
}

} // namespace

void drawDiamondsAndGifts(ArtContext& ctx) {
    // The big diamond lands on its place with the same outline, so both share a size.
    ctx.image("diamond/finish_menu_cristall.png", 120, 110, gem(true, 10));
    ctx.image("diamond/finish_menu_cristall_non_active.png", 120, 110, gem(false, 10));
    ctx.image("diamond/finish_menu_cristall_small.png", 56, 52, gem(true, 5));
    ctx.image("diamond/finish_menu_cristall_small_non_active.png", 56, 52, gem(false, 5));
    ctx.image("diamond/level_complite_gift_img.png", 84, 96, gift(true));
    ctx.image("diamond/level_complite_gift_img_non_active.png", 84, 96, gift(false));
}

} // namespace assetgen::art::menu
