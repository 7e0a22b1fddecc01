/*
 * Draws the finish from a base, a pulsing backing and a flag, and completes the level when a
 * living hero touches it. initWithPoints builds the pictures and the body, and eventBeginContact
 * tells the hero, the sound and the interface before animating the flag. A missing picture is
 * skipped without stopping the rest.
 */
#include "elements/FinishElementNode.h"

#include "elements/ElementKinds.h"
#include "engine/actions/Action.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "play/NewPlayInterfaceLayer.h"
#include "services/SoundManager.h"

using namespace engine;

bool FinishElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kFinish);
    return true;
}

void FinishElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    flagSprite = nullptr;
    setPosition(p1);
    // The second point only sets extent; the content size comes from the base picture.
    extent = p2 - p1;
    Sprite* base = Sprite::create("newThemes/finish_down.png");
    if (base) {
        base->setAnchorPoint(Vec2(0.5f, 0));
        addChild(base);
    }
    if (Sprite* backing = Sprite::create("newThemes/finish_backing.png")) {
        backing->setAnchorPoint(Vec2(0.5f, 0));
        backing->setOpacity(150);
        addChild(backing);
        // One pulse lasts 0.2 s: a slow squash to half height, then a quick return.
        backing->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.15f, 1, 0.5f), ScaleTo::create(0.05f, 1, 1))));
    }
    flagSprite = Sprite::create("newThemes/finish.png");
    if (flagSprite) {
        flagSprite->setPosition(Vec2(0, 35));
        addChild(flagSprite);
    }
    // Without the base picture the finish still needs a size for its body to sit right.
    setContentSize(base ? base->getContentSize() : Size(60, 30));
    // The box's offset is half the content width, so the size must be set first; with the fallback
    // width of 60 it is -30.
    PhysicsBody* body = PhysicsBody::createBox(Size(30, 30), PHYSICSBODY_MATERIAL_DEFAULT,
                                               Vec2(-getContentSize().width / 2, 0));
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);
}

bool FinishElementNode::eventBeginContact(bool) {
    GameManager* gm = GameManager::shared();
    HeroNode* hero = gm->getHeroNode();
    // A hero that is already dead cannot complete the level by touching the flag.
    if (!hero || hero->getIsDead()) return false;
    hero->finish();
    SoundManager::shared()->finish();
    if (NewPlayInterfaceLayer* ui = gm->getNewPlayInterfaceLayer()) ui->showLevelComplete();
    if (flagSprite) {
        flagSprite->runAction(
            Spawn::create(Sequence::create(ScaleTo::create(0.1f, 2), ScaleTo::create(0.1f, 1)),
                          RotateBy::create(0.2f, 180)));
    }
    // False lets the hero pass through, unlike the solid elements, which return true.
    return false;
}
