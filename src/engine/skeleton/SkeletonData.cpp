/*
 * Turns skeleton JSON into a SkeletonData whose names are already resolved to indices and
 * pointers. A Loader serves one parse and reads bones, slots, skins and then animations; that
 * order matters because each stage looks up names stored by the ones before it. Values that are
 * absent or of the wrong type take defaults, and unsupported features are skipped with a warning.
 * The load fails only for invalid JSON, a root that is not an object, a missing or empty bone
 * list, a bone listed before its parent, or a slot on an unknown bone.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/base/Log.h"
#include "engine/skeleton/Atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// Gives the default when the key is absent, the value is not a number, or `obj` is not an object
// at all, so callers can pass unchecked JSON. A number written as a string, such as "5", also
// yields the default.
float num(const Json& obj, const char* key, float def) {
    if (!obj.is_object()) return def;
    auto it = obj.find(key);
    return it != obj.end() && it->is_number() ? it->get<float>() : def;
}

// The string counterpart of num(), with the same tolerance for missing or mistyped values.
std::string str(const Json& obj, const char* key, const std::string& def = "") {
    if (!obj.is_object()) return def;
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : def;
}

// "RRGGBBAA" (or "RRGGBB") hex; white for anything else.
Color4F parseColor(const std::string& hex) {
    if (hex.size() != 8 && hex.size() != 6) return {1, 1, 1, 1};
    // Alpha starts at 1 and keeps that value for six digits: "ff8000" gives red 1, green 128/255,
    // blue 0, alpha 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned v = 0;
        for (size_t j = 0; j < 2; ++j) {
            char ch = hex[i * 2 + j];
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            // One bad digit discards the whole colour, not just its channel.
            if (d < 0) return {1, 1, 1, 1};
            v = v * 16 + static_cast<unsigned>(d);
        }
        c[i] = v / 255.f;
    }
    return {c[0], c[1], c[2], c[3]};
}

float clamp01(float v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// Both the array form [cx1, cy1, cx2, cy2] and the split form curve, c2, c3, c4.
Curve parseCurve(const Json& key) {
    Curve c;
    auto it = key.find("curve");
    if (it == key.end()) return c;
    if (it->is_string()) {
        // Any other string leaves the curve at its default type.
        if (*it == "stepped") c.type = Curve::Type::Stepped;
        return c;
    }
    if (it->is_array() && it->size() >= 4 && (*it)[0].is_number() && (*it)[1].is_number() &&
        (*it)[2].is_number() && (*it)[3].is_number()) {
        c.type = Curve::Type::Bezier;
        // The x handles are held to 0..1 so that time never runs backwards along the curve and
        // each moment has one value. The y handles stay free, which lets a value overshoot its
        // keys.
        c.cx1 = clamp01((*it)[0].get<float>());
        c.cy1 = (*it)[1].get<float>();
        c.cx2 = clamp01((*it)[2].get<float>());
        c.cy2 = (*it)[3].get<float>();
    } else if (it->is_number()) {
        c.type = Curve::Type::Bezier;
        c.cx1 = clamp01(it->get<float>());
        // Omitted parts of the split form default to c2 = 0, c3 = 1 and c4 = 1, so a lone "curve":
        // 0.25 gives the handles (0.25, 0) and (1, 1).
        c.cy1 = num(key, "c2", 0);
        c.cx2 = clamp01(num(key, "c3", 1));
        c.cy2 = num(key, "c4", 1);
    }
    return c;
}

// The latest key time anywhere below `j`, so skipped timelines still count for the duration.
float maxKeyTime(const Json& j) {
    // Starting at zero means an animation without keys lasts 0 seconds. If rotate keys end at 0.5
    // and an unsupported timeline ends at 1.2, the result is 1.2.
    float best = 0;
    if (j.is_array()) {
        for (const Json& e : j) {
            // Times are read from elements of arrays only; a "time" member of an object outside an
            // array is not counted.
            best = std::max(best, num(e, "time", 0));
            best = std::max(best, maxKeyTime(e));
        }
    } else if (j.is_object()) {
        for (const auto& [k, v] : j.items())
            if (v.is_structured()) best = std::max(best, maxKeyTime(v));
    }
    return best;
}

// Builds a timeline in time order from a JSON key list. `read` extracts the value from one key,
// while time and curve are handled the same way for every value type. Elements that are not
// objects are dropped, and a key without a time counts as time 0.
template <class V, class Read> std::vector<Keyframe<V>> readKeys(const Json& keys, Read read) {
    std::vector<Keyframe<V>> out;
    if (!keys.is_array()) return out;
    for (const Json& k : keys) {
        if (!k.is_object()) continue;
        out.push_back({num(k, "time", 0), read(k), parseCurve(k)});
    }
    // The sort is stable so keys sharing a time keep their file order; two keys at 0.5 that form a
    // sudden jump must not swap.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return out;
}

// Holds the state of a single load: the data being filled, the scale applied to lengths, and the
// kinds of unsupported content already reported.
class Loader {
  public:
    Loader(std::shared_ptr<const Atlas> atlas, float scale, const std::string& source)
        : _atlas(std::move(atlas)), _scale(scale), _source(source) {}

    std::shared_ptr<SkeletonData> load(const Json& root, std::string& error);

  private:
    void skip(const std::string& kind) {
        // insert() reports whether the kind is new, so a feature used by a hundred bones logs one
        // line.
        if (_skipped.insert(kind).second)
            logf(LogLevel::Warning, "%s: %s not supported, skipped", _source.c_str(), kind.c_str());
    }
    bool readBones(const Json& bones, std::string& error);
    bool readSlots(const Json& slots, std::string& error);
    void readSkins(const Json& skins);
    void readSkinSlots(const Json& slots);
    void readAnimation(const std::string& name, const Json& anim);

    std::shared_ptr<const Atlas> _atlas;
    float _scale;
    std::string _source;
    std::set<std::string> _skipped;
    std::shared_ptr<SkeletonData> _data;
};

// Only bones already added can be found as a parent, so a parent's index is lower than its
// child's. That is what lets world transforms be computed in one forward pass. A bone naming
// itself or a later bone fails the load.
bool Loader::readBones(const Json& bones, std::string& error) {
    if (!bones.is_array() || bones.empty()) {
        error = "no bones";
        return false;
    }
    for (const Json& b : bones) {
        BoneData bone;
        bone.name = str(b, "name");
        std::string parent = str(b, "parent");
        if (!parent.empty()) {
            bone.parent = _data->findBone(parent);
            if (bone.parent < 0) {
                error = "bone '" + bone.name + "' comes before its parent '" + parent + "'";
                return false;
            }
        } else if (!_data->bones.empty()) {
            bone.parent = 0; // a missing parent means the root
        }
        // The load scale applies to positions and lengths only. Scaling the angle or the scale
        // factors as well would distort the figure instead of resizing it.
        bone.x = num(b, "x", 0) * _scale;
        bone.y = num(b, "y", 0) * _scale;
        bone.rotation = num(b, "rotation", 0);
        bone.scaleX = num(b, "scaleX", 1);
        bone.scaleY = num(b, "scaleY", 1);
        bone.length = num(b, "length", 0) * _scale;
        // The bone is still added, just without its shear, so children and slots that name it
        // continue to resolve.
        if (num(b, "shearX", 0) != 0 || num(b, "shearY", 0) != 0) skip("bone shear");
        std::string transform = str(b, "transform", "normal");
        // Older files express this through two flags, and only an explicit false counts.
        // contains() has to come first, because operator[] on a const object requires the key to
        // exist.
        bool oldInherit = (b.contains("inheritRotation") && b["inheritRotation"] == false) ||
                          (b.contains("inheritScale") && b["inheritScale"] == false);
        if (transform != "normal" || oldInherit) skip("bone transform modes");
        _data->bones.push_back(bone);
    }
    return true;
}

bool Loader::readSlots(const Json& slots, std::string& error) {
    // A skeleton without a slot list is accepted and simply shows nothing.
    if (!slots.is_array()) return true;
    for (const Json& s : slots) {
        SlotData slot;
        slot.name = str(s, "name");
        std::string bone = str(s, "bone");
        slot.bone = _data->findBone(bone);
        // Unlike a missing parent bone, this has no fallback: an absent bone name also ends the
        // load.
        if (slot.bone < 0) {
            error = "slot '" + slot.name + "' names an unknown bone '" + bone + "'";
            return false;
        }
        slot.color = parseColor(str(s, "color", "ffffffff"));
        slot.attachment = str(s, "attachment");
        std::string blend = str(s, "blend", "normal");
        slot.additive = blend == "additive";
        // The slot is kept and drawn with normal blending.
        if (blend != "normal" && blend != "additive") skip("blend modes other than normal and additive");
        if (s.contains("dark")) skip("two-colour tint");
        _data->slots.push_back(slot);
    }
    return true;
}

// Adds a skin's attachments to the slots they belong to. Entries for slots the skeleton lacks are
// ignored without a warning.
void Loader::readSkinSlots(const Json& slots) {
    if (!slots.is_object()) return;
    for (const auto& [slotName, atts] : slots.items()) {
        int slotIndex = _data->findSlot(slotName);
        if (slotIndex < 0 || !atts.is_object()) continue;
        SlotData& slot = _data->slots[slotIndex];
        for (const auto& [key, a] : atts.items()) {
            std::string type = str(a, "type", "region");
            // An attachment without a type is a region. Skipped types are not stored, so a slot or
            // key that names one resolves to null and shows nothing.
            if (type != "region") {
                skip(type + " attachments");
                continue;
            }
            RegionAttachment att;
            att.name = key;
            // The region name comes from "path", then "name", then the attachment's key. For key
            // "head" with only "name": "head-1", the atlas is searched for "head-1" while
            // timelines still refer to "head".
            att.region = str(a, "path", str(a, "name", key));
            att.x = num(a, "x", 0) * _scale;
            att.y = num(a, "y", 0) * _scale;
            att.rotation = num(a, "rotation", 0);
            att.scaleX = num(a, "scaleX", 1);
            att.scaleY = num(a, "scaleY", 1);
            // A size left out counts as 32 units before scaling, so 16 at scale 0.5.
            att.width = num(a, "width", 32) * _scale;
            att.height = num(a, "height", 32) * _scale;
            att.color = parseColor(str(a, "color", "ffffffff"));
            if (_atlas) {
                // An attachment whose region is missing is still stored, so its name resolves and
                // it replaces whatever the slot showed before, but it has no picture to draw.
                att.atlasRegion = _atlas->findRegion(att.region);
                if (!att.atlasRegion)
                    logf(LogLevel::Warning, "%s: region '%s' is not in the atlas, attachment '%s' not drawn",
                         _source.c_str(), att.region.c_str(), key.c_str());
            }
            // Growing this vector may move its elements, so no pointer to an attachment may be
            // taken until every skin has been read.
            slot.attachments.push_back(att);
        }
    }
}

// Accepts both file layouts and passes the default skin's slot map to readSkinSlots(); each other
// skin is skipped.
void Loader::readSkins(const Json& skins) {
    if (skins.is_object()) { // older layout: { "default": { slot: { ... } } }
        for (const auto& [name, slots] : skins.items()) {
            if (name == "default")
                readSkinSlots(slots);
            else
                skip("skins other than default");
        }
    } else if (skins.is_array()) { // newer layout: [ { "name": "default", "attachments": {...} } ]
        for (const Json& skin : skins) {
            if (str(skin, "name") == "default")
                readSkinSlots(skin.contains("attachments") ? skin["attachments"] : Json());
            else
                skip("skins other than default");
        }
    }
}

// Converts one animation into timelines addressed by bone and slot index. Bones, slots and skins
// must be complete, since names are resolved here and attachment keys store pointers into the
// slots.
void Loader::readAnimation(const std::string& name, const Json& anim) {
    SkeletonClip a;
    a.name = name;
    // Measured on the raw JSON rather than the parsed timelines, so content skipped below still
    // extends the clip.
    a.duration = maxKeyTime(anim);
    for (const auto& [kind, body] : anim.items()) {
        if (kind == "bones") {
            if (!body.is_object()) continue;
            for (const auto& [boneName, tls] : body.items()) {
                int bone = _data->findBone(boneName);
                if (bone < 0 || !tls.is_object()) {
                    skip("timelines of unknown bones");
                    continue;
                }
                BoneTimelines t;
                t.bone = bone;
                for (const auto& [tlName, keys] : tls.items()) {
                    if (tlName == "rotate") {
                        // The rotation may be stored under "angle" or "value"; "angle" wins if
                        // both are present, and a key with neither adds 0 degrees.
                        t.rotate = readKeys<float>(
                            keys, [](const Json& k) { return num(k, "angle", num(k, "value", 0)); });
                    } else if (tlName == "translate") {
                        // A lambda cannot capture a member by itself, so the scale is copied to a
                        // local first.
                        float s = _scale;
                        t.translate = readKeys<Vec2>(keys, [s](const Json& k) {
                            return Vec2(num(k, "x", 0) * s, num(k, "y", 0) * s);
                        });
                    } else if (tlName == "scale") {
                        // Missing factors default to 1 because the result multiplies the set-up
                        // scale, whereas missing translations default to 0 because they are added.
                        // The load scale is not applied to factors.
                        t.scale = readKeys<Vec2>(
                            keys, [](const Json& k) { return Vec2(num(k, "x", 1), num(k, "y", 1)); });
                    } else {
                        skip("bone " + tlName + " timelines");
                    }
                }
                a.bones.push_back(std::move(t));
            }
        } else if (kind == "slots") {
            if (!body.is_object()) continue;
            for (const auto& [slotName, tls] : body.items()) {
                int slot = _data->findSlot(slotName);
                if (slot < 0 || !tls.is_object()) {
                    skip("timelines of unknown slots");
                    continue;
                }
                SlotTimelines t;
                t.slot = slot;
                for (const auto& [tlName, keys] : tls.items()) {
                    // These keys hold an optional name and a pointer instead of a curve, so they
                    // are read by hand rather than through readKeys().
                    if (tlName == "attachment" && keys.is_array()) {
                        for (const Json& k : keys) {
                            AttachmentKey key{num(k, "time", 0), std::nullopt};
                            // A null, absent or non-string name leaves the optional empty, which
                            // hides the slot from that time on.
                            if (k.is_object() && k.contains("name") && k["name"].is_string())
                                key.name = k["name"].get<std::string>();
                            if (key.name) key.attachment = _data->slots[slot].findAttachment(*key.name);
                            t.attachment.push_back(key);
                        }
                        // Stable for the same reason as in readKeys(): among keys with equal
                        // times, file order decides.
                        std::stable_sort(t.attachment.begin(), t.attachment.end(),
                                         [](const auto& x, const auto& y) { return x.time < y.time; });
                    } else if (tlName == "color" || tlName == "rgba") { // "rgba" in newer exports
                        t.color = readKeys<Color4F>(
                            keys, [](const Json& k) { return parseColor(str(k, "color", "ffffffff")); });
                    } else {
                        skip("slot " + tlName + " timelines");
                    }
                }
                a.slots.push_back(std::move(t));
            }
        } else {
            skip(kind + " timelines");
        }
    }
    _data->animations.push_back(std::move(a));
}

// Runs the stages in dependency order and returns the finished data, or null with `error` set. A
// failed stage abandons the partly filled data.
std::shared_ptr<SkeletonData> Loader::load(const Json& root, std::string& error) {
    if (!root.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    _data = std::make_shared<SkeletonData>();
    _data->atlas = _atlas;
    if (root.contains("skeleton")) {
        _data->width = num(root["skeleton"], "width", 0) * _scale;
        _data->height = num(root["skeleton"], "height", 0) * _scale;
    }
    // Passing a null value when the list is absent lets readBones() report it as "no bones", the
    // same as an empty list.
    if (!readBones(root.contains("bones") ? root["bones"] : Json(), error)) return nullptr;
    if (root.contains("slots") && !readSlots(root["slots"], error)) return nullptr;
    if (root.contains("skins")) readSkins(root["skins"]);
    // Attachments are final now; poses refer to them by pointer, never by name.
    for (SlotData& slot : _data->slots)
        slot.setupAttachment = slot.attachment.empty() ? nullptr : slot.findAttachment(slot.attachment);
    for (const char* kind : {"ik", "transform", "path"})
        if (root.contains(kind) && !root[kind].empty()) skip(std::string(kind) + " constraints");
    // Sections that are present but empty cause no warning, since nothing is lost by ignoring
    // them.
    if (root.contains("events") && !root["events"].empty()) skip("events");
    if (root.contains("animations") && root["animations"].is_object())
        for (const auto& [name, anim] : root["animations"].items())
            if (anim.is_object()) readAnimation(name, anim);
    return _data;
}

} // namespace

// The pointer refers into this slot's own vector, so it lasts only while that vector is unchanged
// and the slot is neither moved nor destroyed. With duplicate names the first match wins.
const RegionAttachment* SlotData::findAttachment(const std::string& name) const {
    for (const RegionAttachment& a : attachments)
        if (a.name == name) return &a;
    return nullptr;
}

// A linear search that returns -1 for an unknown name; readBones() relies on it seeing only the
// bones added so far.
int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The clip belongs to this object, so whoever keeps the pointer must also keep the SkeletonData
// alive.
const SkeletonClip* SkeletonData::findAnimation(const std::string& name) const {
    for (const SkeletonClip& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& json, std::shared_ptr<const Atlas> atlas,
                                                  float scale, std::string* error,
                                                  const std::string& source) {
    std::string why;
    // With exceptions turned off, malformed text comes back as a discarded value instead of being
    // thrown, and it is turned into an ordinary error below.
    Json root = Json::parse(json, nullptr, false);
    std::shared_ptr<SkeletonData> data;
    if (root.is_discarded())
        why = "not valid JSON";
    else
        data = Loader(std::move(atlas), scale, source).load(root, why);
    // The caller's string is written only on failure and keeps its earlier content after a
    // successful parse.
    if (!data && error) *error = why;
    return data;
}

} // namespace engine
