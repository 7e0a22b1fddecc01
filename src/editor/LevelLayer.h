#pragma once
// The block editor's drawing surface: the grid, the elements being edited, touches that place,
// delete, move and resize them, strip drags that move everything above a point, the editor's
// keys, scrolling through a tall block, and trying the block out with the real hero and physics.
// Every change it makes goes through its history, so each one can be undone and redone.
#include "editor/EditorHistory.h"
#include "engine/events/KeyCode.h"
#include "engine/nodes/Scene.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class DrawNode;
class Event;
class EventListenerCustom;
class EventListenerKeyboard;
class EventListenerTouchAllAtOnce;
class Label;
class Touch;
} // namespace engine

class BaseElementNode;
class HeroNode;

// Tools besides the kind codes (13 to 36) that place their kind.
namespace editortool {
constexpr int kDelete = 17;
constexpr int kMove = 18;
constexpr int kResize = 19;
} // namespace editortool

class LevelLayer : public engine::Layer {
  public:
    static constexpr int kJumpImpulse = 725;
    static constexpr float kPlayCameraY = 300; // where the hero is kept on screen while playing
    static constexpr float kStripEdge = 40;    // x at or below (or 920 and above): a strip drag
    static constexpr float kWheelStep = 60;    // block units per wheel notch
    static constexpr float kArrowStep = 100;   // block units per Up / Down
    static constexpr float kBelowFloor = 64;   // how far under y = 0 the view may go (the floor)

    static LevelLayer* create();
    ~LevelLayer() override;
    bool init() override;

    virtual bool getEditMode() const { return editMode; }
    void setEditMode(bool edit);

    // The element of the current tool's kind from (x1, y1) to (x2, y2), added and listed; null
    // for equal points or a tool that is no kind.
    BaseElementNode* addElement(int x1, int y1, int x2, int y2);
    // Removes every listed element whose position lies in the rectangle the two points span.
    void delElement(int x1, int y1, int x2, int y2);
    void newBlock();
    void flipBlock();
    // The block of the game state's level dictionary, ready for editing; its history starts
    // afresh and it counts as saved.
    void openBlock(const std::string& name);

    // ---- history ----
    bool undo();
    bool redo();
    const EditorHistory& getHistory() const { return history; }
    // The listed elements as the writer stores them (kind name, own points), in list order.
    static BlockRecords currentRecords();
    // The block as it stands is what was last opened or saved.
    void markSaved();
    bool hasUnsavedChanges() const;

    // ---- trying it out ----
    // Play as the Space key starts it: the block's hero, every element run.
    void startPlay() { setEditMode(false); }
    // Play with the hero set at the view's lower edge, where the developer is looking.
    void startPlayFromHere();
    // Back to the start of the attempt: hero and elements reset (the R key).
    void resetPlay();
    HeroNode* getHero() const;

    // ---- the view ----
    // The lowest block y in sight and the height of the visible part (under the top bar).
    float getViewBottom() const;
    float getViewHeight() const;
    void scrollBy(float blockUnits);
    void scrollToBottom();
    void scrollToTop();
    // The top edge of the highest element, 0 without any.
    float getBlockTop() const;

    void update(float dt) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onKeyPressed(engine::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    engine::Vec2 getTouchStart() const { return touchStart; }
    engine::Vec2 getTouchCurrent() const { return touchCurrent; }

  private:
    void applyRecords(const BlockRecords& records);
    void recordChange(const std::string& what);
    void refreshGrid();
    void refreshPreview();
    void clampView();
    void setViewBottom(float blockY);
    bool editingKey(engine::KeyCode key);
    bool touchOnScreenChrome(const engine::Vec2& screenPoint) const;
    void finishMove();
    void keepFurniture(const std::function<void()>& emptyTheSurface);
    void quietHero();

    engine::Size winSize;
    bool editMode = true;
    bool jumpHeld = false;
    bool altHeld = false;
    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;
    engine::EventListenerKeyboard* keyboardListener = nullptr;
    engine::Vec2 dragAnchor;
    engine::Vec2 touchStart;
    engine::Vec2 touchCurrent;
    BaseElementNode* selected = nullptr;

    EditorHistory history;
    BlockRecords savedRecords; // as last opened or saved
    BlockRecords beforeTouch;  // the block when the current touch began
    BlockRecords beforePlay;   // the block as drawn, while it is being tried out
    float viewBeforePlay = 0;  // the layer's y when play began
    bool trialSetUp = false;   // play from here has put the hero in place and kept the drawn block
    engine::Vec2 dragAnchorStart;
    engine::Vec2 moveStart;    // selected's position when the move began
    int activeTouch = -1;      // the first touch, the only one the surface follows
    bool editingTouch = false; // the first touch began while editing, and edits
    bool ctrlHeld = false;
    bool shiftHeld = false;
    engine::DrawNode* grid = nullptr;
    engine::DrawNode* preview = nullptr;
    std::vector<engine::Label*> rowLabels; // y marks on the left wall, reused as the view moves
    float gridDrawnFor = -1e9f;            // the view bottom the grid was drawn for
    engine::EventListenerCustom* wheelListener = nullptr;
};
