#pragma once
// The rows of the open list, one block name each, scrolled by dragging (with a glide after
// the finger lets go) or the mouse wheel. A tap on a row opens that block. The scroll position
// is remembered between openings under the setting "openScrollY".
#include "engine/nodes/Node.h"

#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

class LevelOpenScrollNode : public engine::Node {
  public:
    static constexpr const char* kScrollSetting = "openScrollY";
    static constexpr float kGlideFriction = 0.95f;
    static constexpr float kWheelStep = 40;

    static LevelOpenScrollNode* create(const engine::Size& size);
    ~LevelOpenScrollNode() override;
    bool init(const engine::Size& size);

    void addItems(const std::vector<std::string>& names);
    // y is kept between 0 and the rows' height less the node's.
    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    // Opens the block of the row under `point` (node space).
    void openLevel(const engine::Vec2& point);

    int getMaxHeight() const { return maxHeight; }
    void setMaxHeight(int height) { maxHeight = height; }
    int getBkgColor() const { return bkgColor; }
    void setBkgColor(int grey) { bkgColor = grey; }
    int getPriority() const { return priority; }
    void setPriority(int p) { priority = p; }
    float getScrollSpeed() const { return scrollSpeed; }

  private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void glide(float dt);

    int bkgColor = 40;
    int maxHeight = 0;
    int priority = 0;
    float scrollSpeed = 0;
    float lastSampleY = 0;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::EventListenerCustom* wheelListener = nullptr;
    bool isMoved = false;
};
