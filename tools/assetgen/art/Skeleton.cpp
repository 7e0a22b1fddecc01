// Skeleton JSON and text atlases in the layout of docs/skeleton-format.md.
#include "ArtKit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace assetgen::art {

using Json = nlohmann::ordered_json;

namespace {

// Three decimals are far below a pixel at any scale the game uses and keep the files stable.
double num(double v) {
    // Rounding -0.0002 gives -0.0, which compares equal to 0.0 and is swapped for the plain one.
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r; // no "-0.0"
}

// A curve of another kind adds no key at all. Call it after the time and value, since the ordered
// JSON writes keys in the order they were set.
void putCurve(Json& key, const Curve& c) {
    if (c.kind == Curve::Kind::Stepped)
        key["curve"] = "stepped";
    else if (c.kind == Curve::Kind::Bezier)
        key["curve"] = Json::array({num(c.c1), num(c.c2), num(c.c3), num(c.c4)});
}

} // namespace

// Only records the bone; names are checked later in write, which wants a parent added before its
// children.
void Skeleton::bone(const std::string& name, const std::string& parent, double x, double y, double rotation,
                    double scaleX, double scaleY, double length) {
    bones_.push_back({name, parent, x, y, rotation, scaleX, scaleY, length});
}

// Slots come out in the order of these calls, and the attachments in json are grouped to follow
// it.
void Skeleton::slot(const std::string& name, const std::string& bone, const std::string& attachment,
                    const Rgba& color) {
    slots_.push_back({name, bone, attachment, color});
}

void Skeleton::region(const std::string& slot, const std::string& region, double w, double h,
                      const DrawFn& draw, double x, double y, double rotation, double scaleX, double scaleY) {
    atts_.push_back({slot, region, x, y, rotation, scaleX, scaleY, w, h});
    // A region is drawn once per page however many slots use it. The first call with a name fixes
    // its size and drawing in the atlas; later ones add only their attachment, with its own width
    // and height.
    bool known =
        std::any_of(regions_.begin(), regions_.end(), [&](const RegionDef& r) { return r.name == region; });
    if (!known) regions_.push_back({region, w, h, draw});
}

// Reads the recorded lists and changes nothing. Bones leave out fields at their defaults, while
// slot colours and attachment fields are written each time.
std::string Skeleton::json() const {
    Json root;
    root["skeleton"] = {{"width", num(width_)}, {"height", num(height_)}};

    Json bones = Json::array();
    for (const BoneDef& b : bones_) {
        Json j;
        j["name"] = b.name;
        if (!b.parent.empty()) j["parent"] = b.parent;
        // The test looks at the unrounded value, so 0.0001 is still written, as 0.0.
        if (b.x != 0) j["x"] = num(b.x);
        if (b.y != 0) j["y"] = num(b.y);
        if (b.rotation != 0) j["rotation"] = num(b.rotation);
        if (b.scaleX != 1) j["scaleX"] = num(b.scaleX);
        if (b.scaleY != 1) j["scaleY"] = num(b.scaleY);
        if (b.length != 0) j["length"] = num(b.length);
        bones.push_back(j);
    }
    root["bones"] = bones;

    Json slots = Json::array();
    for (const SlotDef& s : slots_) {
        Json j;
        j["name"] = s.name;
        j["bone"] = s.bone;
        if (!s.attachment.empty()) j["attachment"] = s.attachment;
        j["color"] = colorHex(s.color);
        slots.push_back(j);
    }
    root["slots"] = slots;

    Json skin = Json::object();
    // Going through slots first keeps their order in the skin. A slot without attachments gets no
    // entry, and a name repeated in one slot keeps only the last attachment's values.
    for (const SlotDef& s : slots_) {
        for (const AttDef& a : atts_) {
            if (a.slot != s.name) continue;
            Json j;
            j["name"] = a.name;
            j["x"] = num(a.x);
            j["y"] = num(a.y);
            j["rotation"] = num(a.rotation);
            j["scaleX"] = num(a.scaleX);
            j["scaleY"] = num(a.scaleY);
            j["width"] = num(a.w);
            j["height"] = num(a.h);
            skin[s.name][a.name] = j;
        }
    }
    root["skins"] = {{"default", skin}};

    Json anims = Json::object();
    for (const auto& [name, anim] : anims_) {
        Json a = Json::object();
        Json bonesJ = Json::object();
        for (const auto& [boneName, tl] : anim.bones) {
            Json b = Json::object();
            if (!tl.rotate.empty()) {
                Json keys = Json::array();
                for (const RotateKey& k : tl.rotate) {
                    Json kj = {{"time", num(k.time)}, {"angle", num(k.angle)}};
                    putCurve(kj, k.curve);
                    keys.push_back(kj);
                }
                b["rotate"] = keys;
            }
            // Shared by translate and scale, whose keys have the same shape; an empty list leaves
            // the key out.
            auto vec = [&](const char* what, const std::vector<VecKey>& ks) {
                if (ks.empty()) return;
                Json keys = Json::array();
                for (const VecKey& k : ks) {
                    Json kj = {{"time", num(k.time)}, {"x", num(k.x)}, {"y", num(k.y)}};
                    putCurve(kj, k.curve);
                    keys.push_back(kj);
                }
                b[what] = keys;
            };
            vec("translate", tl.translate);
            vec("scale", tl.scale);
            bonesJ[boneName] = b;
        }
        // Empty groups are dropped, but the animation itself is written even if it has neither.
        if (!bonesJ.empty()) a["bones"] = bonesJ;
        Json slotsJ = Json::object();
        for (const auto& [slotName, tl] : anim.slots) {
            Json s = Json::object();
            if (!tl.attachment.empty()) {
                Json keys = Json::array();
                for (const AttachmentKey& k : tl.attachment) {
                    Json kj = {{"time", num(k.time)}};
                    // An empty name becomes JSON null rather than an empty string. These keys
                    // carry no curve, as a name cannot be blended.
                    kj["name"] = k.name.empty() ? Json(nullptr) : Json(k.name);
                    keys.push_back(kj);
                }
                s["attachment"] = keys;
            }
            if (!tl.color.empty()) {
                Json keys = Json::array();
                for (const ColorKey& k : tl.color) {
                    Json kj = {{"time", num(k.time)}, {"color", colorHex(k.color)}};
                    putCurve(kj, k.curve);
                    keys.push_back(kj);
                }
                s["color"] = keys;
            }
            slotsJ[slotName] = s;
        }
        if (!slotsJ.empty()) a["slots"] = slotsJ;
        anims[name] = a;
    }
    root["animations"] = anims;
    return root.dump(1, '\t') + "\n";
}

// Checks the names, writes the JSON once, then renders for each atlas a page and its text at 1x
// and 2x. The regions are the same in each atlas; only density changes their size.
void Skeleton::write(ArtContext& ctx, const std::string& jsonPath,
                     const std::vector<AtlasOut>& atlases) const {
    // A slot or attachment naming something that does not exist would silently draw nothing
    // in the game; catch it here, where the mistake is made.
    std::set<std::string> boneNames, slotNames;
    for (const BoneDef& b : bones_) {
        // The bone's own name goes in after the test, so a bone that names itself or a later one
        // as parent is reported.
        if (!b.parent.empty() && !boneNames.count(b.parent))
            ctx.fail(jsonPath + ": bone " + b.name + " before its parent");
        boneNames.insert(b.name);
    }
    for (const SlotDef& s : slots_) {
        if (!boneNames.count(s.bone)) ctx.fail(jsonPath + ": slot " + s.name + " on a missing bone");
        slotNames.insert(s.name);
    }
    for (const AttDef& a : atts_)
        if (!slotNames.count(a.slot)) ctx.fail(jsonPath + ": attachment " + a.name + " on a missing slot");
    for (const auto& [name, anim] : anims_) {
        for (const auto& [b, tl] : anim.bones)
            if (!boneNames.count(b))
                ctx.fail(jsonPath + ": animation " + name + " moves a missing bone " + b);
        for (const auto& [s, tl] : anim.slots)
            if (!slotNames.count(s)) ctx.fail(jsonPath + ": animation " + name + " keys a missing slot " + s);
    }

    ctx.writeText(jsonPath, json());

    for (const AtlasOut& out : atlases) {
        // Region sizes in whole 1x pixels; the 2x page is the same layout doubled, so both
        // pages agree exactly.
        std::vector<PackRect> rects;
        // Sizes round up, so 20.3 becomes 21. The tiny 1e-6 keeps a product that lands a hair
        // above 21 from growing to 22, and the lower limit is one pixel.
        for (const RegionDef& r : regions_)
            rects.push_back({std::max(1, int(std::ceil(r.w * out.density - 1e-6))),
                             std::max(1, int(std::ceil(r.h * out.density - 1e-6)))});
        int pageW = 0, pageH = 0;
        // Runs before the scale loop and sets the places read as p.x and p.y below. rects[i]
        // belongs to regions_[i], so the two lists must stay in the same order.
        packShelves(rects, 2, pageW, pageH);
        const std::string page = pngBeside(out.name);

        for (int scale : {1, 2}) {
            cairo_surface_t* surf =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW * scale, pageH * scale);
            cairo_t* cr = cairo_create(surf);
            std::string text = "\n" + fileName(page) + "\n";
            text += "size: " + std::to_string(pageW * scale) + "," + std::to_string(pageH * scale) + "\n";
            text += "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
            for (size_t i = 0; i < regions_.size(); ++i) {
                const RegionDef& r = regions_[i];
                const PackRect& p = rects[i];
                int pw = p.w * scale, ph = p.h * scale;
                cairo_save(cr);
                cairo_translate(cr, p.x * scale, p.y * scale);
                // The clip is set in whole pixels before scaling, so a drawing that overshoots
                // cannot paint on its neighbours.
                cairo_rectangle(cr, 0, 0, pw, ph);
                cairo_clip(cr);
                // Stretches the region's own units over its rounded cell: 20.3 units in 21 pixels
                // gives about 1.034 at 1x, and 42 pixels twice that at 2x.
                cairo_scale(cr, pw / r.w, ph / r.h);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                r.draw(cr, r.w, r.h);
                cairo_restore(cr);
                text += r.name + "\n";
                text += "  rotate: false\n";
                text += "  xy: " + std::to_string(p.x * scale) + ", " + std::to_string(p.y * scale) + "\n";
                text += "  size: " + std::to_string(pw) + ", " + std::to_string(ph) + "\n";
                // The same as size with a zero offset, because regions are stored whole, without
                // trimming empty borders.
                text += "  orig: " + std::to_string(pw) + ", " + std::to_string(ph) + "\n";
                text += "  offset: 0, 0\n";
                text += "  index: -1\n";
            }
            cairo_destroy(cr);
            // Finishes pending drawing before the pixels are read for the PNG; the surface is
            // freed only after that.
            cairo_surface_flush(surf);
            ctx.writePng(ArtContext::resolutionFolder(scale) + page, surf);
            cairo_surface_destroy(surf);
            ctx.writeText(ArtContext::resolutionFolder(scale) + out.name, text);
        }
    }
}

} // namespace assetgen::art
