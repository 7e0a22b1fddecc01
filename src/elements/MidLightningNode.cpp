#include "elements/MidLightningNode.h"

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "services/SoundManager.h"

using namespace engine;

namespace {
const char* const kSparkSkeleton = "res/json/electro.json";
const char* const kSparkAtlas = "newThemes/elements/lightning/electro.atlas";
constexpr float kSparkSkeletonScale = 0.5f;
} // namespace

MidLightningNode* MidLightningNode::create() {
    return createWithInit<MidLightningNode>();
}

bool MidLightningNode::init() {
    if (!BaseElementNode::init()) return false;
    // Without its skeleton the spark is not drawn but stays just as lethal: the level's
    // timing must not change because a picture is missing.
    if (SkeletonAnimation* spark =
            SkeletonAnimation::createWithFile(kSparkSkeleton, kSparkAtlas, kSparkSkeletonScale)) {
        addChild(spark);
        spark->setAnimation(0, "animation", true);
    }
    setContentSize(Size(kSide, kSide));
    // Offsets are from the content centre; this one centres the box on the node's origin.
    PhysicsBody* body = PhysicsBody::createBox(Size(kSide, kSide), PHYSICSBODY_MATERIAL_DEFAULT,
                                               Vec2(-kSide / 2, -kSide / 2));
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);
    initSound3DWithId(SoundManager::shared()->electric());
    return true;
}

bool MidLightningNode::eventBeginContact(bool) {
    if (HeroNode* hero = GameManager::shared()->getHeroNode()) hero->dead(kDeathElectro);
    return true;
}
