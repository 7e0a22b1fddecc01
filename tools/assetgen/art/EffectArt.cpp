#include "ArtKit.h"

namespace assetgen::art {

bool generateEffectArt(ArtContext&) {
    return true;
}

} // namespace assetgen::art
