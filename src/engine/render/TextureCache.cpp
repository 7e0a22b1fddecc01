#include "engine/render/TextureCache.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/PictureBleed.h"
#include "engine/storage/FileUtils.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

std::string TextureCache::keyFor(const std::string& file) {
    // Every sprite of a level asks for its picture by name; looking each one up on disk again
    // made building a level cost a file-system call per element.
    FileUtils* files = FileUtils::getInstance();
    if (_pathsGeneration != files->getSearchGeneration()) {
        _paths.clear();
        _pathsGeneration = files->getSearchGeneration();
    }
    if (auto it = _paths.find(file); it != _paths.end()) return it->second;
    std::string path = files->fullPathForFilename(file);
    // A name not found is looked for again next time: the file may appear later.
    if (!path.empty()) _paths.emplace(file, path);
    return path;
}

Texture* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    std::string path = keyFor(file);
    if (path.empty()) {
        if (_reportedMissing.insert(file).second)
            logf(LogLevel::Warning, "TextureCache: image '%s' not found", file.c_str());
        return nullptr;
    }
    auto it = _textures.find(path);
    if (it != _textures.end()) return it->second;

    // The generator bleeds its pictures when it makes them and marks them; anything else
    // (a picture dropped in by hand) is bled here, once, as it is loaded.
    const auto bytes = FileUtils::getInstance()->getDataFromFile(path);
    SDL_Surface* surface = nullptr;
    bool prepared = false;
    if (bytes && !bytes->empty()) {
        prepared = picturebleed::isMarkedBled(bytes->data(), bytes->size());
        surface = IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1);
    }
    if (!surface) {
        if (_reportedMissing.insert(file).second)
            logf(LogLevel::Warning, "TextureCache: cannot read image '%s': %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    Texture* texture = Texture::createWithSurface(surface, Director::getInstance()->getContentScaleFactor());
    if (!texture) return nullptr;
    if (!prepared) {
        SDL_Surface* pixels = texture->getSurface();
        if (SDL_LockSurface(pixels) == 0) {
            picturebleed::bleed(static_cast<uint8_t*>(pixels->pixels), pixels->w, pixels->h, pixels->pitch);
            SDL_UnlockSurface(pixels);
        }
    }
    texture->setPath(path);
    texture->retain();
    _textures[path] = texture;
    return texture;
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    auto& slot = _textures[key];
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
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [key, tex] : _textures)
        tex->release();
    _textures.clear();
    _reportedMissing.clear();
    _paths.clear();
}

} // namespace engine
