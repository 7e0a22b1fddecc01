/*
 * Builds an arrow that the hero can use while touching it, with a glow and a stream of particles.
 * Contact only registers the arrow with the hero as its jump node; the end of contact, leaving the
 * scene and destruction all withdraw it through releaseHero. initWithPoints can run again on the
 * same element: it drops the old children and stops the old stream before building anew.
 */
#include "elements/ArrowElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nodes/HitTest.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"

using namespace engine;
using elementgeometry::Direction;

namespace {
// The arrow picture's size, used when the picture is missing so the arrow still has a body.
const Size kArrowFallbackSize(44, 36);
constexpr float kParticleInterval = 0.05f;
constexpr int kParticleRearmTag = 0x4152; // the element's own re-arm of the particle stream
constexpr int kPulseTag = 0x4153;         // the element's "used" scale pulse
constexpr float kEffectLifetime = 0.5f;
} // namespace

// The hero holds a plain pointer to this arrow, which must not remain after the arrow is gone.
ArrowElementNode::~ArrowElementNode() {
    releaseHero();
    if (particleTexture) particleTexture->release();
}

void ArrowElementNode::onExit() {
    releaseHero();
    BaseElementNode::onExit();
}

// Withdraws only this arrow's own registration. If the hero touches arrow A, then B, and then
// leaves A, B stays registered.
void ArrowElementNode::releaseHero() {
    HeroNode* hero = GameManager::shared()->getHeroNode();
    if (hero && hero->getAccessJumpNode() == this) hero->setAccessJumpNode(nullptr);
}

bool ArrowElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kArrow);
    direction.reset();
    return true;
}

void ArrowElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    arrowNode = nullptr;
    stopAllActionsByTag(kParticleRearmTag); // a rebuilt arrow keeps one stream, not two
    const Direction dir = elementgeometry::directionFromPoints(p1, p2);
    direction = dir;
    float rotation = 0; // the picture points left
    switch (dir) {
    case Direction::Left:
        break;
    case Direction::Up:
        rotation = 90;
        break;
    case Direction::Right:
        rotation = 180;
        break;
    case Direction::Down:
        rotation = 270;
        break;
    }
    setPosition(p1);
    extent = p2 - p1;

    arrowNode = Node::create();
    addChild(arrowNode);

    GameManager* gm = GameManager::shared();
    setRetained(particleTexture, TextureCache::getInstance()->addImage(
                                     gm->getKeptFilenameForTheme("arrow_jump_particle.png")));
    if (Sprite* glow = Sprite::create(gm->getKeptFilenameForTheme("arrow_jump_bg_shining.png"))) {
        glow->setAnchorPoint(Vec2(0.55f, 0.5f));
        glow->setOpacity(150);
        arrowNode->addChild(glow);
        glow->runAction(
            RepeatForever::create(Sequence::create(FadeTo::create(0.4f, 50), FadeTo::create(0.4f, 150))));
    }
    // Needs arrowNode and particleTexture, so it comes after both are set. This first call also
    // starts the repeating stream.
    addParticle();
    const std::string arrowImage = gm->getKeptFilenameForTheme("arrow_jump.png");
    Sprite* arrow = Sprite::create(arrowImage);
    if (arrow) {
        arrowNode->addChild(arrow, 5);
    } else {
        logf(LogLevel::Warning, "ArrowElementNode: %s is missing; the arrow is invisible but still works",
             arrowImage.c_str());
    }
    // Turning the holder turns the glow, the arrow and the particles together, including particles
    // added later. The element itself is not turned.
    arrowNode->setRotation(rotation);

    const Size size = arrow ? arrow->getContentSize() : kArrowFallbackSize;
    setContentSize(size);
    PhysicsBody* body =
        PhysicsBody::createBox(size, PHYSICSBODY_MATERIAL_DEFAULT, Vec2(-size.width / 2, -size.height / 2));
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);
}

// Adds one particle and then schedules its own next call. The timer runs on the element rather
// than on arrowNode, so removing the children does not stop it; initWithPoints stops it by tag. A
// particle lives 0.5 seconds and a new one comes about every 0.05, so about ten are visible at
// once.
void ArrowElementNode::addParticle() {
    if (!arrowNode) return;
    if (Sprite* particle = Sprite::createWithTexture(particleTexture)) {
        // The remainder runs from 0 to 40, which spreads the start from -20 to 20 across the
        // arrow.
        const float r = float(int(engine::random() % 41) - 20);
        particle->setPosition(Vec2(10, r));
        arrowNode->addChild(particle, 2);
        particle->runAction(
            Sequence::create(Spawn::create(MoveBy::create(0.5f, Vec2(-100, 0)), ScaleTo::create(0.5f, 0)),
                             RemoveSelf::create()));
    }
    Action* rearm = runAction(
        Sequence::create(DelayTime::create(kParticleInterval), CallFunc::create([this] { addParticle(); })));
    if (rearm) rearm->setTag(kParticleRearmTag);
}

void ArrowElementNode::animScale() {
    // Stops a pulse still running, so two do not fight over the scale. The new one ends at exactly
    // 1.0 wherever the old one was cut off.
    stopAllActionsByTag(kPulseTag);
    if (Action* pulse =
            runAction(Sequence::create(ScaleTo::create(0.1f, 1.3f), ScaleTo::create(0.1f, 1.0f)))) {
        pulse->setTag(kPulseTag);
    }
    SkeletonAnimation* burst =
        SkeletonAnimation::createWithFile("res/json/effectArrow.json", "effects/effectArrow.atlas", 0.35f);
    if (!burst) return;
    // Negating the x scale mirrors the burst and keeps its size.
    if (getIsRight()) burst->setScaleX(-burst->getScaleX());
    addChild(burst);
    burst->setAnimation(0, "animation", false);
    // The burst is removed after half a second, whether or not its animation has finished.
    burst->runAction(Sequence::create(DelayTime::create(kEffectLifetime), RemoveSelf::create()));
}

bool ArrowElementNode::eventBeginContact(bool) {
    HeroNode* hero = GameManager::shared()->getHeroNode();
    if (hero) hero->setAccessJumpNode(this);
    return false;
}

void ArrowElementNode::eventEndContact() {
    releaseHero();
}

// The rectangle is centred on the element's origin: the fallback size of 44 by 36 gives x -22 to
// 22 and y -18 to 18.
bool ArrowElementNode::touchInElement(Touch* touch) {
    const Size& s = getContentSize();
    return isTouchOnNode(*this, touch, Rect(Vec2(-s.width / 2, -s.height / 2), s));
}
