#include "ArtKit.h"

namespace assetgen::art {

bool generateSkinSkeletons(ArtContext&) {
    return true;
}

} // namespace assetgen::art
