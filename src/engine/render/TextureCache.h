#pragma once
// Loads images once through the file search paths and keeps them while anything holds them,
// and those nothing holds within a budget (below) or until asked to let go.
// Images carry the Director's content scale factor (2 under the high-resolution folder), so
// a 2x image has the same size in design units as its 1x counterpart.
#include "engine/render/Texture.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;

namespace engine {

class TextureCache {
  public:
    static TextureCache* getInstance();

    // The texture of an image file (any format SDL2_image reads), loaded on first use.
    // A missing or unreadable file logs one line and gives null.
    Texture* addImage(const std::string& file);
    // addImage for a picture the scene being built shows only once it runs (a particle, the
    // next background tile): it is uploaded with the scene (uploadShownSoon), so the frame
    // that first shows it does not pay for that.
    Texture* addImageShownSoon(const std::string& file);
    // Makes the device copies for `renderer` of the pictures asked for by addImageShownSoon
    // since the last call (decoding those still waiting). The host calls it after the frame
    // that built a scene; nothing happens when none was asked for.
    void uploadShownSoon(SDL_Renderer* renderer);
    // Registers a texture made elsewhere under `key` (retained).
    void addTexture(Texture* texture, const std::string& key);
    // Null when not loaded yet (never loads).
    Texture* getTextureForKey(const std::string& file);
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& file);
    // Forgets the textures nothing else holds.
    void removeUnusedTextures();
    // Pictures nothing holds any more (a screen left behind) keep their pixels, in memory
    // and on the device, up to this many bytes, so coming back is quick; whenever a picture
    // is loaded, the ones loaded longest ago make way beyond it. Default 2 MB; 0 lets every
    // unused picture go at the next load. A screen that will draw a picture later holds it.
    void setUnusedBudget(std::size_t bytes) { _unusedBudget = bytes; }
    // Called as a frame starts drawing. A screen is built while the one before still runs,
    // so the pictures only the old one held are unused only once it has gone: the first
    // frame drawn after the running scene changed lets them make way beyond the budget too.
    void trimAfterSceneChange();
    std::size_t getUnusedBudget() const { return _unusedBudget; }
    void removeAllTextures();
    std::size_t getTextureCount() const { return _textures.size(); }
    // Headless runs draw few of the pictures they load (only what a screenshot shows), so
    // a PNG may wait to be decoded until it is first drawn; its size is read from its header
    // at once, so everything measured with it is the same. Off by default: a window must
    // never decode in the middle of play.
    void setDecodeWhenDrawn(bool later) { _decodeWhenDrawn = later; }
    // A window decodes its PNGs on worker threads from the moment they are asked for (the
    // size again from the header), while the scene goes on being built; every frame first
    // waits for those still being decoded (engine/render/BackgroundDecode.h), so none is
    // decoded in the middle of play.
    // It also has the pixels it frees handed back to the system at once.
    void setDecodeInBackground(bool background);

  private:
    TextureCache() = default;
    ~TextureCache() { removeAllTextures(); }
    // The full path of `file`; found once per name while the search paths stay the same.
    std::string keyFor(const std::string& file);
    // Forgets what names and paths were found when the search paths have changed since.
    void forgetStaleNames();
    // Lets unused pictures go, the first loaded first, until they hold no more than the
    // budget; `loaded` (the one being handed out) stays.
    void trimUnused(const Texture* loaded);
    std::unordered_map<std::string, Texture*> _textures; // retained
    std::unordered_map<std::string, std::string> _paths; // name -> full path, found ones only
    // name -> what addImage gave for it; emptied whenever a texture leaves or is replaced
    std::unordered_map<std::string, Texture*> _byName;
    std::unordered_map<Texture*, uint64_t> _loadOrder; // when each cached texture came in
    uint64_t _loads = 0;
    const void* _sceneSeen = nullptr; // the running scene when the last frame was drawn
    std::size_t _unusedBudget = std::size_t(2) << 20;
    uint64_t _pathsGeneration = 0;
    bool _decodeWhenDrawn = false;
    bool _decodeInBackground = false;
    std::unordered_set<std::string> _reportedMissing;
    std::unordered_set<std::string> _shownSoon; // keys waiting for uploadShownSoon (not retained)
};

} // namespace engine
