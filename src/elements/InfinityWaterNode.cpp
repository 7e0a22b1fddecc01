#include "elements/InfinityWaterNode.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "game/BlockFormat.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "services/SoundManager.h"

#include <cmath>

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
    deepWater = LayerColor::create(colorBottom, kStripEnd + 2 * kDeepOverhang, kDeepHeight);
    if (deepWater) {
        deepWater->setPosition(Vec2(-kDeepOverhang, -kDeepHeight));
        addChild(deepWater);
    }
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
    nextWaveX += width;
    return true;
}

void InfinityWaterNode::update(float dt) {
    BaseElementNode::update(dt);
    for (Node* child : getChildren())
        if (child != deepWater) child->setPositionX(child->getPositionX() - speed);
    nextWaveX -= speed;
    addSprite();
    Node* gone = nullptr;
    for (Node* child : getChildren()) {
        if (child != deepWater && child->getPositionX() + child->getContentSize().width < 0) {
            gone = child;
            break;
        }
    }
    if (gone) removeChild(gone);
}

namespace {
// The pixel edges a piece is drawn between: whole pixels, nudged by a hundredth so that a
// renderer that truncates a rectangle's place and size separately (towards zero, as SDL's
// software one does) still lands on them.
struct PixelSpan {
    float from, to;
};
PixelSpan wholePixels(float from, float to) {
    const bool down = from > to; // pixel y grows downwards
    const float lo = std::round(down ? to : from), hi = std::round(down ? from : to);
    const float start = lo < 0 ? lo - 0.01f : lo + 0.01f;
    const float end = start + (hi - lo) + 0.01f;
    return down ? PixelSpan{end, start} : PixelSpan{start, end};
}
// One axis of a transform, v -> v * scale + offset in design units and then
// * pixelScale + pixelOffset in pixels: changed so that the coordinates a and b land on whole
// pixels.
void fitAxis(float& scale, float& offset, float a, float b, float pixelScale, float pixelOffset) {
    const float from = (a * scale + offset) * pixelScale + pixelOffset;
    const float to = (b * scale + offset) * pixelScale + pixelOffset;
    if (from == to) return;
    const PixelSpan span = wholePixels(from, to);
    scale *= (span.to - span.from) / (to - from);
    offset = (span.from - pixelOffset) / pixelScale - a * scale;
}
} // namespace

void InfinityWaterNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    const AffineTransform t = getNodeToParentTransform().concat(parentTransform);
    const Vec2 origin = renderer.designToPixel(Vec2::ZERO);
    const float sx = renderer.designToPixel(Vec2(1, 0)).x - origin.x;
    const float sy = renderer.designToPixel(Vec2(0, 1)).y - origin.y;
    if (sx == 0 || sy == 0 || t.b != 0 || t.c != 0) {
        BaseElementNode::visit(renderer, parentTransform);
        return;
    }
    sortAllChildren();
    draw(renderer, t);
    for (Node* child : getChildren()) {
        AffineTransform drawn = t;
        const AffineTransform& own = child->getNodeToParentTransform();
        if (own.b == 0 && own.c == 0) {
            const Rect box = own.applyToRect(Rect(Vec2::ZERO, child->getContentSize()));
            fitAxis(drawn.a, drawn.tx, box.getMinX(), box.getMaxX(), sx, origin.x);
            fitAxis(drawn.d, drawn.ty, box.getMinY(), box.getMaxY(), sy, origin.y);
        }
        child->visit(renderer, drawn);
    }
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
