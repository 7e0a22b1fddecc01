#pragma once
// Named sprite frames, mostly read from sprite-sheet property lists: a "frames" dictionary
// (format 0, 1/2 with "frame"/"offset"/"rotated"/"sourceColorRect"/"sourceSize", or 3 with
// "textureRect"/"spriteOffset"/"spriteSize"/"spriteSourceSize"/"textureRotated"/"aliases" and
// the outline "vertices"/"verticesUV"/"triangles") and a "metadata" dictionary naming the texture. Sizes in
// the file are pixels of the texture; frames hold design units.
#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/render/SpriteFrame.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Texture;

// One frame as a sheet describes it, in the sheet's pixels (origin top-left).
struct SheetFrame {
    Rect rect; // upright size; a turned frame occupies its height across in the sheet
    Vec2 offset;
    Size source;
    bool rotated = false;
    std::vector<std::string> aliases;
    SpritePolygon polygon;
};

// Reads frame `name` of a sheet of `format` (0 to 3) whose picture is `sheet` pixels. Each
// format's own key names come first, but any format's are read, since exporters mix them.
// A frame without area or wholly outside the sheet is null; one reaching partly outside is cut
// to the part inside. Each fault is logged with the frame's name.
std::optional<SheetFrame> readSheetFrame(const std::string& name, const ValueMap& frame, int format,
                                         const Size& sheet);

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
    // Null when unknown (no log: callers use it as a test). Aliases a sheet gives find their frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The aliases that lead to `frameName`, sorted.
    std::vector<std::string> getAliasesOf(const std::string& frameName) const;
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
