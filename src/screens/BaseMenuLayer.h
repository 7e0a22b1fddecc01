#pragma once
// Base of the full-screen menu screens: the current world's themed background and a back
// button whose destination each screen decides.
#include "engine/nodes/Scene.h"

namespace engine {
class Menu;
class MenuItem;
class Ref;
} // namespace engine

class BaseMenuLayer : public engine::Layer {
  public:
    bool init() override;
    virtual void clickBack(engine::Ref* sender) = 0;

    // The world's menu background (its "gradient", "tile" and "gradient3" pictures) under
    // `parent`; nothing for a world the themes file does not have.
    static void addThemedBackground(engine::Node* parent, const engine::Size& winSize, int worldIndex);

    engine::MenuItem* getBackButton() const { return backButton; }
    // The menu holding the back button (screens hand it to their focus ring).
    engine::Menu* getBackMenu() const { return backMenu; }

  protected:
    engine::Size winSize;
    engine::MenuItem* backButton = nullptr;
    engine::Menu* backMenu = nullptr;
};
