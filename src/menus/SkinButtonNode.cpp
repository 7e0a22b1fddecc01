/*
 * Builds a plate in two stages and then settles what a tap on it does. init() makes the tinted
 * plate sprite and takes its size as the node's own; addIcon() later lays a picture over it and
 * decides the lock state, the link and the badge. click() reads that state and, for a locked skin
 * with a link, changes it to open, so later calls succeed at once. A picture that can't be made
 * leaves iconNode null, and the plate still works without it.
 */
#include "menus/SkinButtonNode.h"

#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileUtils.h"
#include "game/GameFiles.h"
#include "game/GameManager.h"
#include "services/OtherManager.h"

#include <algorithm>

using namespace engine;

namespace {
struct SocialSkin {
    const char* name;
    const char* badge;
    const char* link; // key in the links file
};
// Each name is matched against the node's name, not against the picture name given to addIcon().
constexpr SocialSkin kSocialSkins[] = {
    {"hero9", "menus/skins/btn_like_vk.png", "vk"},
    {"hero8", "menus/skins/btn_like_fb.png", "facebook"},
    {"hero19", "menus/skins/btn_like_twitter.png", "twitter"},
};
} // namespace

SkinButtonNode* SkinButtonNode::create() {
    return createWithInit<SkinButtonNode>();
}

// Walks themes, the current world, selectWorld, colorBottom, checking the type at each level; a
// break in that chain leaves 255 per channel, which comes out as 225. The subtraction stops at 0,
// so a channel of 20 gives 0 instead of wrapping round in uint8_t.
Color3B SkinButtonNode::plateColor() {
    int r = 255, g = 255, b = 255;
    const ValueMap themes = FileUtils::getInstance()->getValueMapFromFile(gamefiles::kThemesAsset);
    const Value* list = themes.find("themes");
    const int world = GameManager::shared()->getCurrentWorldIndex();
    if (list && list->getType() == Value::Type::VECTOR && world >= 0 &&
        std::size_t(world) < list->asValueVector().size()) {
        const Value& theme = list->asValueVector()[std::size_t(world)];
        const Value* sw =
            theme.getType() == Value::Type::MAP ? theme.asValueMap().find("selectWorld") : nullptr;
        const Value* bottom =
            sw && sw->getType() == Value::Type::MAP ? sw->asValueMap().find("colorBottom") : nullptr;
        if (bottom && bottom->getType() == Value::Type::MAP) {
            const ValueMap& c = bottom->asValueMap();
            auto channel = [&c](const char* k) {
                const Value* v = c.find(k);
                // A missing channel counts as 0; only the low byte of a present one is kept, so
                // 300 becomes 44.
                return v ? (v->asInt() & 0xff) : 0;
            };
            r = channel("r");
            g = channel("g");
            b = channel("b");
        }
    }
    auto darker = [](int v) { return uint8_t(std::max(0, v - 30)); };
    return Color3B(darker(r), darker(g), darker(b));
}

bool SkinButtonNode::init() {
    if (!Node::init()) return false;
    isAvailable = true;
    isSocial = false;
    plate = Sprite::create("newMenus/skins/skins_plashka.png");
    if (plate) {
        plate->setColor(plateColor());
        addChild(plate);
        setContentSize(plate->getContentSize());
    }
    return true;
}

void SkinButtonNode::addIcon(const std::string& name, bool available) {
    isAvailable = available;
    // A still image is tried first; only when no sprite comes back is the name taken as that of a
    // skeleton animation.
    if (Sprite* sprite = Sprite::create(name)) {
        sprite->setScale(0.5f);
        addChild(sprite);
        iconNode = sprite;
        if (available) return;
        sprite->setColor(kLockedStillTint);
        for (const SocialSkin& s : kSocialSkins) {
            if (getName() != s.name) continue;
            socialUrl = OtherManager::getLink(s.link);
            isSocial = true;
            if ((socialBadge = Sprite::create(s.badge))) {
                const float pw = getContentSize().width;
                // Both offsets come from the plate's width: at 100 wide the badge sits at (30,
                // -34).
                socialBadge->setPosition(Vec2(pw * 0.3f, -(pw * 0.34f)));
                addChild(socialBadge);
            }
        }
        return;
    }
    const std::string json = "res/json/" + name + ".json", atlas = "heroSkinsAnimated/" + name + ".atlas";
    FileUtils* files = FileUtils::getInstance();
    // Both files are needed, so a lone one leaves the plate without a picture.
    if (!files->isFileExist(json) || !files->isFileExist(atlas)) return;
    if (SkeletonAnimation* anim = SkeletonAnimation::createWithFile(json, atlas, 0.25f)) {
        addChild(anim);
        anim->setAnimation(0, "Idle", true);
        if (!available) anim->setColor(kLockedAnimatedTint);
        iconNode = anim;
    }
}

bool SkinButtonNode::click() {
    if (isAvailable) return true;
    if (socialUrl.empty()) return false; // locked, and not one a page opens
    OtherManager::shared()->openPage(socialUrl);
    GameManager::shared()->openSkin(getName());
    // From here the plate behaves like one that was open from the start: the tint goes back to
    // white and the badge goes away.
    isAvailable = true;
    isSocial = false;
    if (iconNode) iconNode->setColor(Color3B::WHITE);
    if (socialBadge) {
        socialBadge->removeFromParent();
        socialBadge = nullptr;
    }
    return true;
}
