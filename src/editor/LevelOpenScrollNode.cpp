/*
 * Slides a column of block names under a fixed window and opens the one tapped. Rows are laid from
 * the top downward, so raising the node's y brings later ones into sight; that y is the scroll
 * position shared by dragging, gliding and the wheel. While a touch is held its movement is
 * sampled every tick, and on release the last sample becomes the glide's starting speed. A touch
 * that never moved opens a row and closes the pop-up.
 */
#include "editor/LevelOpenScrollNode.h"

#include "editor/LevelOpenLayer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/InputQueue.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/storage/UserDefault.h"
#include "game/GameManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
constexpr const char* kSampleKey = "sampleSpeed";
constexpr const char* kGlideKey = "glide";
constexpr float kTick = 1.0f / 60.0f;
constexpr int kRowTag = 5;
} // namespace

LevelOpenScrollNode* LevelOpenScrollNode::create(const Size& size) {
    return createWithInit<LevelOpenScrollNode>(size);
}

LevelOpenScrollNode::~LevelOpenScrollNode() {
    getEventDispatcher().removeHeldEventListeners({touchListener, wheelListener});
}

bool LevelOpenScrollNode::init(const Size& size) {
    if (!Node::init()) return false;
    setContentSize(size);
    touchListener = EventListenerTouchOneByOne::create();
    touchListener->retain();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    touchListener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    touchListener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    touchListener->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);
    wheelListener = EventListenerCustom::create(InputQueue::kMouseScrollEvent, [this](EventCustom* e) {
        // A glide still running would keep pulling the list away from where the wheel puts it, so
        // it stops first. A positive wheel value lowers y, back towards the first row.
        unschedule(kGlideKey);
        setPositionY(getPositionY() - *static_cast<float*>(e->getUserData()) * kWheelStep);
        UserDefault::getInstance()->setIntegerForKey(kScrollSetting, int(getPositionY()));
    });
    wheelListener->retain();
    getEventDispatcher().addEventListenerWithFixedPriority(wheelListener, -2);
    return true;
}

void LevelOpenScrollNode::addItems(const std::vector<std::string>& names) {
    removeAllChildren();
    maxHeight = 0;
    const float width = getContentSize().width, height = getContentSize().height;
    const std::string& current =
        static_cast<const GameManager*>(GameManager::shared())->getCurrentLevelName();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The bundled face rather than a system one: the list reads the same on every machine.
        Label* label = Label::createWithTTF(names[i], "res/fonts/impact.ttf", 20);
        label->setScale(0.9f);
        const float rowHeight = std::round(label->getContentSize().height * 0.9f * 1.5f);
        // The block being edited stands out, so the list says where one is.
        const int grey = i % 2 ? bkgColor - 10 : bkgColor;
        const Color4B fill = names[i] == current ? Color4B(40, 80, 130, 255)
                                                 : Color4B(uint8_t(grey), uint8_t(grey), uint8_t(grey), 255);
        LayerColor* row = LayerColor::create(fill, width, rowHeight);
        // In a window 400 high with rows of 30, the bottoms lie at 370, 340 and so on, going below
        // zero once the window is full. rowHeight is already whole, so summing it in an int leaves
        // no gaps.
        row->setPosition(Vec2(0, height - float(maxHeight) - rowHeight));
        row->setTag(kRowTag);
        label->setPosition(Vec2(width / 2, rowHeight / 2));
        label->setTextColor(Color4B(235, 235, 235, 255));
        row->addChild(label);
        addChild(row, 5);
        maxHeight += int(rowHeight);
    }
    // Restored only after the rows are laid, because the upper limit in setPosition is computed
    // from maxHeight.
    setPositionY(float(UserDefault::getInstance()->getIntegerForKey(kScrollSetting, int(getPositionY()))));
}

void LevelOpenScrollNode::setPosition(const Vec2& position) {
    const float most = float(maxHeight) - getContentSize().height;
    // The lower limit is applied last, so it wins when the rows are shorter than the window: 300
    // of rows in 400 makes `most` -100, and y still comes out as 0.
    Node::setPosition(Vec2(position.x, std::max(0.0f, std::min(position.y, most))));
}

bool LevelOpenScrollNode::onTouchBegan(Touch* touch) {
    isMoved = false;
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size s = getContentSize();
    // The window stays put while the node moves, so in node space it starts at -y: scrolled by 120
    // with a height of 400, it spans -120 to 280. Touches outside it are not claimed.
    if (!Rect(0, -getPositionY(), s.width, s.height).containsPoint(p)) return false;
    unschedule(kGlideKey);
    scrollSpeed = 0;
    lastSampleY = getPositionY();
    // The speed is the distance covered in the latest tick, not an average, so a finger that rests
    // before lifting leaves 0 and the list stays where it is.
    schedule(
        [this](float) {
            scrollSpeed = getPositionY() - lastSampleY;
            lastSampleY = getPositionY();
        },
        kTick, kSampleKey);
    return true;
}

void LevelOpenScrollNode::onTouchMoved(Touch* touch) {
    isMoved = true;
    setPositionY(getPositionY() + touch->getDelta().y);
}

void LevelOpenScrollNode::onTouchEnded(Touch* touch) {
    const bool tapped = !isMoved;
    // The sampler has to end before the glide starts, or it would overwrite the fading speed with
    // the glide's own movement.
    unschedule(kSampleKey);
    schedule([this](float dt) { glide(dt); }, kTick, kGlideKey);
    UserDefault::getInstance()->setIntegerForKey(kScrollSetting, int(getPositionY()));
    if (!tapped) return;
    // Found before opening: opening replaces the block, and closing takes this node with it.
    LevelOpenLayer* popup = nullptr;
    for (Node* n = getParent(); n && !popup; n = n->getParent())
        popup = dynamic_cast<LevelOpenLayer*>(n);
    openLevel(convertToNodeSpace(touch->getLocation()));
    if (popup) popup->close();
}

void LevelOpenScrollNode::glide(float) {
    if (scrollSpeed == 0) {
        unschedule(kGlideKey);
        return;
    }
    setPositionY(getPositionY() + scrollSpeed);
    scrollSpeed *= kGlideFriction;
    // Friction alone would never reach 0, so small speeds are cut off. A start of 10 a tick falls
    // below 0.1 after 90 ticks, about a second and a half.
    if (scrollSpeed > -0.1f && scrollSpeed < 0.1f) scrollSpeed = 0;
}

void LevelOpenScrollNode::openLevel(const Vec2& point) {
    for (Node* row : getChildren()) {
        if (row->getTag() != kRowTag || row->getChildren().empty()) continue;
        if (!row->getBoundingBox().containsPoint(point)) continue;
        if (auto* label = dynamic_cast<Label*>(row->getChildren().at(0)))
            GameManager::shared()->openBlock(label->getString().c_str());
        return;
    }
}
