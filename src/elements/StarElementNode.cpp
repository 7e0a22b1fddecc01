/*
 * Shows a looping diamond and collects it when a living hero touches it. The contact plays the
 * sound, disables the body, calls incStars on the interface layer if there is one, and switches
 * the animation from Idle to a single Death. Without the skeleton the diamond is not drawn but can
 * still be collected.
 */
#include "elements/StarElementNode.h"

#include "elements/ElementKinds.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "play/NewPlayInterfaceLayer.h"
#include "services/SoundManager.h"

using namespace engine;

bool StarElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kStar);
    return true;
}

void StarElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    setPosition(p1);
    extent = p2 - p1;
    diamondAnimation = SkeletonAnimation::createWithFile("res/json/diamond.json",
                                                         "newThemes/elements/diamond/diamond.atlas", 0.37f);
    if (diamondAnimation) {
        addChild(diamondAnimation);
        diamondAnimation->setAnimation(0, "Idle", true);
    }
    setContentSize(Size(40, 40));
    // The offset moves the box centre from the content centre (20, 20) to the element's origin.
    PhysicsBody* body =
        PhysicsBody::createBox(getContentSize(), PHYSICSBODY_MATERIAL_DEFAULT, Vec2(-20, -20));
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);
}

bool StarElementNode::eventBeginContact(bool) {
    HeroNode* hero = GameManager::shared()->getHeroNode();
    // Leaving before any change keeps the diamond there to be collected later.
    if (!hero || hero->getIsDead()) return false;
    SoundManager::shared()->diamond();
    // Without its body the diamond cannot be touched, and so counted, a second time.
    if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    setIsActive(false);
    setVisible(true); // the vanishing animation must still be seen
    if (NewPlayInterfaceLayer* ui = GameManager::shared()->getNewPlayInterfaceLayer()) ui->incStars();
    if (diamondAnimation) diamondAnimation->setAnimation(0, "Death", false);
    log(LogLevel::Debug, "inc diamonds");
    return false;
}
