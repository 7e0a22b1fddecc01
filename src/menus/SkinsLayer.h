#pragma once
// The skins screen: the world's menu background and back button, the "Skins" title and the
// scrolling grid of skins. Choosing a skin wears it and returns to the carousel.
#include "engine/events/KeyCode.h"
#include "screens/BaseMenuLayer.h"

namespace engine {
class Event;
class EventListenerKeyboard;
} // namespace engine

class FocusRing;
class SkinsScrollNode;

class SkinsLayer : public BaseMenuLayer {
  public:
    static engine::Scene* createScene();
    static SkinsLayer* create();
    bool init() override;
    ~SkinsLayer() override;

    void onKeyPressed(engine::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void clickBack(engine::Ref* sender) override;

    SkinsScrollNode* getScrollNode() const { return scrollNode; }
    FocusRing* getFocusRing() const { return focusRing; }

  private:
    engine::EventListenerKeyboard* keyboardListener = nullptr;
    SkinsScrollNode* scrollNode = nullptr;
    FocusRing* focusRing = nullptr;
};
