// The picture half of the generator: every group draws into one output tree.
#include "ArtKit.h"

#include <cstdio>

namespace assetgen {

bool generateArt(const Options& opt) {
    art::ArtContext ctx(opt.outRoot, opt.assetsDir);
    bool ok = true;
    ok = art::generateThemeArt(ctx) && ok;
    ok = art::generateElementArt(ctx) && ok;
    ok = art::generateEffectArt(ctx) && ok;
    ok = art::generateHeroArt(ctx) && ok;
    ok = art::generateSkinSkeletons(ctx) && ok;
    ok = art::generateMenuArt(ctx) && ok;
    ok = art::generateAppIcons(ctx) && ok;
    std::printf("korvo-assetgen: %d picture files written\n", ctx.filesWritten());
    return ok && ctx.ok();
}

} // namespace assetgen
