#pragma once
// A node that draws and plays a skeletal animation made from a skeleton JSON and a text
// atlas (docs/skeleton-format.md). The skeleton's origin sits at the node's origin; the
// node's colour and opacity tint and fade every region. Animations advance in update(),
// scheduled while the node is on stage.
//
// A missing or unreadable file logs one line and gives a node that draws nothing and
// ignores animation requests, so a broken asset never takes the game down.
#include "engine/nodes/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

class SkeletonAnimation : public Node {
  public:
    // `json` and `atlas` are names for the file search paths; `scale` multiplies skeleton
    // units into design units (default 1). Null (with one log line per file set) when either
    // file is missing or unreadable.
    static SkeletonAnimation* createWithFile(const std::string& json, const std::string& atlas,
                                             float scale = 1.f);
    // The loaded skeleton, shared by every node made from the same files and scale; null
    // (and one log line per file set) when either file is missing or unreadable.
    static std::shared_ptr<const SkeletonData> loadData(const std::string& json, const std::string& atlas,
                                                        float scale = 1.f);
    // Forgets loaded skeletons (tests, and after files changed on disk).
    static void purgeDataCache();

    bool initWithData(std::shared_ptr<const SkeletonData> data);

    // False when the files could not be loaded: the node draws nothing.
    bool isValid() const { return _skeleton != nullptr; }

    // Plays `name` at once on `track` (0 is the bottom track), looping or once. False, with
    // a log line, when the skeleton has no such animation (the track is left as it was).
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues `name` after what `track` plays; delay in seconds (<= 0: when it ends).
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0.f);
    void clearTracks();
    void clearTrack(int track);
    // Null when the track is empty.
    const TrackEntry* getCurrent(int track = 0) const;
    void setCompleteListener(AnimationState::CompleteListener listener);

    // Speed of every track (default 1; 0 holds the pose).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Null for an invalid node. The pose is that of the animations' current time.
    Skeleton* getSkeleton() { return posed(); }
    Bone* findBone(const std::string& name) { return posed() ? _skeleton->findBone(name) : nullptr; }
    // Bounds of the visible regions in node space (zero for an invalid node).
    Rect getSkeletonBounds() const;

    bool init() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    // Advances the animations by `dt` seconds without the scheduler (tools, tests).
    void advance(float dt);

    SkeletonAnimation();

  protected:
    ~SkeletonAnimation() override;

  private:
    // The pose follows from the tracks alone (set-up pose, then each track applied), so it is
    // worked out only when something looks at it: a level of skeletons that are stepped
    // without being drawn (headless replays, far off screen) never poses them.
    void applyPose() { _poseStale = true; }
    Skeleton* posed() const;
    void uvFor(int slot, Vec2 out[4]) const;

    std::shared_ptr<const SkeletonData> _data;
    std::unique_ptr<Skeleton> _skeleton;
    AnimationState _state;
    std::vector<Texture*> _pages; // retained; null where a page picture is missing
    float _timeScale = 1.f;
    mutable bool _poseStale = true;
};

} // namespace engine
