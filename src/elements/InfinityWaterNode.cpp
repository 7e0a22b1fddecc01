#include "elements/InfinityWaterNode.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "game/BlockFormat.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "services/SoundManager.h"

using namespace engine;

namespace {
const char* const kWaveBody = "newThemes/elements/water/wave03.png";
const char* const kWaveCrest = "newThemes/elements/water/wave04.png";
// Tile width of the plain water drawn when the wave picture is missing.
constexpr float kFallbackTileWidth = 80;
// Across the whole field, y -150..50 of the node.
const Size kBodySize(blockformat::kBlockWidth, 200);
const Vec2 kBodyOffset(blockformat::kBlockWidth / 2, -50);
constexpr float kSoundVolumeInterval = 1.0f / 30.0f;
} // namespace

InfinityWaterNode* InfinityWaterNode::create() {
    return createWithInit<InfinityWaterNode>();
}

bool InfinityWaterNode::init() {
    if (!BaseElementNode::init()) return false;
    winSize = Director::getInstance()->getWinSize();
    speed = 5.5f;
    nextWaveX = 0;
    colorBottom = Color4B(0, 38, 59, 150);
    colorTop = Color4B(99, 255, 192, 255);
    while (addSprite()) {
    }

    PhysicsBody* body = PhysicsBody::createBox(kBodySize, PHYSICSBODY_MATERIAL_DEFAULT, kBodyOffset);
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);

    scheduleUpdate();
    initSound3DWithId(SoundManager::shared()->water());
    // The hero hears the surface where it is in the level, not where the strip sits inside
    // its element: same key, so this replaces the base's distance check.
    schedule([this](float) { updateWaterVolume(); }, kSoundVolumeInterval, "updateSoundVolume");
    return true;
}

bool InfinityWaterNode::addSprite() {
    if (nextWaveX > kStripEnd) return false;
    float width = kFallbackTileWidth;
    if (Sprite* wave = Sprite::create(kWaveBody)) {
        wave->setAnchorPoint(Vec2::ZERO);
        wave->setPosition(Vec2(nextWaveX, 0));
        wave->setColor(Color3B(colorBottom));
        wave->setOpacity(colorBottom.a);
        addChild(wave);
        if (Sprite* crest = Sprite::create(kWaveCrest)) {
            const Size& s = wave->getContentSize();
            crest->setPosition(Vec2(s.width / 2, s.height / 2));
            crest->setColor(Color3B(colorTop));
            crest->setOpacity(colorTop.a);
            wave->addChild(crest);
        }
        if (wave->getContentSize().width > 0) width = wave->getContentSize().width;
    } else if (nextWaveX == 0) {
        log(LogLevel::Warning, "water: wave picture missing; the water is drawn plain");
    }
    if (LayerColor* deep = LayerColor::create(colorBottom, width, kDeepHeight)) {
        deep->setPosition(Vec2(nextWaveX, -kDeepHeight));
        addChild(deep);
    }
    nextWaveX += width;
    return true;
}

void InfinityWaterNode::update(float dt) {
    BaseElementNode::update(dt);
    for (Node* child : getChildren())
        child->setPositionX(child->getPositionX() - speed);
    nextWaveX -= speed;
    addSprite();
    Node* gone = nullptr;
    for (Node* child : getChildren()) {
        if (child->getPositionX() + child->getContentSize().width < 0) {
            gone = child;
            break;
        }
    }
    if (gone) removeChild(gone);
}

bool InfinityWaterNode::eventBeginContact(bool) {
    if (HeroNode* hero = GameManager::shared()->getHeroNode()) hero->dead(kDeathWater);
    return true;
}

float InfinityWaterNode::getSurfaceY() const {
    const Node* element = getParent();
    return element ? element->getPositionY() + getPositionY() : getPositionY();
}

void InfinityWaterNode::updateWaterVolume() {
    if (sound3DId == -1) return;
    HeroNode* hero = GameManager::shared()->getHeroNode();
    if (!hero) return;
    SoundManager::shared()->setSoundVolume(sound3DId, volumeForDistance(hero->getPositionY(), getSurfaceY()));
}
