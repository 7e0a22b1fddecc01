// Text atlases of skeletons and effects: every region read can be found by its name.
#include "FuzzSupport.h"

#include "engine/skeleton/Atlas.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<engine::Atlas> atlas = engine::Atlas::parse(fuzzsupport::bytesAsString(data, size), &error);
    if (!atlas) return 0;
    for (const engine::AtlasRegion& region : atlas->regions)
        if (!atlas->findRegion(region.name)) std::abort();
    return 0;
}
