#include "ArtKit.h"

namespace assetgen::art {

bool generateElementArt(ArtContext&) {
    return true;
}

} // namespace assetgen::art
