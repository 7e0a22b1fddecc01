#include "elements/FlyRocketNode.h"

#include "engine/actions/Action.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ClippingRectNode.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "services/SoundManager.h"

using namespace engine;

namespace {
const char* const kSkeletonFile = "res/json/rocket.json";
const char* const kAtlasFile = "newThemes/elements/rocket/rocket.atlas";
constexpr float kSkeletonScale = 0.27f;
constexpr float kSkeletonRotation = -90;
constexpr float kBodySide = 30;
constexpr float kExplosionScale = 1.5f;
constexpr float kExplosionTime = 1.0f;
// Far larger than any flight, so only the cut at the launch point ever shows.
constexpr float kClipSpan = 3000;
} // namespace

FlyRocketNode* FlyRocketNode::create() {
    return createWithInit<FlyRocketNode>();
}

bool FlyRocketNode::init() {
    if (!BaseElementNode::init()) return false;
    isExploded = false;
    pointAngle = starPosition = Vec2::ZERO;
    setTag(kNodeTag);

    clipNode = ClippingRectNode::create();
    addChild(clipNode);
    skeleton = SkeletonAnimation::createWithFile(kSkeletonFile, kAtlasFile, kSkeletonScale);
    if (skeleton) {
        skeleton->setRotation(kSkeletonRotation);
        clipNode->addChild(skeleton);
        skeleton->setAnimation(0, "Idle", true);
    }

    PhysicsBody* body =
        PhysicsBody::createBox(Size(kBodySide, kBodySide), PHYSICSBODY_MATERIAL_DEFAULT, Vec2::ZERO);
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);

    initSound3DWithId(SoundManager::shared()->rocket());
    return true;
}

void FlyRocketNode::initWithPoints(const Vec2&, const Vec2&) {}

bool FlyRocketNode::eventBeginContact(bool) {
    if (isExploded) return true;
    // Once the hero is gone only its death fragments can touch a rocket; they must not set
    // it off, or a rocket would blow up on the debris of an earlier death.
    HeroNode* hero = GameManager::shared()->getHeroNode();
    if (!hero || hero->getIsDead()) return true;
    isExploded = true;
    SoundManager::shared()->rocketExplosion();
    hero->dead(kDeathRocket);

    stopAllActions(); // the flight and its removal at the end of it
    if (skeleton) {
        // The explosion art must not show upside down on a rocket flying left.
        if (pointAngle == Vec2(-1, 0)) skeleton->setRotation(90);
        skeleton->setScale(kExplosionScale);
        skeleton->setAnimation(0, "Effect", false);
    }
    runAction(Sequence::create(DelayTime::create(kExplosionTime), RemoveSelf::create()));
    return true;
}

Rect FlyRocketNode::getClipRect() const {
    Node* parent = getParent();
    const Vec2 launch = parent ? parent->convertToWorldSpace(starPosition) : starPosition;
    const Vec2 now = parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
    const float half = kClipSpan / 2;
    if (pointAngle == Vec2(1, 0)) return Rect(launch.x + kClipMargin, now.y - half, kClipSpan, kClipSpan);
    if (pointAngle == Vec2(-1, 0))
        return Rect(launch.x - kClipSpan - kClipMargin, now.y - half, kClipSpan, 2 * kClipSpan);
    // Vertical rockets are cut at their launch point too, like the horizontal ones, so the
    // rocket comes out of the pad instead of being hidden around its own position.
    if (pointAngle == Vec2(0, 1)) return Rect(launch.x - half, launch.y + kClipMargin, kClipSpan, kClipSpan);
    if (pointAngle == Vec2(0, -1))
        return Rect(launch.x - half, launch.y - kClipSpan - kClipMargin, kClipSpan, kClipSpan);
    return Rect::ZERO;
}

void FlyRocketNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // The cut stays at the launch point while the rocket flies on, so the clip, a child of the
    // turned and moving rocket, is placed afresh from the world rectangle.
    clipNode->setClippingRegion(getWorldToNodeTransform().applyToRect(getClipRect()));
    BaseElementNode::visit(renderer, parentTransform);
}
