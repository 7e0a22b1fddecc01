/*
 * Plays skeleton clips on numbered tracks. Time and pose are kept apart: update moves the clocks
 * of the active tracks and lets queued entries take over, while apply only reads those clocks and
 * writes the pose, so it can be repeated without advancing anything. Clips are held as plain
 * pointers and must outlive the entries that use them.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kMaxTracks = 64;

// The index of the last key at or before `time`, or -1 before the first.
template <class K> int keyAt(const std::vector<K>& keys, float time) {
    // upper_bound finds the first key later than `time`, so keys must be sorted by time. With keys
    // at 0, 1 and 2, time 1 gives index 1 and time 1.5 gives 1 as well; an empty list gives -1.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Interpolation fraction between key i and i+1 at `time`, shaped by key i's curve.
template <class K> float fraction(const std::vector<K>& keys, int i, float time) {
    // Needs a key after i; both callers return the last key's value before they get here.
    float span = keys[i + 1].time - keys[i].time;
    float t = span > 0 ? (time - keys[i].time) / span : 1.f;
    return keys[i].curve.apply(t);
}

Vec2 lerp(const Vec2& a, const Vec2& b, float f) {
    return a + (b - a) * f;
}
float lerp(float a, float b, float f) {
    return a + (b - a) * f;
}
Color4F lerp(const Color4F& a, const Color4F& b, float f) {
    return {lerp(a.r, b.r, f), lerp(a.g, b.g, f), lerp(a.b, b.b, f), lerp(a.a, b.a, f)};
}

// Keyed value at `time`; false before the first key (the timeline leaves the value alone).
template <class V> bool sample(const std::vector<Keyframe<V>>& keys, float time, V& out) {
    int i = keyAt(keys, time);
    if (i < 0) return false;
    if (i + 1 >= static_cast<int>(keys.size())) {
        out = keys[i].value;
        return true;
    }
    out = lerp(keys[i].value, keys[i + 1].value, fraction(keys, i, time));
    return true;
}

// Angles turn the short way round between two keys, as editors show them.
bool sampleRotation(const std::vector<Keyframe<float>>& keys, float time, float& out) {
    int i = keyAt(keys, time);
    if (i < 0) return false;
    if (i + 1 >= static_cast<int>(keys.size())) {
        out = keys[i].value;
        return true;
    }
    float from = keys[i].value;
    // remainder brings the difference into -180..180: from 350 to 10 it is 20 rather than -340, so
    // the angle runs on to 370.
    float delta = std::remainder(keys[i + 1].value - from, 360.f);
    out = from + delta * fraction(keys, i, time);
    return true;
}

} // namespace

float TrackEntry::animationTime() const {
    float d = animation->duration;
    // A clip without length stays at time 0, which also keeps fmod from dividing by zero. At track
    // time 5 a 2-second clip shows 1 when looping and 2 when not.
    if (d <= 0) return 0;
    if (loop) return std::fmod(trackTime, d);
    return std::min(trackTime, d);
}

AnimationState::Track* AnimationState::track(int index) {
    if (index < 0 || index >= kMaxTracks) return nullptr;
    // Using track 5 first also creates 0 to 4, which stay inactive and are skipped by update and
    // apply.
    if (index >= static_cast<int>(_tracks.size())) _tracks.resize(index + 1);
    return &_tracks[index];
}

bool AnimationState::setAnimation(int index, const SkeletonClip* animation, bool loop) {
    Track* slot = animation ? track(index) : nullptr;
    if (!slot) return false;
    Track& t = *slot;
    t.active = true;
    t.current = TrackEntry{animation, loop, 0, 0};
    t.queue.clear();
    return true;
}

bool AnimationState::addAnimation(int index, const SkeletonClip* animation, bool loop, float delay) {
    Track* slot = animation ? track(index) : nullptr;
    if (!slot) return false;
    Track& t = *slot;
    if (!t.active) {
        t.active = true;
        // With nothing to follow, the delay is a wait that advance counts down.
        t.current = TrackEntry{animation, loop, std::max(0.f, delay), 0};
        return true;
    }
    const TrackEntry& last = t.queue.empty() ? t.current : t.queue.back();
    // Turns a delay relative to the previous entry's end into a point on that entry's clock. For a
    // 2-second loop now at 5, the cycle ends at 6, so a delay of -0.5 becomes 5.5. A once-clip
    // already past its end counts from its present time.
    if (delay <= 0) {
        float d = last.animation->duration;
        if (d <= 0)
            delay += last.trackTime;
        else if (last.loop)
            delay += d * (1 + std::floor(last.trackTime / d));
        else
            delay += std::max(d, last.trackTime);
        delay = std::max(delay, 0.f);
    }
    t.queue.push_back(TrackEntry{animation, loop, delay, 0});
    return true;
}

void AnimationState::clearTrack(int index) {
    if (index < 0 || index >= static_cast<int>(_tracks.size())) return;
    _tracks[index] = Track{};
}

void AnimationState::clearTracks() {
    _tracks.clear();
}

const TrackEntry* AnimationState::getCurrent(int index) const {
    if (index < 0 || index >= static_cast<int>(_tracks.size()) || !_tracks[index].active) return nullptr;
    return &_tracks[index].current;
}

void AnimationState::advance(int index, Track& t, float dt) {
    TrackEntry& e = t.current;
    if (e.delay > 0) {
        e.delay -= dt;
        if (e.delay > 0) return;
        // Only the time left after the wait is played: a delay of 0.1 and a step of 0.25 start the
        // clip at 0.15.
        dt = -e.delay;
        e.delay = 0;
    }
    float before = e.trackTime;
    e.trackTime += dt;
    float d = e.animation->duration;
    if (_onComplete) {
        // A loop is done when the count of whole cycles rises, so one long step over several
        // cycles reports once. A clip without length never reports.
        bool done = e.loop ? d > 0 && std::floor(e.trackTime / d) > std::floor(before / d)
                           : before < d && e.trackTime >= d;
        if (done) _onComplete(index, e.animation->name);
    }
    // Entries whose start time the current one has passed take over, carrying the excess.
    while (!t.queue.empty() && t.current.trackTime >= t.queue.front().delay) {
        float excess = t.current.trackTime - t.queue.front().delay;
        t.current = t.queue.front();
        t.queue.pop_front();
        // For a current entry the delay means time still to wait, so the queued start time must
        // not remain.
        t.current.delay = 0;
        t.current.trackTime = excess;
    }
}

void AnimationState::update(float dt) {
    // Written this way round so that a NaN step is refused too.
    if (!(dt > 0)) return;
    for (size_t i = 0; i < _tracks.size(); ++i)
        if (_tracks[i].active) advance(static_cast<int>(i), _tracks[i], dt);
}

void AnimationState::apply(Skeleton& skeleton) const {
    skeleton.setToSetupPose();
    const SkeletonData& data = skeleton.getData();
    for (const Track& t : _tracks) {
        if (!t.active || t.current.delay > 0) continue;
        const SkeletonClip& anim = *t.current.animation;
        float time = t.current.animationTime();
        for (const BoneTimelines& tl : anim.bones) {
            Bone& bone = skeleton.getBones()[tl.bone];
            const BoneData& setup = data.bones[tl.bone];
            float angle;
            // Keyed angles and positions are added to the set-up pose and keyed scales multiply
            // it, whereas a slot colour replaces the set-up colour.
            if (sampleRotation(tl.rotate, time, angle)) bone.rotation = setup.rotation + angle;
            Vec2 v;
            if (sample(tl.translate, time, v)) {
                bone.x = setup.x + v.x;
                bone.y = setup.y + v.y;
            }
            if (sample(tl.scale, time, v)) {
                bone.scaleX = setup.scaleX * v.x;
                bone.scaleY = setup.scaleY * v.y;
            }
        }
        for (const SlotTimelines& tl : anim.slots) {
            Slot& slot = skeleton.getSlots()[tl.slot];
            Color4F c;
            if (sample(tl.color, time, c)) slot.color = c;
            // Attachments are not blended; the last key reached holds until the next.
            int k = keyAt(tl.attachment, time);
            if (k >= 0) slot.attachment = tl.attachment[k].attachment;
        }
    }
    // Comes after all tracks, since the world transforms are built from the final local values.
    skeleton.updateWorldTransform();
}

} // namespace engine
