#pragma once
// Which animation plays on which numbered track, and the queue behind each.
//
// Every frame the skeleton is put in its set-up pose and the tracks are applied in order,
// lowest first, so a higher track overrides the values its animation keys and leaves the
// rest to the tracks below. There is no cross-fading. A looping animation wraps; a
// once-animation holds its last pose until something replaces it.
#include "engine/skeleton/SkeletonData.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Skeleton;

struct TrackEntry {
    const SkeletonClip* animation = nullptr;
    bool loop = false;
    // Queued: the previous entry's track time at which this one starts. Current: seconds
    // still to wait before it starts (an entry queued on an empty track).
    float delay = 0;
    float trackTime = 0; // seconds since it started

    // The time inside the animation that is shown.
    float animationTime() const;
    bool isComplete() const { return !loop && trackTime >= animation->duration; }
};

class AnimationState {
  public:
    // Called when a once-animation reaches its end (once) or a loop completes a cycle.
    using CompleteListener = std::function<void(int track, const std::string& animation)>;

    // Tracks are 0..63; false (nothing changes) for another track or a null animation.
    // Plays `animation` at once on `track`, dropping what played and what was queued.
    bool setAnimation(int track, const SkeletonClip* animation, bool loop);
    // Queues `animation` after the last entry of `track`. delay > 0: seconds after that
    // entry started; delay <= 0: when it ends (a loop: at the end of its current cycle),
    // plus delay. On an empty track it starts after `delay` seconds.
    bool addAnimation(int track, const SkeletonClip* animation, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();

    // Null when the track is empty.
    const TrackEntry* getCurrent(int track) const;
    int getTrackCount() const { return static_cast<int>(_tracks.size()); }

    void update(float dt);
    void apply(Skeleton& skeleton) const;

    void setCompleteListener(CompleteListener listener) { _onComplete = std::move(listener); }

  private:
    struct Track {
        bool active = false;
        TrackEntry current;
        std::deque<TrackEntry> queue;
    };
    Track* track(int index); // null outside 0..63
    void advance(int index, Track& t, float dt);

    std::vector<Track> _tracks;
    CompleteListener _onComplete;
};

} // namespace engine
