/*
 * Drives a running level one frame at a time and condenses its play state into a 64-bit number.
 * The constructor finds the hero through the game manager and sorts the elements beside it into
 * stars, other changing ones, and fixed ones, which it drops. step() queues a touch change and
 * runs one director frame, after which the queries read the live nodes. stateKey() hashes the
 * hero, the held tap, the star mask and the changing elements in the order the constructor stored
 * them.
 */
#include "LevelProbe.h"

#include "app/TapePlayer.h"
#include "elements/ArrowElementNode.h"
#include "elements/EscalatorElementNode.h"
#include "elements/FinishElementNode.h"
#include "elements/JumpElementNode.h"
#include "elements/LineElementNode.h"
#include "elements/LineWallElementNode.h"
#include "elements/Rect2ElementNode.h"
#include "elements/RectElementNode.h"
#include "elements/RectWallElementNode.h"
#include "elements/StarElementNode.h"
#include "elements/TeleportElementNode.h"
#include "elements/TriangleElementNode.h"
#include "engine/base/Director.h"
#include "engine/events/InputQueue.h"
#include "engine/physics/PhysicsBody.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "play/NewPlayInterfaceLayer.h"

#include <cmath>

using namespace engine;

namespace korvotool {
namespace {

// Elements whose look and body never change, and which do nothing on a clock of their own.
bool isFixed(BaseElementNode* e) {
    return dynamic_cast<RectElementNode*>(e) || dynamic_cast<Rect2ElementNode*>(e) ||
           dynamic_cast<RectWallElementNode*>(e) || dynamic_cast<LineElementNode*>(e) ||
           dynamic_cast<LineWallElementNode*>(e) || dynamic_cast<TriangleElementNode*>(e) ||
           dynamic_cast<JumpElementNode*>(e) || dynamic_cast<FinishElementNode*>(e) ||
           dynamic_cast<EscalatorElementNode*>(e);
}

// Elements that change only when the hero meets them (their state is in the key, but time
// alone does not move them).
bool isTimeless(BaseElementNode* e) {
    // A class named neither here nor in isFixed() counts as driven by time, which puts the frame
    // number into every state key. Derived classes match too, as dynamic_cast accepts them.
    return isFixed(e) || dynamic_cast<StarElementNode*>(e) || dynamic_cast<ArrowElementNode*>(e) ||
           dynamic_cast<TeleportElementNode*>(e);
}

// The result depends on the order of calls, so the same values mixed in another sequence give
// another key.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

int64_t quantise(float v, float step) {
    return int64_t(std::floor(double(v) / double(step)));
}

} // namespace

LevelProbe::LevelProbe() {
    GameManager* gm = GameManager::shared();
    _hero = gm->getHeroNode();
    _ui = gm->getNewPlayInterfaceLayer();
    Node* block = _hero ? _hero->getParent() : nullptr;
    if (!block) return;
    for (Node* child : block->getChildren()) {
        auto* e = dynamic_cast<BaseElementNode*>(child);
        if (!e || e == _hero) continue;
        if (!isTimeless(e)) _timeMatters = true;
        // Stars stay out of _changing, since their taken state reaches the key through
        // diamondMask().
        if (dynamic_cast<StarElementNode*>(e)) {
            _diamonds.push_back(e);
        } else if (!isFixed(e)) {
            _changing.push_back(e);
        } else {
            continue;
        }
        e->retain(); // kept readable even when the level lets it go
    }
}

// Gives back the one reference taken per stored element; _hero and _ui were not retained here.
LevelProbe::~LevelProbe() {
    for (BaseElementNode* e : _diamonds)
        e->release();
    for (BaseElementNode* e : _changing)
        e->release();
}

void LevelProbe::step(bool down) {
    Director* director = Director::getInstance();
    // Only a change is queued: steps with down, down, up send one touchBegan and one touchEnded.
    if (down != _held) {
        _held = down;
        if (down) {
            director->getInputQueue().touchBegan(0, tapePoint());
        } else {
            director->getInputQueue().touchEnded(0, tapePoint());
        }
    }
    director->stepFrame();
    // Before a step this is the number of the frame about to run, which the solver records as a
    // tap's press frame.
    ++_frame;
}

bool LevelProbe::onGround() const {
    return _hero && _hero->getGroundCount() > 0;
}

bool LevelProbe::canJump() const {
    if (!_hero || dead() || finished()) return false;
    return _hero->getGroundCount() > 0 || _hero->getAccessJumpNode() != nullptr;
}

bool LevelProbe::dead() const {
    return !_hero || _hero->getIsDead();
}

bool LevelProbe::finished() const {
    return _hero && _hero->getIsFinished();
}

int LevelProbe::diamonds() const {
    return _ui ? _ui->getDiamondsCount() : 0;
}

uint32_t LevelProbe::diamondMask() const {
    uint32_t mask = 0;
    for (std::size_t i = 0; i < _diamonds.size() && i < 32; ++i) {
        // With three stars and only the second inactive, the mask is 2. Stars past the 32nd get no
        // bit, as the shift would overrun the mask.
        if (!_diamonds[i]->getIsActive()) mask |= 1u << i;
    }
    return mask;
}

float LevelProbe::diamondX(int i) const {
    // The caller keeps i from 0 to diamondCount() - 1; the index is not checked.
    return _diamonds[std::size_t(i)]->getP1().x;
}

float LevelProbe::diamondY(int i) const {
    return _diamonds[std::size_t(i)]->getP1().y;
}

float LevelProbe::heroX() const {
    return _hero ? _hero->getPositionX() : 0;
}

float LevelProbe::heroY() const {
    return _hero ? _hero->getPositionY() : 0;
}

uint64_t LevelProbe::stateKey() const {
    if (!_hero) return 1;
    uint64_t h = 0x84222325cbf29ce4ull;
    // Left out when nothing runs on a clock, so the same situation reached on different frames
    // gives one key.
    if (_timeMatters) h = mix(h, _frame);
    // Half a unit of position and a few units a second of speed: finer than any element's
    // edge matters, coarse enough that the same run reached two ways is seen as one.
    h = mix(h, uint64_t(quantise(_hero->getPositionX(), 0.5f)));
    h = mix(h, uint64_t(quantise(_hero->getPositionY(), 0.5f)));
    if (PhysicsBody* body = _hero->getPhysicsBody()) {
        const Vec2 v = body->getVelocity();
        h = mix(h, uint64_t(quantise(v.x, 5)));
        h = mix(h, uint64_t(quantise(v.y, 5)));
        h = mix(h, body->isEnabled());
    }
    // Contact counts shrink to yes or no, so standing on two elements equals standing on one.
    // Positive speed, ground contact and a held tap alone give 1 + 2 + 32 = 35.
    h = mix(h, uint64_t(_hero->getHeroSpeed() > 0) | uint64_t(_hero->getGroundCount() > 0) << 1 |
                   uint64_t(_hero->getLeftCount() > 0) << 2 | uint64_t(_hero->getRightCount() > 0) << 3 |
                   uint64_t(_hero->getIsJump()) << 4 | uint64_t(_held) << 5 |
                   uint64_t(_hero->getAccessJumpNode() != nullptr) << 6 | uint64_t(_hero->getIsDead()) << 7 |
                   uint64_t(_hero->getIsFinished()) << 8);
    h = mix(h, uint64_t(quantise(_hero->getAddedSpeedX(), 1)));
    h = mix(h, uint64_t(_hero->getNumberOfRunningActions()));
    h = mix(h, diamondMask());
    for (BaseElementNode* e : _changing) {
        // The action count starts at bit 8, clear of the flags below it. A null parent marks an
        // element the level has removed.
        h = mix(h, uint64_t(e->getParent() != nullptr) | uint64_t(e->isVisible()) << 1 |
                       uint64_t(e->getIsActive()) << 2 | uint64_t(e->getNumberOfRunningActions()) << 8);
        h = mix(h, uint64_t(quantise(e->getPositionX(), 0.5f)) << 32 ^
                       uint64_t(quantise(e->getPositionY(), 0.5f)));
        if (PhysicsBody* body = e->getPhysicsBody()) h = mix(h, body->isEnabled());
    }
    // Zero becomes 1, so no caller ever receives a key of 0.
    return h == 0 ? 1 : h;
}

} // namespace korvotool
