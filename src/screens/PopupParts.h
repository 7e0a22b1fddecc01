#pragma once
// What the pause, game-over and level-complete screens share: the tint in the world's colour,
// the bottom gradient, the title, the buttons at height 70, the lower group sliding in from
// below and the upper one from above, and the ways out to the menus or another try.
#include "engine/base/Types.h"
#include "engine/render/MenuItem.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class LayerColor;
class Menu;
class Node;
} // namespace engine

class CustomMenuItemImage;

namespace popup {

constexpr float kSlide = 0.3f;   // seconds, in and out
constexpr float kButtonsY = 70;  // design units
constexpr float kTitleDrop = 50; // title centre below the top
constexpr float kTitleSize = 70;
constexpr uint8_t kShadeOpacity = 100;
// How far the tint and the gradient reach past the screen's edges (design units): the
// level-complete screen's shake moves the whole screen by 10, and no edge may show then.
constexpr float kOverscan = 16;
constexpr const char* kFont = "res/fonts/impact.ttf";

// The level's number over all worlds, 1 to 40.
int levelNumber();
struct Groups {
    engine::LayerColor* shade; // full-screen tint in the theme colour, fading in to 100
    engine::Node* panel;       // lower group, with the theme-tinted gradient rising from the bottom
    engine::Node* content;     // upper group
};
// Adds the three to `layer` in that order.
Groups addGroups(engine::Node* layer, const engine::Size& win);
engine::Label* addTitle(engine::Node* content, const std::string& text, const engine::Size& win);
// Places `panel` two screens below and `content` one screen above, then both slide home.
void slideIn(engine::Node* panel, engine::Node* content, const engine::Size& win);
// A button at (x, kButtonsY) in `menu`; null when its picture is missing.
CustomMenuItemImage* addButton(engine::Menu* menu, const std::string& image, float x,
                               const engine::MenuItem::Callback& callback);

// Sets `pieces` (anchored at their centres, sharing a parent or parents at the same place) side
// by side from left to right, `gap` apart, the whole row centred on x = 0; returns its width.
float placeSideBySide(const std::vector<engine::Node*>& pieces, float gap);

// Scene changes under a fade of `fade` seconds.
void goToLevelGrid(float fade);
void goToWorlds(float fade, bool openingNewWorld);
void replayLevel(float fade);

} // namespace popup
