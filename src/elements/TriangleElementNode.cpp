/*
 * Assembles a spike from two theme sprites, a repeating blink and a square body, and kills the
 * hero on contact. initWithPoints first creates the pictures as for a spike pointing up, with
 * addBlink supplying the blink. The switch then picks the rotation, blink position and body offset
 * for the real direction, and these are applied to whatever pictures were made. The body does not
 * depend on the pictures, so a spike without them still kills.
 */
#include "elements/TriangleElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "engine/actions/Action.h"
#include "engine/events/Event.h"
#include "engine/nodes/HitTest.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"

#include <array>
#include <string>

using namespace engine;
using elementgeometry::Direction;

namespace {
// Names are made once: a level has thousands of spikes, and formatting and copying these
// strings for each one cost more than the lookups they are used for.
const std::string kBlinkSheet = "newThemes/elements/spike/spikeAnim.plist";
const std::string kBlinkTexture = "newThemes/elements/spike/spikeAnim.png";
constexpr int kBlinkFrames = 11;
constexpr float kBlinkFrameTime = 0.04f;
constexpr float kBlinkPause = 0.5f;

const std::array<std::string, kBlinkFrames>& blinkFrameNames() {
    static const std::array<std::string, kBlinkFrames> names = [] {
        std::array<std::string, kBlinkFrames> n;
        // The file numbers start at 1, so the names run from spikeAnim1.png to spikeAnim11.png.
        for (int i = 0; i < kBlinkFrames; ++i)
            n[std::size_t(i)] = "spikeAnim" + std::to_string(i + 1) + ".png";
        return n;
    }();
    return names;
}
} // namespace

bool TriangleElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kTriangle);
    direction.reset();
    return true;
}

// Returns the blinking sprite rather than its batch, so that the caller can turn and place it.
// Null means that the batch, the first frame's sprite or the whole set of frames could not be had.
Node* TriangleElementNode::addBlink() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(kBlinkSheet, kBlinkTexture);
    SpriteBatchNode* batch = SpriteBatchNode::create(kBlinkTexture, 29);
    if (!batch) return nullptr;
    addChild(batch);
    const std::array<std::string, kBlinkFrames>& names = blinkFrameNames();
    RefVector<SpriteFrame> frames;
    frames.reserve(kBlinkFrames);
    for (const std::string& name : names) {
        // A frame that is not found is left out, and the blink plays with the others.
        if (SpriteFrame* f = cache->getSpriteFrameByName(name)) frames.pushBack(f);
    }
    Sprite* blink = Sprite::createWithSpriteFrameName(names[0]);
    if (!blink || frames.empty()) return nullptr;
    blink->setAnchorPoint(Vec2(0.5f, 0));
    blink->setPosition(Vec2(1, -2));
    batch->addChild(blink);
    Animation* animation = Animation::createWithSpriteFrames(frames, kBlinkFrameTime, 1);
    // With all 11 frames a round lasts 11 * 0.04 = 0.44 s plus the 0.5 s pause, 0.94 s in all.
    blink->runAction(
        RepeatForever::create(Sequence::create(Animate::create(animation), DelayTime::create(kBlinkPause))));
    return blink;
}

void TriangleElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    const Direction dir = elementgeometry::directionFromPoints(p1, p2);
    direction = dir;
    setPosition(p1);
    extent = p2 - p1;

    GameManager* gm = GameManager::shared();
    Sprite* backing = Sprite::create(gm->getKeptFilenameForTheme("thorn_backing.png"));
    Sprite* thorn = Sprite::create(gm->getKeptFilenameForTheme("thorn.png"));
    for (Sprite* s : {backing, thorn}) {
        if (!s) continue;
        // Anchored at the bottom centre, the pictures turn about the base of the spike.
        s->setAnchorPoint(Vec2(0.5f, 0));
        addChild(s);
    }
    Node* blink = addBlink();

    float rotation = 0;
    Vec2 blinkAt(1, -2);
    // These starting values are the upward case: the offset takes the body's centre from (12, 12)
    // to (0, 12).
    Vec2 bodyOffset(-12, 0);
    switch (dir) {
    case Direction::Up:
        break;
    case Direction::Down:
        rotation = 180;
        // The upright shift (1, -2) turned by half a circle.
        blinkAt = Vec2(-1, 2);
        // Puts the body's centre at (0, -12), so the square hangs below the base.
        bodyOffset = Vec2(-12, -24);
        break;
    case Direction::Left:
        rotation = 270;
        blinkAt = Vec2(3, 1);
        // Puts the body's centre at (-12, 0), to the left of the base.
        bodyOffset = Vec2(-24, -12);
        break;
    case Direction::Right:
        rotation = 90;
        blinkAt = Vec2(-3, -1);
        // Puts the body's centre at (12, 0), to the right of the base.
        bodyOffset = Vec2(0, -12);
        break;
    }
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (Node* s : {static_cast<Node*>(backing), static_cast<Node*>(thorn), blink}) {
        if (s) s->setRotation(rotation);
    }
    if (blink) blink->setPosition(blinkAt);
    setContentSize(Size(kSize, kSize));

    PhysicsBody* body = PhysicsBody::createBox(Size(kSize, kSize), PHYSICSBODY_MATERIAL_DEFAULT, bodyOffset);
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);
}

bool TriangleElementNode::eventBeginContact(bool) {
    if (HeroNode* hero = GameManager::shared()->getHeroNode()) hero->dead(kDeathSpikes);
    return true;
}

bool TriangleElementNode::touchInElement(Touch* touch) {
    const Size& s = getContentSize();
    return isTouchOnNode(*this, touch, Rect(-s.width / 2, 0, s.width, s.height));
}
