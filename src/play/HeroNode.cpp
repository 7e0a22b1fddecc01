/*
 * Runs the hero from creation to death or finish. init builds the picture, the body with its three
 * sensors and the contact listener. Contacts raise and lower the ground, left and right counters;
 * update and jump read the ground counter to tell running from flight, and changeSpeed uses the
 * side counters to turn the hero at walls. update writes the run speed into the body on each frame
 * until dead or finish ends it. dead picks the effect for its kind, and several of the effects end
 * in showDeadSpike, which bursts the hero into fragments.
 */
#include "play/HeroNode.h"

#include "elements/ElementKinds.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/LayerColor.h"
#include "engine/render/MotionStreak.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileUtils.h"
#include "game/GameManager.h"
#include "play/HeroDeadParticleNode.h"
#include "play/HeroSkinFallback.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
constexpr PhysicsMaterial kHeroMaterial{0, 0, 0};
constexpr int kSensorCategory = 1, kSensorCollision = 3, kSensorContactTest = 4;
constexpr int kDeathFragments = 12;
constexpr float kRadToDeg = 57.29578f;
constexpr Color3B kBurnedFragmentColor{219, 0, 0};
int gDustCounter = 0; // shared by every hero: only every fourth call makes dust

// Whether either shape of the contact carries `tag`.
bool hasTag(PhysicsContact& c, int tag) {
    return (c.getShapeA() && c.getShapeA()->getTag() == tag) ||
           (c.getShapeB() && c.getShapeB()->getTag() == tag);
}
} // namespace

void HeroNode::resetSharedCounters() {
    gDustCounter = 0;
}

// The listener's callbacks hold a raw pointer to this hero, so it is taken off the dispatcher
// before the hero goes; release pairs with the retain in init.
HeroNode::~HeroNode() {
    if (contactListener) {
        getEventDispatcher().removeEventListener(contactListener);
        contactListener->release();
        contactListener = nullptr;
    }
    GameManager::shared()->unsetHeroNode(this);
}

bool HeroNode::init() {
    if (!BaseElementNode::init()) return false;
    GameManager::shared()->setHeroNode(this);
    setContentSize(Size(30, 30));
    takeKindIdentity(*this, elementcode::kHero);
    deathVelocity = Vec2::ZERO;
    isBurned = false;
    buildSkin();

    isJump = isDead = false;
    tale = nullptr;
    accessJumpNode = nullptr;
    groundCount = leftCount = rightCount = 0;
    heroSpeed = kRunSpeed;
    addedSpeedX = 0;
    addBody();

    scheduleUpdate();
    contactListener = EventListenerPhysicsContact::create();
    contactListener->retain();
    contactListener->onContactBegin = [this](PhysicsContact& c) { return onContactBegin(c); };
    contactListener->onContactSeparate = [this](PhysicsContact& c) { onContactSeparate(c); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(contactListener, this);
    return true;
}

// Tries a still picture first, then a skeleton whose two files both exist, then a plain shape; the
// first that works becomes heroSprite.
void HeroNode::buildSkin() {
    GameManager* gm = GameManager::shared();
    heroSprite = nullptr;
    if (Sprite* still = Sprite::create(gm->getCurrentSkinFilename())) {
        still->setPosition(Vec2(15, still->getContentSize().height / 2));
        addChild(still);
        heroSprite = still;
    } else {
        const std::string n = gm->getCurrentSkinSpineFilename();
        const std::string json = "res/json/" + n + ".json";
        const std::string atlas = "animatedSkins/" + n + ".atlas";
        FileUtils* files = FileUtils::getInstance();
        if (!n.empty() && files->isFileExist(json) && files->isFileExist(atlas)) {
            if (SkeletonAnimation* anim = SkeletonAnimation::createWithFile(json, atlas, 0.125f)) {
                addChild(anim);
                anim->setAnimation(0, "Idle", true);
                anim->setContentSize(Size(40, 40));
                anim->setPosition(Vec2(15, 20));
                heroSprite = anim;
            }
        }
    }
    const std::string type = gm->getCurrentSkinType();
    isSquare = type != "circle";
    if (!heroSprite) {
        // Skin files missing: draw a plain cube or disc so the level stays playable.
        log(LogLevel::Warning, "HeroNode: the worn skin has no pictures; using a plain hero");
        heroSprite = makeFallbackHeroSkin(isSquare, gm->getCurrentSkinColor());
        heroSprite->setPosition(Vec2(15, 15));
        addChild(heroSprite);
    }
    // The burn overlay is a child of the picture, so it turns and hides with it; it stays
    // invisible until setBurn raises its opacity.
    burnSprite = Sprite::create(isSquare ? "hero_burning.png" : "hero_burning_rounded.png");
    if (burnSprite) {
        const Size s = heroSprite->getContentSize();
        burnSprite->setPosition(Vec2(s.width / 2, s.height / 2));
        heroSprite->addChild(burnSprite);
        burnSprite->setOpacity(0);
    }
}

// The hero's box reaches 15 from its centre. The side sensors cover 12 to 22 sideways but only 10
// up and down, so a flat floor at -15 doesn't touch them. The ground sensor covers -22 to -12 and
// only 10 to either side, so a wall beside the hero doesn't count as ground.
void HeroNode::addBody() {
    PhysicsBody* body = PhysicsBody::createBox(getContentSize(), kHeroMaterial);
    body->setContactTestBitmask(-1);
    body->setRotationEnable(false);
    setPhysicsBody(body);
    struct Sensor {
        int tag;
        Size size;
        Vec2 offset;
    };
    for (Sensor s : {Sensor{kRightSensorTag, {10, 20}, {17, 0}}, Sensor{kLeftSensorTag, {10, 20}, {-17, 0}},
                     Sensor{kGroundSensorTag, {20, 10}, {0, -17}}}) {
        PhysicsShape* shape = PhysicsShape::createBox(s.size, kHeroMaterial, s.offset);
        shape->setCategoryBitmask(kSensorCategory);
        shape->setCollisionBitmask(kSensorCollision);
        shape->setContactTestBitmask(kSensorContactTest);
        shape->setTag(s.tag);
        body->addShape(shape);
        shape->setSensor(true);
    }
}

void HeroNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    auxPoint = p1;
    extent = p2;
    heroSpeed = p2.x > p1.x ? kRunSpeed : -kRunSpeed;
    setPosition(p1);
}

void HeroNode::reset() {
    initWithPoints(auxPoint, extent);
}

// 44 gives 0, 45 gives 90, and -30 becomes 330 and gives 360, so both 0 and 360 can come back for
// an upright hero.
int HeroNode::getRotation90(int angle) {
    while (angle < 0)
        angle += 360;
    while (angle > 360)
        angle -= 360;
    return int(angle / 90.0 + 0.5) * 90;
}

void HeroNode::update(float dt) {
    BaseElementNode::update(dt);
    if (isDead || isFinished) return;
    PhysicsBody* body = getPhysicsBody();
    // Sideways speed is rewritten each frame, so a bump can't slow the hero for long; the vertical
    // part is left to gravity and jumps.
    if (body) body->setVelocity(Vec2(heroSpeed + addedSpeedX, body->getVelocity().y));

    if (isSquare && heroSprite) {
        // In the air the cube turns about 180 degrees in 21 frames. On landing it snaps to the
        // nearest side: after 16 frames from 0 it stands at about 137 and goes to 180.
        if (groundCount < 1) {
            heroSprite->setRotation(heroSprite->getRotation() +
                                    (heroSpeed > 0 ? kTumblePerFrame : -kTumblePerFrame));
        } else {
            heroSprite->setRotation(float(getRotation90(int(heroSprite->getRotation()))));
        }
    }
    // Just after a pad jump the ground counter may still be 1 while the hero rises, so the trail
    // is let go only when the hero no longer moves up. The pointer is cleared at once because the
    // trail removes itself 0.2 seconds later.
    if (groundCount >= 1 && tale && body && body->getVelocity().y <= 0) {
        tale->runAction(Sequence::create(DelayTime::create(0.2f), RemoveSelf::create()));
        tale = nullptr;
    }
    if (!isSquare && heroSprite && heroSpeed != 0) {
        const float step = groundCount < 1 ? kRollAir : kRollGround;
        heroSprite->setRotation(heroSprite->getRotation() + (heroSpeed > 0 ? step : -step));
    }
    if (tale) {
        tale->setPosition(getPosition() + Vec2(getContentSize().width / 2, getContentSize().height / 2));
    }
    addParticle(0);
}

void HeroNode::jump(int impulse) {
    // In the air an impulse of up to 725 is refused unless an arrow is set and isJump is clear; a
    // larger one, such as a pad's, passes regardless. On the ground every jump passes.
    if (groundCount < 1 && impulse <= kJumpImpulse && !(accessJumpNode && !isJump)) return;
    isJump = true;
    PhysicsBody* body = getPhysicsBody();
    if (body) {
        // Clearing the vertical speed first gives the same height whether the hero was falling or
        // rising.
        body->setVelocity(Vec2(body->getVelocity().x, 0));
        body->applyImpulse(Vec2(0, float(impulse)));
    }
    if (accessJumpNode) {
        // A side arrow turns the hero the way it points; up and down arrows keep its run.
        if (const int turn = accessJumpNode->turnsHeroTo()) heroSpeed = turn * kRunSpeed;
        accessJumpNode->usedForJump();
    }
    for (int dx = -60; dx < 60; dx += 6)
        addParticle(dx);
    if (impulse == kJumpImpulse) SoundManager::shared()->jump();
    if (impulse > kJumpImpulse) {
        if (taleMaker)
            tale = taleMaker(getPosition() + Vec2(getContentSize().width / 2, getContentSize().height / 2));
    }
}

// A touch on the left sends the hero right and a touch on the right sends it left; with both, left
// wins. With neither, the speed stays.
void HeroNode::changeSpeed() {
    if (leftCount > 0) {
        heroSpeed = kRunSpeed;
    } else if (rightCount > 0) {
        heroSpeed = -kRunSpeed;
    }
}

BaseElementNode* HeroNode::elementOf(PhysicsContact& c) {
    for (PhysicsShape* shape : {c.getShapeA(), c.getShapeB()}) {
        PhysicsBody* body = shape ? shape->getBody() : nullptr;
        if (body && body->getTag() == kElementBodyTag) return dynamic_cast<BaseElementNode*>(body->getNode());
    }
    return nullptr;
}

// The counters change before the element is told, so a landing contact already reports the hero as
// grounded. The element's answer becomes the result; a contact without an element returns true.
bool HeroNode::onContactBegin(PhysicsContact& c) {
    if (hasTag(c, kRightSensorTag)) {
        ++rightCount;
        changeSpeed();
    } else if (hasTag(c, kLeftSensorTag)) {
        ++leftCount;
        changeSpeed();
    } else if (hasTag(c, kGroundSensorTag)) {
        // The sound plays only when the count leaves 0, so running from one element onto a
        // touching one stays silent.
        if (groundCount < 1) SoundManager::shared()->ground();
        ++groundCount;
    }
    BaseElementNode* element = elementOf(c);
    if (!element) return true;
    return element->eventBeginContact(groundCount > 0);
}

void HeroNode::onContactSeparate(PhysicsContact& c) {
    // Stopping at 0 matters: at -1 the next landing would only bring the counter to 0 and the hero
    // would still seem to be in the air.
    auto drop = [](int& counter) { counter = counter > 0 ? counter - 1 : 0; };
    if (hasTag(c, kRightSensorTag)) {
        drop(rightCount);
    } else if (hasTag(c, kLeftSensorTag)) {
        drop(leftCount);
    } else if (hasTag(c, kGroundSensorTag)) {
        drop(groundCount);
    }
    if (BaseElementNode* element = elementOf(c)) element->eventEndContact();
}

void HeroNode::addParticle(int dx) {
    // The counter moves even when the checks below stop the dust, so calls in the air count too.
    // The random draws come after those checks, so moving a check would change the sequence that
    // replays depend on.
    if (++gDustCounter % 4 != 0) return;
    if (groundCount < 1 || heroSpeed == 0 || !getParent()) return;
    const uint8_t alpha = uint8_t(200 + engine::random() % 51);
    const float side = float(5 + engine::random() % 11);
    LayerColor* dust = LayerColor::create(Color4B(255, 255, 255, alpha), side, side);
    if (!dust) return;
    Vec2 at = getPosition();
    if (dx == 0) at.x += heroSpeed > 0 ? -getContentSize().width / 2 : getContentSize().width / 2;
    dust->setPosition(at);
    getParent()->addChild(dust);
    float fly = float(dx);
    if (dx == 0) {
        fly = float(5 + engine::random() % 11);
        if (heroSpeed > 0) fly = -fly;
    }
    const float d = float(2 + engine::random() % 4) / 10.0f;
    const float rise = float(15 + engine::random() % 26);
    dust->runAction(Sequence::create(
        Spawn::create(MoveBy::create(d, Vec2(fly, rise)), FadeTo::create(d, 0), ScaleTo::create(d, 0)),
        RemoveSelf::create()));
}

// Only the first death counts. Unknown kinds show no effect but still shake the screen and end the
// game.
void HeroNode::dead(int kind) {
    if (isDead) return;
    isDead = true;
    deathKind = kind;
    unscheduleUpdate();
    if (burnSprite) burnSprite->setOpacity(0);
    if (PhysicsBody* body = getPhysicsBody()) {
        // Read before the body leaves the world, since showDeadSpike throws the fragments along
        // it.
        deathVelocity = body->getVelocity();
        body->removeFromWorld();
    }
    switch (kind) {
    case kDeathFall:
        showDeadUnknown();
        break;
    case kDeathFire:
        showDeadFire();
        break;
    case kDeathRocket:
        showDeadRocket();
        break;
    case kDeathWater:
        SoundManager::shared()->deadWater();
        showDeadWater();
        break;
    case kDeathSpikes:
        showDeadSpike();
        break;
    case kDeathElectro:
        SoundManager::shared()->deadElectro();
        showDeadElectro();
        break;
    default:
        break;
    }
    GameManager::shared()->shake();
    GameManager::shared()->showGameOver();
}

void HeroNode::showDeadUnknown() {
    // A fall shows nothing: the hero has left the screen, and dead() has already taken its
    // body out of the world.
}

void HeroNode::showDeadSpike() {
    SoundManager::shared()->heroDeath();
    if (!heroSprite) return;
    heroSprite->setVisible(false);
    // A hero moving at 360 to the right and 360 down gives -45, so fragments fly between -135 and
    // 45.
    const float a = std::atan2(deathVelocity.y, deathVelocity.x) * kRadToDeg;
    const Color3B color = isBurned ? kBurnedFragmentColor : GameManager::shared()->getCurrentSkinColor();
    const Size skin = heroSprite->getContentSize();
    // Adding 1 keeps the modulo from dividing by zero and lets the offset reach the full size: a
    // width of 30 gives 0 to 30.
    const uint32_t w = uint32_t(skin.width) + 1, h = uint32_t(skin.height) + 1;
    Node* parent = getParent();
    if (!parent) return;
    for (int i = 0; i < kDeathFragments; ++i) {
        HeroDeadParticleNode* fragment = HeroDeadParticleNode::create();
        if (!fragment) continue;
        const float ox = float(engine::random() % w);
        const float oy = float(engine::random() % h);
        fragment->setPosition(getPosition() + Vec2(ox, oy));
        fragment->addBody();
        parent->addChild(fragment, 20);
        fragment->goImpulse(a);
        fragment->setColor(color);
    }
}

void HeroNode::showDeadFire() {
    if (heroSprite) {
        if (SkeletonAnimation* fx = SkeletonAnimation::createWithFile("res/json/effectDeadFire.json",
                                                                      "effects/effectDeadFire.atlas", 0.3f)) {
            const Size s = heroSprite->getContentSize();
            fx->setPosition(Vec2(s.width / 2, s.height / 2));
            // The effect hangs on the hero, not on its picture, because showDeadSpike hides the
            // picture and everything under it.
            addChild(fx);
            fx->setAnimation(0, "Effect", false);
        }
    }
    isBurned = true;
    showDeadSpike();
}

void HeroNode::showDeadWater() {
    if (PhysicsBody* body = getPhysicsBody()) body->removeFromWorld();
    // dead() has stopped update, so bubbles come from their own timer, five a second, while the
    // hero sinks 50 units a second.
    schedule([this](float dt) { updateWaterBubbles(dt); }, 0.2f, "updateWaterBubbles");
    runAction(
        RepeatForever::create(Spawn::create(MoveBy::create(0.1f, Vec2(0, -5)), RotateBy::create(0.1f, 5))));
}

void HeroNode::updateWaterBubbles(float) {
    Node* parent = getParent();
    if (!parent || !heroSprite) return;
    Sprite* bubble = Sprite::create("effects/bubble_particle.png");
    if (!bubble) return;
    const Size s = heroSprite->getContentSize();
    Vec2 at = getPosition() + Vec2(s.width / 2, s.height / 2);
    at.x += float(int(engine::random() % 21) - 10);
    bubble->setPosition(at);
    parent->addChild(bubble);
    bubble->runAction(Spawn::create(MoveBy::create(1.0f, Vec2(0, 100)), FadeTo::create(1.0f, 0)));
    bubble->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), MoveBy::create(0.2f, Vec2(-10, 0)))));
    bubble->runAction(Sequence::create(DelayTime::create(1.0f), RemoveSelf::create()));
}

void HeroNode::showDeadElectro() {
    if (heroSprite) {
        if (SkeletonAnimation* fx = SkeletonAnimation::createWithFile(
                "res/json/effectDeadElectro.json", "effects/effectDeadElectro.atlas", 0.25f)) {
            const Size s = heroSprite->getContentSize();
            fx->setPosition(Vec2(s.width / 2, s.height / 2));
            heroSprite->addChild(fx);
            fx->setAnimation(0, isSquare ? "Kvadrat" : "Krug", false);
        }
    }
    // The burst waits about two thirds of a second because it hides the picture, and the effect
    // with it.
    runAction(Sequence::create(DelayTime::create(0.6666667f), CallFunc::create([this] { showDeadSpike(); })));
}

void HeroNode::finish() {
    isFinished = true;
    stopAllActions();
    unscheduleUpdate();
    if (heroSprite) {
        // Earlier actions are stopped first, or this would cancel the shrink too.
        heroSprite->stopAllActions();
        heroSprite->runAction(ScaleTo::create(0.3f, 0));
    }
    if (PhysicsBody* body = getPhysicsBody()) body->removeFromWorld();
}

void HeroNode::setBurn(int opacity) {
    if (isDead || !burnSprite) return;
    // Without the clamp 300 would wrap to 44 when cast to eight bits.
    burnSprite->setOpacity(uint8_t(std::clamp(opacity, 0, 255)));
}

void HeroNode::goToTeleportPoint(const Vec2& target) {
    if (target == Vec2::ZERO) return;
    if (heroSprite) heroSprite->setVisible(false);
    // With the body off, contacts can't stop the hero during the 0.3 second move; endTeleport
    // turns it back on.
    if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    runAction(Sequence::create(MoveTo::create(0.3f, target), CallFunc::create([this] { endTeleport(); })));
}

void HeroNode::endTeleport() {
    SoundManager::shared()->teleportOut();
    if (heroSprite) heroSprite->setVisible(true);
    if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(true);
}
