#include "ArtKit.h"

namespace assetgen::art {

bool generateThemeArt(ArtContext&) {
    return true;
}

} // namespace assetgen::art
