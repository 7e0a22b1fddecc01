#pragma once
// The open-block pop-up: a pointer under the open button and a panel listing every block of
// the level dictionary; picking one opens it, a tap outside or Escape closes the list.
#include "screens/ModalLayer.h"

namespace engine {
class EventListenerKeyboard;
class LayerColor;
} // namespace engine

class LevelScrollContainer;

class LevelOpenLayer : public ModalLayer {
  public:
    static constexpr float kPanelWidth = 188, kPanelHeight = 408;

    static LevelOpenLayer* create();
    ~LevelOpenLayer() override;
    bool init() override;
    // The pointer's tip at `p` (the open button's lower middle), the panel hanging below it.
    void initForPoint(const engine::Vec2& p);
    // Fills the list with the names of every block, in file order.
    void postInit();
    void close();
    void anyClick(engine::Ref* sender) override { close(); }
    LevelScrollContainer* getScrollContainer() const { return container; }

  private:
    engine::Size panelSize{kPanelWidth, kPanelHeight};
    engine::LayerColor* innerPanel = nullptr;
    LevelScrollContainer* container = nullptr;
    engine::EventListenerKeyboard* keys = nullptr;
};
