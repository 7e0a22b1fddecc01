#pragma once
// Pixels of one image, kept on the CPU side (so nodes can be built and measured with no
// renderer at all) and uploaded lazily to whichever SDL renderer first draws them. A picture
// that can be read again from its file lets its CPU copy go once a renderer holds its own.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture : public Ref {
  public:
    // Takes ownership of `surface` (converted to RGBA32). `contentScale` = pixels per design
    // unit (2 for the high-resolution folder). Null when the surface is null.
    static Texture* createWithSurface(SDL_Surface* surface, float contentScale = 1.f);
    // A texture of a known size whose pixels `decode` makes (RGBA32) when first drawn or read.
    // A decode that fails, or gives another size, leaves it transparent, with a log line.
    using Decoder = std::function<SDL_Surface*()>;
    static Texture* createDecodedWhenUsed(int width, int height, float contentScale, Decoder decode);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // Pixels per design unit.
    float getContentScale() const { return _contentScale; }
    // Design units: the pixel size divided by the content scale.
    Size getContentSize() const { return {_width / _contentScale, _height / _contentScale}; }
    // The file the cache loaded it from (empty for generated textures).
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }
    // RGBA32 pixels; never null for a live texture (decoded here if not yet, or again).
    SDL_Surface* getSurface() const;
    // How to make the pixels again (read the picture's file). With one, the CPU copy is
    // freed after each upload to a renderer, which keeps its own: a window holds each
    // picture once, not twice. getSurface() decodes again if asked afterwards.
    void setReload(Decoder reload) { _reload = std::move(reload); }
    // Whether the CPU copy is held now (for tests and memory accounting).
    bool holdsPixels() const { return _surface != nullptr; }
    // Bytes of pixels held now: the CPU copy and every device copy.
    std::size_t heldBytes() const;

    // The device copy for `renderer`, created on first use (each renderer has its own, so a
    // screenshot renderer does not make the window upload again); null when upload fails.
    SDL_Texture* getSDLTexture(SDL_Renderer* renderer);
    // Drops device copies made for `renderer` (called before that renderer is destroyed).
    static void releaseDeviceTextures(SDL_Renderer* renderer);

    // Adopts an RGBA32 surface; createWithSurface is the way in.
    bool init(SDL_Surface* rgba, float contentScale);
    // A size now, pixels from `decode` later; createDecodedWhenUsed is the way in.
    bool init(int width, int height, float contentScale, Decoder decode);
    Texture(); // use createWithSurface

  protected:
    ~Texture() override;

  private:
    struct DeviceCopy {
        SDL_Renderer* owner;
        SDL_Texture* texture; // null: the upload failed (and was reported)
    };
    void dropDeviceCopies(SDL_Renderer* owner); // null: all of them
    mutable SDL_Surface* _surface = nullptr;
    mutable Decoder _decode; // set until the pixels are decoded
    Decoder _reload;         // set for pictures whose pixels can be made again
    std::vector<DeviceCopy> _devices;
    int _width = 0, _height = 0;
    float _contentScale = 1;
    std::string _path;
};

} // namespace engine
