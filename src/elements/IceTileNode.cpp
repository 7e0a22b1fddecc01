/*
 * Runs one ice tile through a repeating cycle. `init` reads the two delays and calls `refresh`,
 * which enables the body and picks a look; a ground contact starts `shake`, whose countdown ends
 * in `drop`, and `drop` schedules the next `refresh`. The two flags keep a stage from starting
 * twice within a cycle, and only `refresh` clears them. The pictures hang under one batch node,
 * while the body belongs to the tile itself.
 */
#include "elements/IceTileNode.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/GameManager.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
const char* const kIceSheet = "newThemes/elements/ice/icePlatform.plist";
const char* const kIceTexture = "newThemes/elements/ice/icePlatform.png";
constexpr int kBatchCapacity = 29;
constexpr float kShakeDepth = 5;
constexpr float kFadeInTime = 0.15f;
constexpr float kPieceFallTime = 1.0f;
constexpr float kPieceFadeDelay = 0.5f;
constexpr float kPieceFadeTime = 0.5f;
constexpr float kPieceSpinStep = 0.2f;
// A configured crash delay of days would only overflow the shake count.
constexpr double kMaxShakes = 1e6;

// A whole number drawn uniformly from 0 to `max`.
int randomUpTo(int max) {
    return int(engine::random() % uint32_t(max + 1));
}
} // namespace

IceTileNode* IceTileNode::create() {
    return createWithInit<IceTileNode>();
}

bool IceTileNode::init() {
    if (!BaseElementNode::init()) return false;
    GameManager* gm = GameManager::shared();
    delayToCrash = gm->getValueFromConfig("icePlatform", "delayToCrash");
    delayToRefresh = gm->getValueFromConfig("icePlatform", "delayToRefresh");
    batchNode = nullptr;
    // The first look appears at once; `drop` sets this flag, so only regrown tiles fade in.
    fadeIn = false;
    // The tile stands on its own size: its picture may be missing, and the hero must still
    // land on it.
    setContentSize(Size(kTileSize, kTileSize));
    refresh();
    return true;
}

bool IceTileNode::eventBeginContact(bool heroOnGround) {
    if (heroOnGround) shake();
    return true;
}

void IceTileNode::refresh() {
    if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(true);
    isShaking = false;
    isDropped = false;
    // The old sprite is about to be removed with the batch's children, and `buildLook` may return
    // without making a new one, so the pointer must not outlive it.
    mainSprite = nullptr;
    // Made once and kept for later cycles; after a failed load each refresh tries again.
    if (!batchNode) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kIceSheet, kIceTexture);
        batchNode = SpriteBatchNode::create(kIceTexture, kBatchCapacity);
        if (batchNode) {
            addChild(batchNode);
        } else {
            logf(LogLevel::Warning, "IceTileNode: %s could not be loaded; the tile has no picture",
                 kIceTexture);
        }
    }
    if (batchNode) {
        batchNode->removeAllChildren();
        buildLook();
    }
    // Created after the look, because the box takes the content size that `buildLook` may have
    // changed to the main sprite's. Later cycles reuse this body and only switch it on and off.
    if (!getPhysicsBody()) {
        PhysicsBody* body =
            PhysicsBody::createBox(getContentSize(), PHYSICSBODY_MATERIAL_DEFAULT, Vec2::ZERO);
        initBodyWithTouchSensors(body);
        setPhysicsBody(body);
    }
}

void IceTileNode::buildLook() {
    const Value* list = GameManager::shared()->getIceMap().find("elements");
    if (!list || list->asValueVector().empty()) return;
    const ValueVector& patterns = list->asValueVector();
    const ValueMap& pattern = patterns[engine::random() % patterns.size()].asValueMap();

    const Value* mainName = pattern.find("mainFilename");
    mainSprite = mainName ? Sprite::createWithSpriteFrameName(mainName->asString()) : nullptr;
    if (mainSprite) {
        // Hung by its top left corner from y = 40, so the top edge stays level whatever the
        // picture's height.
        mainSprite->setAnchorPoint(Vec2(0, 1));
        mainSprite->setPosition(Vec2(0, kTileSize));
        batchNode->addChild(mainSprite);
        if (fadeIn) {
            mainSprite->setOpacity(0);
            mainSprite->runAction(FadeTo::create(kFadeInTime, 255));
        }
        setContentSize(mainSprite->getContentSize());
    }

    const Value* pieces = pattern.find("pieces");
    if (!pieces) return;
    for (const Value& v : pieces->asValueVector()) {
        const ValueMap& piece = v.asValueMap();
        const Value* file = piece.find("filename");
        Sprite* sprite = file ? Sprite::createWithSpriteFrameName(file->asString()) : nullptr;
        if (!sprite) continue;
        const Value* x = piece.find("x");
        const Value* y = piece.find("y");
        sprite->setPosition(Vec2(x ? x->asFloat() : 0, y ? y->asFloat() : 0));
        // Pieces wait hidden behind the whole tile until `drop` shows them.
        sprite->setVisible(false);
        batchNode->addChild(sprite);
    }
}

void IceTileNode::shake() {
    if (isShaking) return;
    // Stays set after the drop too, until `refresh`, so a broken tile cannot start another
    // countdown.
    isShaking = true;
    // Divided by the double 0.2, not the float step: 1.0 must give five shakes, not four.
    const int shakes = int(std::min(std::floor(double(delayToCrash) / 0.2), kMaxShakes));
    // Only whole shakes count: a delay of 0.5 gives two shakes and a drop after 0.4 seconds, while
    // 0.1 gives none and drops at once.
    if (shakes < 1) {
        drop();
        return;
    }
    // These moves run on the batch node, so the picture dips 5 units and returns while the tile
    // and its body stay still.
    auto* oneShake = Sequence::create(MoveTo::create(kShakeStep / 2, Vec2(0, -kShakeDepth)),
                                      MoveTo::create(kShakeStep / 2, Vec2::ZERO));
    auto* countdown =
        Sequence::create(Repeat::create(oneShake, unsigned(shakes)), CallFunc::create([this] { drop(); }));
    // Without its picture the tile still keeps the hero's time; it just has nothing to shake.
    if (batchNode) {
        batchNode->runAction(countdown);
    } else {
        runAction(Sequence::create(DelayTime::create(float(shakes) * kShakeStep),
                                   CallFunc::create([this] { drop(); })));
    }
}

void IceTileNode::drop() {
    // A second call in the same cycle would schedule a second rebuild.
    if (isDropped) return;
    SoundManager::shared()->ice();
    if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    isDropped = true;
    if (batchNode) {
        for (Node* child : batchNode->getChildren()) {
            // The whole picture vanishes and every other child of the batch is a piece, so it is
            // shown in its place.
            if (child == mainSprite) {
                child->setVisible(false);
                continue;
            }
            child->setVisible(true);
            // Each piece falls 200 to 400 units in one second and fades during the second half of
            // it, so it is gone as the fall ends.
            const float fall = 200.0f + float(randomUpTo(200));
            child->runAction(MoveBy::create(kPieceFallTime, Vec2(0, -fall)));
            child->runAction(
                Sequence::create(DelayTime::create(kPieceFadeDelay), FadeTo::create(kPieceFadeTime, 0)));
            // From -10 to 10 per 0.2 second step, so pieces turn either way.
            const float spin = float(randomUpTo(20) - 10);
            child->runAction(RepeatForever::create(RotateBy::create(kPieceSpinStep, spin)));
        }
    }
    fadeIn = true;
    // Run on the tile, so it regrows even without a batch node. A negative delay counts as 0.
    runAction(Sequence::create(DelayTime::create(std::max(0.0f, delayToRefresh)),
                               CallFunc::create([this] { refresh(); })));
}
