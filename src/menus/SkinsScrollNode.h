#pragma once
// The skins grid: five plates a row in catalogue order, clipped to the lower part of the
// screen, dragged up and down with the finger and gliding on after a fast release. A tap
// (a touch that moved no more than 10 units) chooses the plate under it.
#include "engine/nodes/Node.h"

#include <vector>

namespace engine {
class ClippingRectNode;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
class Event;
} // namespace engine

class SkinButtonNode;

class SkinsScrollNode : public engine::Node {
  public:
    static constexpr float kTapSlop = 10;       // design units
    static constexpr float kGlideDecay = 0.95f; // per tick
    static constexpr float kStopSpeed = 0.1f;   // units per tick

    static SkinsScrollNode* create();
    bool init() override;
    ~SkinsScrollNode() override;

    virtual int getMaxHeight() const { return maxHeight; }
    virtual void setMaxHeight(int height) { maxHeight = height; }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void initItems();
    // Chooses the plate containing `point` (in the grid's coordinates) when it allows it.
    void selectSkin(const engine::Vec2& point, bool goBack);
    void setPositionScroll(const engine::Vec2& position);
    void calculateSpeed(float dt);
    void autoScroll(float dt);
    // Scrolls as little as needed to show the whole plate.
    void scrollToShow(SkinButtonNode* plate);

    // The visible and touchable part of the screen.
    engine::Rect visibleRect() const;
    engine::Node* getItemsNode() const { return itemsNode; }
    engine::Sprite* getSelectionOutline() const { return selectionOutline; }
    float getScrollSpeed() const { return scrollSpeed; }
    const std::vector<SkinButtonNode*>& getPlates() const { return plates; }

  private:
    engine::Size winSize;
    int maxHeight = 0;
    engine::ClippingRectNode* clip = nullptr;
    engine::Node* itemsNode = nullptr;
    engine::Sprite* selectionOutline = nullptr;
    bool isMoved = false;
    float scrollSpeed = 0;
    float lastScrollY = 0; // the grid's y at the previous tick of a drag
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    std::vector<SkinButtonNode*> plates;
};
