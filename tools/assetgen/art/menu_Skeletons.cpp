// The menu effects as skeletal animations.
#include "menu_Kit.h"

namespace assetgen::art::menu {

void writeMenuSkeletons(ArtContext&) {}

} // namespace assetgen::art::menu
