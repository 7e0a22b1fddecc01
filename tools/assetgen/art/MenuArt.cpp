// The menu half of the pictures: every screen outside play, the play scene's pause button, the
// pop-ups, the splash, the developer editor's icons and the menu effects.
#include "ArtKit.h"
#include "menu_Kit.h"

namespace assetgen::art {

bool generateMenuArt(ArtContext& ctx) {
    menu::drawSplashAndTitles(ctx);
    menu::drawWorldButtons(ctx);
    menu::drawPauseButtons(ctx);
    menu::drawLevelPlates(ctx);
    menu::drawDiamondsAndGifts(ctx);
    menu::drawSkinPlates(ctx);
    menu::drawEditorIcons(ctx);
    menu::writeMenuSkeletons(ctx);
    return ctx.ok();
}

} // namespace assetgen::art
