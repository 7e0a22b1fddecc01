// Sprite-sheet lists: a property list of frames laid over a small sheet; whatever frames are
// added stay inside the sheet.
#include "FuzzSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/storage/Plist.h"

#include <SDL.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static engine::Texture* sheet = [] {
        fuzzsupport::quietLog();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 128, 32, SDL_PIXELFORMAT_RGBA32);
        engine::Texture* t = engine::Texture::createWithSurface(surface);
        t->retain();
        return t;
    }();
    engine::plist::ParseResult r = engine::plist::parse(data, size);
    if (!r.ok || r.root.getType() != engine::Value::Type::MAP) return 0;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithDictionary(r.root.asValueMap(), sheet);
    cache->removeSpriteFrames();
    engine::AutoreleasePool::current().clear(); // the end of a frame, where the game lets them go
    return 0;
}
