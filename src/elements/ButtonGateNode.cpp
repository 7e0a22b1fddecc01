/*
 * Builds a stack of wall tiles under a fixed clip and slides it down and up, keeping the physics
 * body as tall as the part still above the base line. Only tilesNode moves: the clip, the body and
 * the gate itself stay put, so the tiles' y position is the one measure of how far the gate has
 * sunk. open() and closed() start the slides and guard each other through isOpen, while update()
 * and the end of each slide call updateShapes() to refit the body.
 */
#include "elements/ButtonGateNode.h"

#include "elements/ActiveButtonElementNode.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/ClippingRectNode.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"

using namespace engine;

namespace {
const char* const kTileImage = "activeButton/wall_tile.png";            // theme image
const char* const kOutlineImage = "activeButton/wall_tile_outline.png"; // theme image
constexpr int kTileCount = 3;
constexpr int kTileZ = 5, kOutlineZ = 2;
// The drawn tile's size, so that a gate whose picture is missing still stands where the
// level needs it.
constexpr float kFallbackTileSide = 40;
constexpr int kAllBits = -1;
} // namespace

ButtonGateNode* ButtonGateNode::create() {
    return createWithInit<ButtonGateNode>();
}

bool ButtonGateNode::init() {
    if (!BaseElementNode::init()) return false;
    isOpen = false;
    clipNode = ClippingRectNode::create(Rect(-kClipWidth / 2, 0, kClipWidth, kClipHeight));
    addChild(clipNode);
    tilesNode = Node::create();
    clipNode->addChild(tilesNode);

    GameManager* gm = GameManager::shared();
    const std::string tileFile = gm->getKeptFilenameForTheme(kTileImage);
    bool tilesMissing = false;
    for (int i = 0; i < kTileCount; ++i) {
        Sprite* tile = Sprite::create(tileFile);
        const Size s = tile ? tile->getContentSize() : Size(kFallbackTileSide, kFallbackTileSide);
        const float y = float(i) * s.height;
        if (tile) {
            tile->setAnchorPoint(Vec2(0.5f, 0));
            tile->setPosition(Vec2(0, y));
            tilesNode->addChild(tile, kTileZ);
        } else {
            tilesMissing = true;
        }
        // The last tile decides both measures. Three tiles 40 high stand at y 0, 40 and 80, which
        // gives a gateHeight of 120; the outline, the body and the slide distance below all depend
        // on it.
        tileWidth = int(s.width);
        gateHeight = int(y + s.height);
    }
    if (tilesMissing)
        logf(LogLevel::Warning, "gate: tile image %s missing, the gate stands undrawn", tileFile.c_str());

    if (Sprite* outline = Sprite::create(gm->getKeptFilenameForTheme(kOutlineImage))) {
        outline->setAnchorPoint(Vec2(0.5f, 0));
        const float h = outline->getContentSize().height;
        // Stretched in height only, to 3 units more than the tiles: for a gate of 120 and a
        // picture 60 high the scale is 123 / 60 = 2.05.
        if (h > 0) outline->setScale(1, (float(gateHeight) + 3) / h);
        tilesNode->addChild(outline, kOutlineZ);
    }

    durationOpenDoor = gm->getValueFromConfig("activeButton", "durationOpenDoor");
    delayToClosed = gm->getValueFromConfig("activeButton", "delayToClosed");

    PhysicsBody* body = PhysicsBody::createBox(Size(float(tileWidth), float(gateHeight)),
                                               PHYSICSBODY_MATERIAL_DEFAULT, Vec2(0, float(gateHeight / 2)));
    initBodyWithTouchSensors(body);
    setPhysicsBody(body);
    scheduleUpdate();
    return true;
}

void ButtonGateNode::open() {
    if (isOpen) return;
    isOpen = true;
    // Two sets of actions are stopped: a rise still running on the tiles, which would pull against
    // the new slide, and the gate's own closing timer.
    tilesNode->stopAllActions();
    stopAllActions();
    tilesNode->runAction(Sequence::create(MoveTo::create(durationOpenDoor, Vec2(0, float(-gateHeight))),
                                          CallFunc::create([this] { updateShapes(); })));
    // The timer runs on the gate, not on tilesNode, so it does not count as tile movement in
    // update(). A delay shorter than the slide turns the tiles back before they are fully down.
    if (delayToClosed > 0)
        runAction(Sequence::create(DelayTime::create(delayToClosed), CallFunc::create([this] { closed(); })));
}

void ButtonGateNode::closed() {
    if (!isOpen) return;
    // Drops a closing timer that is still waiting when closed() is called before its time.
    stopAllActions();
    isOpen = false;
    tilesNode->stopAllActions();
    tilesNode->runAction(Sequence::create(MoveTo::create(durationOpenDoor, Vec2::ZERO),
                                          CallFunc::create([this] { updateShapes(); })));
    // The button is the gate's grandparent, with a holder node between them; under any other
    // parent the gate just closes. isOpen is already false here, so a call back into closed()
    // returns at once.
    Node* holder = getParent();
    if (auto* button = dynamic_cast<ActiveButtonElementNode*>(holder ? holder->getParent() : nullptr))
        button->closed();
}

// Replaces the body's shape with a box that keeps its foot on the base line. With gateHeight 120
// and the tiles at -30, 90 units stay visible and the centre is 60 - 15 = 45, so the box spans 0
// to 90. Fully sunk tiles leave no shape at all.
void ButtonGateNode::updateShapes() {
    PhysicsBody* body = getPhysicsBody();
    if (!body) return;
    body->setEnabled(false);
    body->removeAllShapes();
    const float sunk = tilesNode->getPositionY();
    const int visible = int(float(gateHeight) + sunk);
    if (visible > 0) {
        PhysicsShape* shape =
            PhysicsShape::createBox(Size(float(tileWidth), float(visible)), PHYSICSBODY_MATERIAL_DEFAULT,
                                    Vec2(0, float(gateHeight / 2) + sunk * 0.5f));
        // This shape is made after initBodyWithTouchSensors has run, so its contact mask has to be
        // set here.
        shape->setContactTestBitmask(kAllBits);
        body->addShape(shape);
    }
    body->setEnabled(true);
}

void ButtonGateNode::update(float) {
    // Once the slide has ended this no longer runs, which is why each slide finishes with its own
    // updateShapes() call for the exact end position.
    if (tilesNode->getNumberOfRunningActions() > 0) updateShapes();
}

Rect ButtonGateNode::getClipRect() const {
    return clipNode->getNodeToWorldTransform().applyToRect(clipNode->getClippingRegion());
}
