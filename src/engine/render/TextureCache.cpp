#include "engine/render/TextureCache.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MemoryCheckpoint.h"
#include "engine/render/BackgroundDecode.h"
#include "engine/render/PictureBleed.h"
#include "engine/storage/FileUtils.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

void TextureCache::setDecodeInBackground(bool background) {
    _decodeInBackground = background;
#ifdef __GLIBC__
    // A window's pixels come and go by the screen, in blocks of hundreds of kilobytes to
    // megabytes. By default the C library raises its threshold for mapping a block of its own
    // after the first such block is freed, and then keeps freed pixels in the heap, where
    // their pages stay resident; a fixed threshold gives every freed picture back. A program
    // keeping memory checkpoints needs the opposite and has said so already.
    if (background && !MemoryCheckpoint::isPrepared()) mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void TextureCache::forgetStaleNames() {
    const uint64_t generation = FileUtils::getInstance()->getSearchGeneration();
    if (_pathsGeneration == generation) return;
    _paths.clear();
    _byName.clear();
    _pathsGeneration = generation;
}

std::string TextureCache::keyFor(const std::string& file) {
    // Every sprite of a level asks for its picture by name; looking each one up on disk again
    // made building a level cost a file-system call per element.
    forgetStaleNames();
    if (auto it = _paths.find(file); it != _paths.end()) return it->second;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    // A name not found is looked for again next time: the file may appear later.
    if (!path.empty()) _paths.emplace(file, path);
    return path;
}

namespace {

// Width and height from a PNG's header chunk; false for anything else.
bool pngSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    static const uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                       0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kStart, sizeof kStart) != 0) return false;
    auto word = [&](std::size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               uint32_t(bytes[at + 3]);
    };
    const uint32_t w = word(16), h = word(20);
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return false;
    width = int(w);
    height = int(h);
    return true;
}

// The picture's pixels as RGBA32; the generator bleeds its pictures when it makes them and
// marks them, and anything else (a picture dropped in by hand) is bled here, once.
SDL_Surface* decodePicture(const std::vector<uint8_t>& bytes) {
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!decoded) return nullptr;
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (!rgba) return nullptr;
    }
    if (!picturebleed::isMarkedBled(bytes.data(), bytes.size()) && SDL_LockSurface(rgba) == 0) {
        picturebleed::bleed(static_cast<uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
        SDL_UnlockSurface(rgba);
    }
    return rgba;
}

} // namespace

Texture* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    // The thousands of sprites of a level ask for a handful of names: one lookup, no path copy.
    forgetStaleNames();
    if (auto it = _byName.find(file); it != _byName.end()) return it->second;
    std::string path = keyFor(file);
    if (path.empty()) {
        if (_reportedMissing.insert(file).second)
            logf(LogLevel::Warning, "TextureCache: image '%s' not found", file.c_str());
        return nullptr;
    }
    if (auto it = _textures.find(path); it != _textures.end()) {
        _byName.emplace(file, it->second);
        return it->second;
    }

    auto bytes = FileUtils::getInstance()->getDataFromFile(path);
    const float scale = Director::getInstance()->getContentScaleFactor();
    Texture* texture = nullptr;
    int width = 0, height = 0;
    if (bytes && (_decodeWhenDrawn || _decodeInBackground) && pngSize(*bytes, width, height)) {
        auto encoded = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
        Texture::Decoder decode = [encoded] { return decodePicture(*encoded); };
        if (!_decodeWhenDrawn) decode = backgrounddecode::start(std::move(decode));
        texture = Texture::createDecodedWhenUsed(width, height, scale, std::move(decode));
    } else {
        SDL_Surface* surface = bytes && !bytes->empty() ? decodePicture(*bytes) : nullptr;
        if (!surface) {
            if (_reportedMissing.insert(file).second)
                logf(LogLevel::Warning, "TextureCache: cannot read image '%s': %s", path.c_str(),
                     IMG_GetError());
            return nullptr;
        }
        texture = Texture::createWithSurface(surface, scale);
    }
    if (!texture) return nullptr;
    texture->setReload([path] {
        auto again = FileUtils::getInstance()->getDataFromFile(path);
        SDL_Surface* pixels = again && !again->empty() ? decodePicture(*again) : nullptr;
        if (!pixels)
            logf(LogLevel::Warning, "TextureCache: cannot read image '%s' again; drawn clear", path.c_str());
        return pixels;
    });
    texture->setPath(path);
    texture->retain();
    _textures[path] = texture;
    _byName.emplace(file, texture);
    _loadOrder[texture] = ++_loads;
    trimUnused(texture);
    return texture;
}

void TextureCache::trimAfterSceneChange() {
    const void* running = Director::getInstance()->getRunningScene();
    if (running == _sceneSeen) return;
    _sceneSeen = running;
    trimUnused(nullptr);
}

void TextureCache::trimUnused(const Texture* loaded) {
    std::vector<std::pair<uint64_t, Texture*>> unused;
    std::size_t held = 0;
    for (const auto& [key, texture] : _textures) {
        if (texture == loaded || texture->getReferenceCount() != 1) continue;
        auto order = _loadOrder.find(texture);
        if (order == _loadOrder.end()) continue; // made elsewhere: not ours to drop
        const std::size_t bytes = texture->heldBytes();
        if (bytes == 0) continue; // an undecoded picture costs only its name
        held += bytes;
        unused.emplace_back(order->second, texture);
    }
    if (held <= _unusedBudget) return;
    std::sort(unused.begin(), unused.end());
    for (const auto& [order, texture] : unused) {
        if (held <= _unusedBudget) break;
        held -= texture->heldBytes();
        removeTexture(texture);
    }
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    auto& slot = _textures[key];
    if (slot != texture) _byName.clear();
    // A texture made elsewhere cannot be loaded again, so it never makes way.
    _loadOrder.erase(slot);
    _loadOrder.erase(texture);
    setRetained(slot, texture);
}

Texture* TextureCache::getTextureForKey(const std::string& file) {
    auto it = _textures.find(file);
    if (it != _textures.end()) return it->second;
    std::string path = keyFor(file);
    it = _textures.find(path);
    return it != _textures.end() ? it->second : nullptr;
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            _byName.clear();
            _loadOrder.erase(texture);
            it->second->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& file) {
    if (Texture* t = getTextureForKey(file)) removeTexture(t);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            _byName.clear();
            _loadOrder.erase(it->second);
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

Texture* TextureCache::addImageShownSoon(const std::string& file) {
    Texture* texture = addImage(file);
    if (texture) _shownSoon.insert(texture->getPath());
    return texture;
}

void TextureCache::uploadShownSoon(SDL_Renderer* renderer) {
    if (_shownSoon.empty()) return;
    // By key: a picture let go of meanwhile is not kept alive for this.
    for (const std::string& key : _shownSoon)
        if (auto it = _textures.find(key); it != _textures.end()) it->second->getSDLTexture(renderer);
    _shownSoon.clear();
}

void TextureCache::removeAllTextures() {
    for (auto& [key, tex] : _textures)
        tex->release();
    _textures.clear();
    _loadOrder.clear();
    _reportedMissing.clear();
    _shownSoon.clear();
    _paths.clear();
    _byName.clear();
}

} // namespace engine
