/*
 * Lays a level's floor as a themed ground picture and a solid box of fixed height, and shows a
 * short-lived level caption. The element is placed by its record first and then lowered by
 * kHeight, which getP1 adds back when the record is read.
 */
#include "elements/LineElementNode.h"

#include "elements/ElementGeometry.h"
#include "elements/ElementKinds.h"
#include "engine/actions/Action.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "services/SafeFormat.h"

using namespace engine;

bool LineElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kLine);
    return true;
}

void LineElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    removeAllChildren();
    GameManager* gm = GameManager::shared();
    const auto place = elementgeometry::rectFromPoints(p1, p2);
    setPosition(place.position);
    extent = Vec2(place.size.width, place.size.height);
    const float width = place.size.width;

    Sprite* ground = Sprite::create(gm->getKeptFilenameForTheme("groundline.png"));
    if (ground) {
        ground->setAnchorPoint(Vec2(0, 1));
        ground->setScale(1.2f);
        addChild(ground);
    }
    // Must be set before the body is made, since the box takes its size from here. A record at y =
    // 100 leaves the position at 60 and the body's top at 100.
    setContentSize(Size(width, kHeight));
    // The top of the body lies on the record's line; the picture hangs down from it.
    setPosition(Vec2(getPositionX(), getPositionY() - kHeight));
    if (ground) ground->setPosition(Vec2(ground->getPositionX(), kHeight));

    PhysicsBody* body = PhysicsBody::createBox(getContentSize());
    initBodyWithTouchSensors(body);
    setPhysicsBody(body);

    // Ten numbers per world, counted from 1: world 0, level 0 shows 01, and world 2, level 4 shows
    // 25.
    const int number = gm->getCurrentWorldIndex() * 10 + gm->getCurrentLevelIndex() + 1;
    const std::string caption = safeformat::withInt(gm->getLocalizedString("Level") + " %02d", number);
    if (Label* label = Label::createWithTTF(caption, "res/fonts/impact.ttf", 50, Size::ZERO,
                                            TextHAlignment::LEFT, TextVAlignment::TOP)) {
        label->setPosition(Vec2(width * 0.5f, -10));
        label->setOpacity(50);
        addChild(label);
        // The caption removes itself after 1.5 s, so it does not stay on as an invisible child.
        label->runAction(
            Sequence::create(DelayTime::create(1.0f), FadeTo::create(0.5f, 0), RemoveSelf::create()));
    }
}
