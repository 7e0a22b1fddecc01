/*
 * Lays a strip of jelly between two caps and holds the hero on it by setting its speed to 0. The
 * contact handlers share `savedSpeed`: a landing fills it, and the end of contact hands it back
 * and empties it.
 */
#include "elements/GumElementNode.h"

#include "elements/ElementKinds.h"
#include "elements/SolidBody.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "play/HeroNode.h"
#include "services/SoundManager.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {
Sprite* tileAt(const std::string& file, float x) {
    Sprite* s = Sprite::create(file);
    if (!s) return nullptr;
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(Vec2(x, 0));
    return s;
}
float widthOf(const Sprite* s) {
    return s ? s->getContentSize().width : 0;
}
} // namespace

bool GumElementNode::init() {
    if (!BaseElementNode::init()) return false;
    takeKindIdentity(*this, elementcode::kGum);
    savedSpeed = 0;
    return true;
}

void GumElementNode::initWithPoints(const Vec2& p1, const Vec2& p2) {
    const float width = std::trunc(std::fabs(p1.x - p2.x));
    removeAllChildren();
    setPosition(Vec2(std::trunc(std::min(p1.x, p2.x)), std::trunc(std::min(p1.y, p2.y))));

    Sprite* leftCap = tileAt(kLeftCap, 0);
    Sprite* rightCap = tileAt(kRightCap, 0);
    if (leftCap) addChild(leftCap);
    if (rightCap) addChild(rightCap);

    // x is the right end of the strip, right cap included.
    const float capWidth = widthOf(rightCap);
    // The strip starts as the two caps alone and grows until it covers the record. With caps 10
    // wide, tiles 20 wide and a width of 75, x goes 20, 40, 60, 80: tiles stand at 10, 30 and 50,
    // and the right cap moves to 70.
    float x = std::trunc(widthOf(leftCap) + capWidth);
    while (x < width) {
        const std::string file =
            "newThemes/elements/gum/jelly0" + std::to_string(2 + engine::random() % 3) + ".png";
        Sprite* middle = tileAt(file, x - capWidth);
        const float next = std::trunc(x + widthOf(middle));
        if (!middle || next <= x) break; // a missing tile would never fill the strip
        addChild(middle);
        x = next;
    }
    if (rightCap) rightCap->setPosition(Vec2(x - capWidth, 0));

    const Size size(x, std::trunc(leftCap ? leftCap->getContentSize().height : 0));
    setContentSize(size);
    extent = Vec2(size.width, size.height);
    rebuildSensedBox(*this);
}

bool GumElementNode::eventBeginContact(bool heroOnGround) {
    if (!heroOnGround) return true;
    HeroNode* hero = GameManager::shared()->getHeroNode();
    if (!hero) return true;
    const float speed = hero->getHeroSpeed();
    // A further contact while the hero is already stopped reads 0, which must not overwrite the
    // kept speed.
    if (speed != 0) savedSpeed = speed;
    hero->setHeroSpeed(0);
    SoundManager::shared()->gum();
    return true;
}

void GumElementNode::eventEndContact() {
    // Zero means nothing is held; writing it back would stop a hero that never landed here.
    if (savedSpeed == 0) return;
    if (HeroNode* hero = GameManager::shared()->getHeroNode()) hero->setHeroSpeed(savedSpeed);
    savedSpeed = 0;
}
