#pragma once
// The keyboard and gamepad way through a screen. A screen hands the ring its menus (every
// item in them takes part) and any other pressable nodes; the arrow keys and the d-pad move
// the focus to the nearest enabled item in that direction, Enter, Space and the pad's A press
// it, and the ring itself draws the one highlight around the focused item. The first move
// or press with nothing focused lands on the screen's default item. A touch hides the
// highlight until the next key.
//
// The ring is a node: add it to the screen (on top of everything) and it follows the items
// as they slide. It holds the items it was given until it goes.
#include "engine/events/KeyCode.h"
#include "engine/nodes/Node.h"

#include <functional>
#include <vector>

namespace engine {
class DrawNode;
class EventListenerKeyboard;
class EventListenerTouchAllAtOnce;
class Menu;
class MenuItem;
} // namespace engine

class FocusRing : public engine::Node {
  public:
    enum class Direction { Left, Right, Up, Down };

    static FocusRing* create();
    bool init() override;

    // Every item of `menu` as it is when asked (items added later count too). Menu items can
    // be focused while they, their menu and its parents are visible, enabled and on screen.
    void addMenu(engine::Menu* menu);
    // Any other node: `press` runs when it is pressed; `canFocus` (default: visible and on
    // screen) says whether the focus may go there; `onFocus` runs when it gets the focus (a
    // scrolling grid brings it into view).
    void addTarget(engine::Node* node, std::function<void()> press, std::function<bool()> canFocus = {},
                   std::function<void()> onFocus = {});
    // Where the focus goes from `from` in `direction`, whatever the geometry says.
    void setNeighbour(engine::Node* from, Direction direction, engine::Node* to);
    // The item focused first (the screen's main button).
    void setDefault(engine::Node* node) { _default = node; }
    // Asked first about every move; true means the screen used it (the carousel turns on
    // left and right while its Play button or nothing has the focus).
    void setMoveHandler(std::function<bool(Direction)> handler) { _moveHandler = std::move(handler); }

    engine::Node* getFocused() const { return _focused; }
    bool isShown() const { return _shown; }
    // Moves the focus as the key would (false when nothing could take it).
    bool move(Direction direction);
    // Presses the focused item (or focuses the default first); false when nothing was pressed.
    bool press();
    void focus(engine::Node* node);

    // Engine keys that move and press: arrows (the d-pad arrives as arrows); Enter, Space and
    // W (the pad's A arrives as W).
    static bool isPressKey(engine::KeyCode key);

    void update(float dt) override;

  protected:
    ~FocusRing() override;

  private:
    struct Target {
        engine::Node* node; // retained
        std::function<void()> press;
        std::function<bool()> canFocus;
        std::function<void()> onFocus;
    };
    struct Neighbour {
        engine::Node* from;
        Direction direction;
        engine::Node* to;
    };

    std::vector<Target> targets() const;
    const Target* find(const std::vector<Target>& all, engine::Node* node) const;
    bool focusable(const Target& t) const;
    engine::Rect worldBox(engine::Node* node) const;
    void onKeyPressed(engine::KeyCode key);
    void onKeyReleased(engine::KeyCode key);
    void redraw();

    std::vector<engine::Menu*> _menus; // retained
    std::vector<Target> _extra;
    std::vector<Neighbour> _neighbours;
    engine::Node* _default = nullptr;
    engine::Node* _focused = nullptr;
    engine::MenuItem* _held = nullptr; // pressed by a key, waiting for its release
    bool _shown = false;
    float _pulse = 0;
    std::function<bool(Direction)> _moveHandler;
    engine::DrawNode* _highlight = nullptr;
    engine::EventListenerKeyboard* _keys = nullptr;
    engine::EventListenerTouchAllAtOnce* _touches = nullptr;
};
