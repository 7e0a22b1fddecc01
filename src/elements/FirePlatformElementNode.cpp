/*
 * Keeps a heat value in the opacity of the hot face, raises it while the hero stands on the block
 * and lowers it otherwise. Contact events only switch isHeating and the sound; update() does the
 * heating and cooling and passes the heat to the hero. initWithPoints clears the children, and
 * setContentSize then makes or resizes the looks and rebuilds the body.
 */
#include "elements/FirePlatformElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "elements/SolidBody.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

bool FirePlatformElementNode::init() {
    if (!BaseElementNode::init()) return false;
    speedHotCold = GameManager::shared()->getValueFromConfig("firePlatform", "speedHotCold");
    takeKindIdentity(*this, elementcode::kFirePlatform);
    bgSprite = nullptr;
    coldSprite = hotSprite = nullptr;
    isHeating = false;
    // Runs from the start and is not stopped when contact ends, because the cooling happens after
    // the hero has left.
    scheduleUpdate();
    return true;
}

void FirePlatformElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    bgSprite = nullptr;
    coldSprite = hotSprite = nullptr;
    const auto place = elementgeometry::rectFromPoints(p1, p2);
    setPosition(place.position);
    setContentSize(place.size);
}

void FirePlatformElementNode::setContentSize(const Size& size) {
    BaseElementNode::setContentSize(size);
    extent = Vec2(size.width, size.height);
    // Each sprite is made only when it is not there yet, so a resize keeps the hot face's opacity
    // and with it the current heat. After initWithPoints the faces are new and the heat starts at
    // 0.
    if (!bgSprite) {
        bgSprite = Sprite::create(kBackImage);
        if (bgSprite) {
            bgSprite->setAnchorPoint(Vec2(0, 0.5f));
            addChild(bgSprite);
        }
    }
    if (!coldSprite) {
        coldSprite = Scale9Sprite::create(kColdImage);
        if (coldSprite) {
            coldSprite->setAnchorPoint(Vec2::ZERO);
            addChild(coldSprite);
        }
    }
    if (!hotSprite) {
        hotSprite = Scale9Sprite::create(kHotImage);
        if (hotSprite) {
            hotSprite->setAnchorPoint(Vec2::ZERO);
            hotSprite->setOpacity(0);
            addChild(hotSprite);
        }
    }
    if (bgSprite) {
        // Anchored at its left middle, the glow spreads the overhang evenly: on a platform 40 high
        // it is 60 high and reaches from -10 to 50.
        bgSprite->setPosition(Vec2(0, size.height / 2));
        const Size img = bgSprite->getContentSize();
        if (img.width > 0 && img.height > 0)
            bgSprite->setScale(size.width / img.width, (size.height + kBackOverhang) / img.height);
    }
    if (coldSprite) coldSprite->setContentSize(size);
    if (hotSprite) hotSprite->setContentSize(size);
    rebuildSensedBox(*this);
}

int FirePlatformElementNode::getHeat() const {
    return hotSprite ? hotSprite->getOpacity() : 0;
}

bool FirePlatformElementNode::eventBeginContact(bool heroOnGround) {
    // A further ground contact while already heating does not start the sound again.
    if (heroOnGround && !isHeating) {
        initSoundLoopWithId(SoundManager::shared()->fire());
        isHeating = true;
    }
    return true;
}

void FirePlatformElementNode::eventEndContact() {
    if (HeroNode* hero = GameManager::shared()->getHeroNode()) hero->setBurn(0);
    isHeating = false;
    stopSoundLoop();
}

void FirePlatformElementNode::update(float) {
    // The hot face is the only store of heat, so without its picture the platform never burns the
    // hero.
    if (!hotSprite) return;
    const float o = hotSprite->getOpacity();
    const float s = speedHotCold;
    int heat;
    if (!isHeating) {
        // Opacity holds whole numbers, so the fraction is lost every frame: at a rate of 2.5
        // heating goes 0, 2, 4 and cooling goes 10, 7, 4.
        heat = o - s > 0 ? int(std::trunc(o - s)) : 0;
    } else {
        // The last step is cut to the limit, so full heat is hit exactly: at a rate of 2, 254
        // becomes 255 on frame 128 and the check below sees it.
        heat = o + s < kFullHeat ? int(std::trunc(o + s)) : kFullHeat;
    }
    heat = std::clamp(heat, 0, kFullHeat); // a negative rate must not wrap the opacity
    hotSprite->setOpacity(uint8_t(heat));
    // While cooling the hero is left alone; eventEndContact has already put its burn to 0.
    if (!isHeating) return;
    HeroNode* hero = GameManager::shared()->getHeroNode();
    if (!hero) return;
    if (heat == kFullHeat)
        hero->dead(kDeathFire);
    else
        hero->setBurn(heat);
}
