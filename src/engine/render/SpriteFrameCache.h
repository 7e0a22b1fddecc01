#pragma once
// Named sprite frames, mostly read from sprite-sheet property lists: a "frames" dictionary
// (format 0, 1/2 with "frame"/"offset"/"rotated"/"sourceColorRect"/"sourceSize", or 3 with
// "textureRect"/"spriteOffset"/"spriteSize"/"spriteSourceSize"/"textureRotated"/"aliases")
// and a "metadata" dictionary naming the texture. Sizes in the file are pixels of the
// texture; frames hold design units.
#include "engine/base/Value.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class SpriteFrame;
class Texture;

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    // The texture is the metadata's "textureFileName" (next to the plist) or, failing that,
    // the plist's name with ".png". A file already loaded is not read again. Missing or
    // broken files log a line and add nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    // Returns the number of frames added.
    int addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Retains the frame; replaces a frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when unknown (no log: callers use it as a test).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

  private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache() { removeSpriteFrames(); }
    std::unordered_map<std::string, SpriteFrame*> _frames; // retained
    std::unordered_map<std::string, std::string> _aliases;
    std::unordered_map<std::string, std::vector<std::string>> _framesOfFile;
    std::string _loadingFile;
};

} // namespace engine
