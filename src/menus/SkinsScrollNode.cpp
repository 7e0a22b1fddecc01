/*
 * Lays the skins out in a grid and turns touches into scrolling or a choice. Everything that
 * scrolls hangs under itemsNode, whose y is the scroll offset, kept between 0 and maxHeight by
 * setPositionScroll(). While a finger is down, calculateSpeed() samples the movement each tick; on
 * release autoScroll() takes over with the last sample. isMoved tells a drag from a tap, and a tap
 * goes to selectSkin() in itemsNode's coordinates.
 */
#include "menus/SkinsScrollNode.h"

#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/HitTest.h"
#include "engine/render/ClippingRectNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/TransitionFade.h"
#include "game/GameManager.h"
#include "menus/NewSelectWorldLayer.h"
#include "menus/SkinButtonNode.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
// The two keys name the scheduled callbacks so that each can be stopped on its own.
const char* const kCalculateSpeed = "calculateSpeed";
const char* const kAutoScroll = "autoScroll";
constexpr int kColumns = 5;
constexpr float kRowStep = 170;

// `present` tells a missing key from one whose text is empty; both return an empty string.
std::string textOf(const ValueMap& entry, const char* key, bool& present) {
    const Value* v = entry.find(key);
    present = v != nullptr;
    return v ? v->asString() : std::string();
}
} // namespace

SkinsScrollNode* SkinsScrollNode::create() {
    return createWithInit<SkinsScrollNode>();
}

SkinsScrollNode::~SkinsScrollNode() {
    if (touchListener) {
        getEventDispatcher().removeEventListener(touchListener);
        touchListener->release();
    }
}

Rect SkinsScrollNode::visibleRect() const {
    // On a screen 640 high this reaches from 0 up to 450, leaving the top for the title.
    return Rect(0, 0, winSize.width, winSize.height / 2 + 130);
}

bool SkinsScrollNode::init() {
    if (!Node::init()) return false;
    // visibleRect() and initItems() both read winSize, so it is set before either is used.
    winSize = Director::getInstance()->getWinSize();
    maxHeight = 0;
    scrollSpeed = 0;
    // Drawing is cut to the grid's part of the screen; only one container moves when it scrolls.
    clip = ClippingRectNode::create(visibleRect());
    addChild(clip);
    itemsNode = Node::create();
    clip->addChild(itemsNode);

    touchListener = EventListenerTouchOneByOne::create();
    // This node holds its own reference, given back in the destructor after the listener is
    // removed.
    touchListener->retain();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);
    initItems();
    return true;
}

// Without a list of skins the grid stays empty and maxHeight stays 0, so it can't scroll. Entries
// that aren't maps are skipped without using up a place, since `i` counts only the plates made.
void SkinsScrollNode::initItems() {
    GameManager* gm = GameManager::shared();
    selectionOutline = Sprite::create("newMenus/skins/skins_plashka_select_outline.png");
    if (selectionOutline) itemsNode->addChild(selectionOutline, 10);
    PlistDict* dict = gm->getSkinsDict();
    const Value* list = dict ? dict->get().find("skins") : nullptr;
    if (!list || list->getType() != Value::Type::VECTOR) return;
    const float w = winSize.width, h = winSize.height;
    int i = 0;
    for (const Value& v : list->asValueVector()) {
        if (v.getType() != Value::Type::MAP) continue;
        const ValueMap& entry = v.asValueMap();
        bool hasFile = false, hasSpine = false, hasOpen = false, hasName = false;
        const std::string filename = textOf(entry, "filename", hasFile);
        const std::string spine = textOf(entry, "spineFilename", hasSpine);
        const std::string isOpen = textOf(entry, "isOpen", hasOpen);
        const std::string name = textOf(entry, "name", hasName);
        // A skin is locked when the key is missing or reads exactly "false"; other text opens it.
        const bool open = hasOpen && isOpen != "false";
        SkinButtonNode* plate = SkinButtonNode::create();
        if (!plate) continue;
        itemsNode->addChild(plate);
        plates.push_back(plate);
        const int c = i % kColumns, r = i / kColumns;
        // Five columns sit on the sixths of the width, and rows go down by 170. On a 960 by 640
        // screen the first plate is at (160, 360) and the sixth at (160, 190).
        const Vec2 at(std::trunc(w * float(c + 1) / 6), std::trunc(h / 2 + 210 - float(r + 1) * kRowStep));
        plate->setPosition(at);
        // The name must be set before addIcon(), which looks up the social skins by it.
        plate->setName(name);
        if (hasName && name == gm->getSkinName() && selectionOutline) selectionOutline->setPosition(at);
        plate->addIcon(hasFile ? "un" + filename : hasSpine ? spine : "un", open);
        // The last plate placed wins, and it is in the lowest row. At y -150 it gives 250, the
        // offset that lifts that row to y 100. A single row gives a negative number, which
        // setPositionScroll() turns into no scrolling.
        maxHeight = int(std::trunc(100 - at.y));
        ++i;
    }
}

bool SkinsScrollNode::onTouchBegan(Touch* touch, Event*) {
    isMoved = false;
    if (!isTouchOnNode(*this, touch, visibleRect())) return false;
    unschedule(kAutoScroll);
    // A new touch measures its own speed: a sample left from an earlier drag would make a tap
    // after a glide fling the grid.
    scrollSpeed = 0;
    // The first speed sample is measured from here, not from where an earlier drag ended.
    lastScrollY = itemsNode->getPositionY();
    schedule([this](float dt) { calculateSpeed(dt); }, 0, kCalculateSpeed);
    return true;
}

void SkinsScrollNode::onTouchMoved(Touch* touch, Event*) {
    // Once set, this holds for the rest of the touch, so a finger that comes back to its start is
    // still a drag.
    if (touch->getLocation().distance(touch->getStartLocation()) > kTapSlop) isMoved = true;
    const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    setPositionScroll(Vec2(itemsNode->getPositionX(), itemsNode->getPositionY() + dy));
}

void SkinsScrollNode::onTouchEnded(Touch* touch, Event*) {
    if (!isMoved) {
        // Keep the grid alive through a choice that replaces the scene.
        retain();
        selectSkin(itemsNode->convertToNodeSpace(touch->getLocation()), true);
        release();
    }
    unschedule(kCalculateSpeed);
    // The glide starts after a tap too; with a speed of 0 its first tick just stops it.
    schedule([this](float dt) { autoScroll(dt); }, 0, kAutoScroll);
}

void SkinsScrollNode::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

void SkinsScrollNode::setPositionScroll(const Vec2& p) {
    // The order matters: the lower limit is applied last, so a negative maxHeight still ends at 0.
    float y = std::min(p.y, float(maxHeight));
    y = std::max(y, 0.0f);
    itemsNode->setPosition(Vec2(p.x, y));
}

void SkinsScrollNode::calculateSpeed(float) {
    const float y = itemsNode->getPositionY();
    scrollSpeed = y - lastScrollY;
    lastScrollY = y;
}

void SkinsScrollNode::autoScroll(float) {
    // Speed is units per tick, cut by 5% after each move. A release at 10 glides for 90 ticks and
    // about 198 units, unless the grid reaches an end first; below 0.1 it is set to 0 and the next
    // tick unschedules.
    if (scrollSpeed == 0) {
        unschedule(kAutoScroll);
        return;
    }
    setPositionScroll(Vec2(itemsNode->getPositionX(), itemsNode->getPositionY() + scrollSpeed));
    scrollSpeed *= kGlideDecay;
    if (scrollSpeed > -kStopSpeed && scrollSpeed < kStopSpeed) scrollSpeed = 0;
}

void SkinsScrollNode::scrollToShow(SkinButtonNode* plate) {
    if (!plate) return;
    const Rect view = visibleRect();
    // The 8 units leave a small margin around the plate. With the view's top at 450, a plate 100
    // high at screen y 420 reaches 478, so the grid moves down by 28.
    const float half = plate->getContentSize().height / 2 + 8;
    const float screenY = plate->getPositionY() + itemsNode->getPositionY();
    float y = itemsNode->getPositionY();
    if (screenY + half > view.getMaxY()) y -= screenY + half - view.getMaxY();
    if (screenY - half < view.getMinY()) y += view.getMinY() - (screenY - half);
    // A glide still running would carry the plate away again.
    scrollSpeed = 0;
    unschedule(kAutoScroll);
    setPositionScroll(Vec2(itemsNode->getPositionX(), y));
}

void SkinsScrollNode::selectSkin(const Vec2& point, bool goBack) {
    for (SkinButtonNode* plate : plates) {
        if (!plate->getIsAvailable() && !plate->getIsSocial()) continue;
        const Size s = plate->getContentSize();
        // A plate's position is its centre, so the box starts half a size below and to the left.
        const Rect box(plate->getPosition() - Vec2(s.width / 2, s.height / 2), s);
        if (!box.containsPoint(point)) continue;
        // For a locked social skin this opens the page and unlocks it, and the code below then
        // wears it in the same tap.
        if (!plate->click()) continue;
        if (selectionOutline) selectionOutline->setPosition(plate->getPosition());
        GameManager::shared()->setSkin(plate->getName());
        if (goBack) {
            Director::getInstance()->replaceScene(
                TransitionFade::create(0.3f, NewSelectWorldLayer::createScene(false)));
        }
        return;
    }
}
