/*
 * Supplies the behaviour level elements share: movement per frame, placement relative to a block,
 * body masks and sounds tied to the element's life. init schedules update, which measures how far
 * the node moved since the previous frame. Sounds are held as ids, with -1 for none, and the
 * destructor stops those still held.
 */
#include "play/BaseElementNode.h"

#include "engine/events/Event.h"
#include "engine/nodes/HitTest.h"
#include "engine/physics/PhysicsBody.h"
#include "game/GameManager.h"
#include "play/BlockNode.h"
#include "play/HeroNode.h"
#include "services/SoundManager.h"

#include <cmath>

using namespace engine;

namespace {
constexpr float kSoundVolumeInterval = 1.0f / 30.0f;
constexpr const char* kSoundVolumeKey = "updateSoundVolume";
constexpr double kSoundHearingDistance = 600.0;
constexpr int kAllBits = -1;
} // namespace

BaseElementNode::~BaseElementNode() {
    if (sound3DId != -1) {
        SoundManager::shared()->stopSound(sound3DId);
        sound3DId = -1;
    }
    stopSoundLoop();
}

bool BaseElementNode::init() {
    if (!Node::init()) return false;
    lastPosition = Vec2::ZERO;
    needFlip = false;
    isActive = true;
    // Forgets the ids without stopping anything, so sounds must be attached after init.
    sound3DId = soundLoopId = -1;
    scheduleUpdate();
    return true;
}

void BaseElementNode::update(float) {
    // Zero stands for no position recorded yet: an element placed at (300, 40) starts with a delta
    // of (0, 0), not (300, 40).
    if (lastPosition == Vec2::ZERO) lastPosition = getPosition();
    delta = getPosition() - lastPosition;
    lastPosition = getPosition();
}

Vec2 BaseElementNode::getP1() {
    Vec2 p = getPosition();
    // An element at (10, 20) in a block at (480, 0) gives (490, 20); under another parent its own
    // position is returned as it is.
    if (auto* block = dynamic_cast<BlockNode*>(getParent())) p = p + block->getPosition();
    return p;
}

Vec2 BaseElementNode::getP2() {
    return getP1() + extent;
}

bool BaseElementNode::touchInElement(Touch* touch) {
    return isTouchOnNode(*this, touch);
}

bool BaseElementNode::eventBeginContact(bool) {
    return true;
}

void BaseElementNode::reset() {
    // Position, visibility and isActive are left alone, so a kind that changes them must restore
    // them in its override.
    if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(true);
}

void BaseElementNode::initBodyWithTouchSensors(PhysicsBody* body) {
    if (!body) return;
    // Category and collision masks stay as the body came.
    body->setContactTestBitmask(kAllBits);
    body->setDynamic(false);
    body->setTag(kElementBodyTag);
}

void BaseElementNode::initBodyWithoutTouchSensors(PhysicsBody* body) {
    if (!body) return;
    body->setCategoryBitmask(1);
    body->setCollisionBitmask(8);
    body->setContactTestBitmask(kAllBits);
    body->setDynamic(false);
    body->setTag(kElementBodyTag);
}

float BaseElementNode::volumeForDistance(double heroY, double elementY) {
    // Only height counts: 0.5 when level, 0.375 at 150 apart, silence from 600 on.
    const double bracket = 1.0 - std::fabs(heroY - elementY) / kSoundHearingDistance;
    return bracket > 0 ? float(0.5 * bracket) : 0.0f;
}

void BaseElementNode::updateSoundVolume(float) {
    if (sound3DId == -1) return;
    HeroNode* hero = GameManager::shared()->getHeroNode();
    if (!hero) return;
    SoundManager::shared()->setSoundVolume(sound3DId,
                                           volumeForDistance(hero->getPositionY(), getPositionY()));
}

void BaseElementNode::initSound3DWithId(int id) {
    // A second call swaps the id but keeps the one keyed timer.
    sound3DId = id;
    // Only an element with a sound keeps its volume up to date: a level of thousands of
    // silent floors would otherwise wake thousands of timers every other frame.
    if (!isScheduled(kSoundVolumeKey))
        schedule([this](float dt) { updateSoundVolume(dt); }, kSoundVolumeInterval, kSoundVolumeKey);
}

void BaseElementNode::stopSoundLoop() {
    if (soundLoopId == -1) return;
    SoundManager::shared()->stopSound(soundLoopId);
    soundLoopId = -1;
}

void BaseElementNode::setIsActive(bool active) {
    // Hides or shows the node; its physics body is not changed here.
    isActive = active;
    setVisible(active);
}
