#include "ArtKit.h"

namespace assetgen::art {

bool generateHeroArt(ArtContext&) {
    return true;
}

} // namespace assetgen::art
