// Stand-ins for generator halves that are not linked into this build. A real definition
// elsewhere in the program takes precedence over these weak ones.
#include "AssetGen.h"

#include <cstdio>

namespace assetgen {} // namespace assetgen
