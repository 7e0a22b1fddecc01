// Stand-ins for generator halves that are not linked into this build. A real definition
// elsewhere in the program takes precedence over these weak ones.
#include "AssetGen.h"

#include <cstdio>

namespace assetgen {

__attribute__((weak)) bool generateAudio(const Options&) {
    std::fprintf(stderr, "korvo-assetgen: sound generator not built in; no sounds written\n");
    return true;
}

} // namespace assetgen
