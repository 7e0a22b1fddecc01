#pragma once
// The level grid of the current world: ten plates in two rows with the level's number and
// its best diamonds, its attempts and the best run's time under it, closed levels greyed and
// unpressable, the world's title, the practice switch and a back button. A plate starts its
// level; the back button and key return to the carousel.
#include "engine/events/KeyCode.h"
#include "engine/nodes/Scene.h"

#include <string>

namespace engine {
class Event;
class EventListenerKeyboard;
class Label;
class Menu;
class Ref;
} // namespace engine

class CustomMenuItemImage;
class FocusRing;
class PracticeToggle;

class NewSelectLevelLayer : public engine::Layer {
  public:
    static constexpr engine::Color3B kClosedTint{166, 166, 166};
    static constexpr engine::Color3B kNumberColor{153, 129, 145};
    static constexpr float kBestTimeSize = 26;
    static constexpr engine::Color3B kBestTimeColor{96, 74, 90};
    static constexpr float kToggleLeft = 40; // the practice switch's left edge
    static constexpr float kTitleGap = 16;   // at least between the title and the switch

    static engine::Scene* createScene();
    static NewSelectLevelLayer* create();
    bool init() override;
    ~NewSelectLevelLayer() override;

    void clickLevel(engine::Ref* sender);
    void clickBack(engine::Ref* sender);
    void onKeyPressed(engine::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // Plate n (1..10), or null.
    CustomMenuItemImage* getPlate(int number) const;
    CustomMenuItemImage* getBackButton() const { return backButton; }
    FocusRing* getFocusRing() const { return focusRing; }
    PracticeToggle* getPracticeToggle() const { return practiceToggle; }
    engine::Label* getTitle() const { return title; }

  private:
    void addBestTime(engine::Node* plate, const std::string& levelName);
    engine::Size winSize;
    engine::EventListenerKeyboard* keyboardListener = nullptr;
    engine::Menu* menu = nullptr;
    CustomMenuItemImage* backButton = nullptr;
    FocusRing* focusRing = nullptr;
    PracticeToggle* practiceToggle = nullptr;
    engine::Label* title = nullptr;
};
