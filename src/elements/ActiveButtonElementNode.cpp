/*
 * Builds a button and its gate from two points, and switches their look between idle and pressed.
 * A contact opens the gate, hides the cap and turns the lights green; closed() brings the idle
 * look back. For the editor, touchInElement records in moveButton which part was picked, and
 * setPosition reads it to decide what a drag moves, so the pick has to come before the drag.
 */
#include "elements/ActiveButtonElementNode.h"

#include "elements/ButtonGateNode.h"
#include "elements/ElementKinds.h"
#include "elements/PairedPartDrag.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/nodes/HitTest.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "services/SoundManager.h"

using namespace engine;

namespace {
const char* const kFoundationImage = "activeButton/button_fundation.png";   // theme image
const char* const kTrafficLightImage = "activeButton/traffic_light_bg.png"; // theme image
const char* const kLightImage = "newThemes/elements/activeButton/button_bg_light.png";
const char* const kCapImage = "newThemes/elements/activeButton/button.png";
const char* const kRedLightImage = "newThemes/elements/activeButton/red_light.png";
const char* const kRedReflexImage = "newThemes/elements/activeButton/red_light_reflex.png";
const char* const kGreenLightImage = "newThemes/elements/activeButton/green_light.png";
const char* const kGreenReflexImage = "newThemes/elements/activeButton/green_light_reflex.png";
const char* const kFlashImage = "newThemes/elements/activeButton/btn_flash.png";
const Vec2 kCapAt(0, 7);
const Size kBodySize(50, 20);
const Vec2 kBodyOffset(0, 5);
const Rect kButtonPick(-20, 0, 40, 30);
const Size kGatePick(40, 159);

// Accepts null, because a sprite whose picture is missing leaves its pointer null.
void setShown(Node* n, bool shown) {
    if (n) n->setVisible(shown);
}

Sprite* bottomAnchored(const std::string& file) {
    Sprite* s = Sprite::create(file);
    if (s) s->setAnchorPoint(Vec2(0.5f, 0));
    return s;
}
} // namespace

bool ActiveButtonElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kActiveButton);
    moveButton = true;
    gate = nullptr;
    buttonNode = gateNode = nullptr;
    scheduleUpdate();
    return true;
}

void ActiveButtonElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    // The old children are gone; the editor's drag must not reach them through these.
    buttonNode = gateNode = nullptr;
    gate = nullptr;
    lightSprite = buttonSprite = redLight = redReflex = greenLight = greenReflex = nullptr;
    // gateNode has to be null here: setPosition then simply places the element. With a gate node
    // present it would treat p1 as a drag.
    setPosition(p1);
    // The gate is stored relative to the button: points (100, 50) and (300, 50) put gateNode at
    // (200, 0).
    extent = p2 - p1;

    buttonNode = Node::create();
    addChild(buttonNode);
    gateNode = Node::create();
    gateNode->setPosition(extent);
    addChild(gateNode);

    GameManager* gm = GameManager::shared();
    if (Sprite* foundation = bottomAnchored(gm->getKeptFilenameForTheme(kFoundationImage)))
        buttonNode->addChild(foundation, 5);
    lightSprite = bottomAnchored(kLightImage);
    if (lightSprite) {
        buttonNode->addChild(lightSprite);
        lightSprite->setOpacity(150);
        lightSprite->setScale(0.8f);
        lightSprite->runAction(
            RepeatForever::create(Sequence::create(FadeTo::create(0.3f, 50), FadeTo::create(0.3f, 150))));
    }
    buttonSprite = bottomAnchored(kCapImage);
    if (buttonSprite) {
        buttonSprite->setPosition(kCapAt);
        buttonNode->addChild(buttonSprite);
    }

    gate = ButtonGateNode::create();
    if (gate) gateNode->addChild(gate);

    if (Sprite* housing = Sprite::create(gm->getKeptFilenameForTheme(kTrafficLightImage))) {
        const Size hs = housing->getContentSize();
        // Lowered by half its height, the centred housing has its top edge on the gate node's
        // origin.
        housing->setPosition(Vec2(0, -hs.height / 2));
        gateNode->addChild(housing);
        // Children are placed from the housing's lower left corner, so half its size is its
        // middle.
        const Vec2 centre(hs.width / 2, hs.height / 2);
        for (auto [slot, file] :
             {std::pair{&redLight, kRedLightImage}, std::pair{&redReflex, kRedReflexImage},
              std::pair{&greenLight, kGreenLightImage}, std::pair{&greenReflex, kGreenReflexImage}}) {
            *slot = Sprite::create(file);
            // The slot stays null when its picture fails to load, and the other lights are still
            // built.
            if (!*slot) continue;
            (*slot)->setPosition(centre);
            housing->addChild(*slot);
        }
        setShown(greenLight, false);
        setShown(greenReflex, false);
    } else {
        log(LogLevel::Warning, "activeButton: traffic light image missing, the gate shows no lights");
    }

    PhysicsBody* body = PhysicsBody::createBox(kBodySize, PHYSICSBODY_MATERIAL_DEFAULT, kBodyOffset);
    initBodyWithoutTouchSensors(body);
    setPhysicsBody(body);
}

// The early return keeps further contacts from repeating the sound and the flash while the gate is
// open. It also covers an element that has no gate yet.
bool ActiveButtonElementNode::eventBeginContact(bool) {
    if (!gate || gate->getIsOpen()) return false;
    gate->open();
    SoundManager::shared()->button();

    setShown(buttonSprite, false);
    setShown(redLight, false);
    setShown(redReflex, false);
    setShown(greenLight, true);
    setShown(greenReflex, true);
    if (greenReflex) greenReflex->runAction(RotateBy::create(0.5f, 360));

    if (Sprite* flash = Sprite::create(kFlashImage)) {
        // The cap is hidden by now, but its position can still be read.
        flash->setPosition(buttonSprite ? buttonSprite->getPosition() : kCapAt);
        flash->setScale(0);
        buttonNode->addChild(flash);
        // The flash grows from nothing to 1.5 times its size while rising 10, then removes itself
        // after 0.3 seconds.
        flash->runAction(
            Sequence::create(Spawn::create(ScaleTo::create(0.3f, 1.5f), MoveBy::create(0.3f, Vec2(0, 10))),
                             RemoveSelf::create()));
    }
    return false;
}

// Changes only the look and leaves the gate alone, so the gate can call it without being called
// back.
void ActiveButtonElementNode::closed() {
    setShown(lightSprite, true);
    setShown(buttonSprite, true);
    setShown(redLight, true);
    setShown(redReflex, true);
    setShown(greenLight, false);
    setShown(greenReflex, false);
}

// Sets the look itself as well, so the button turns idle even when there is no gate.
void ActiveButtonElementNode::reset() {
    if (gate) gate->closed();
    closed();
}

// The button is tested first, so it wins where the two rectangles overlap. The gate's rectangle
// follows its node: at (200, 0) it covers x 180 to 220 and y 0 to 159. A miss leaves moveButton as
// it was.
bool ActiveButtonElementNode::touchInElement(Touch* touch) {
    if (isTouchOnNode(*this, touch, kButtonPick)) {
        moveButton = true;
        return true;
    }
    if (gateNode) {
        const Vec2 g = gateNode->getPosition();
        if (isTouchOnNode(*this, touch,
                          Rect(g.x - kGatePick.width / 2, g.y, kGatePick.width, kGatePick.height))) {
            moveButton = false;
            return true;
        }
    }
    return false;
}

void ActiveButtonElementNode::setPosition(const Vec2& position) {
    if (!gateNode) {
        BaseElementNode::setPosition(position);
        return;
    }
    // Both new places are worked out from the old ones before either node moves.
    const elementdrag::PairedPlaces to =
        elementdrag::dragPairedPart(getPosition(), gateNode->getPosition(), position, moveButton);
    gateNode->setPosition(to.part);
    BaseElementNode::setPosition(to.element);
    auxPoint = Vec2::ZERO;
    // Keeps the stored offset equal to the gate's position after a drag.
    extent = to.part;
}
