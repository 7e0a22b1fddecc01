#pragma once
// The block editor's screen: the top bar with the block's buttons (edit or play, save, open,
// new, the endless test play) and the name box, the tool strip, a status line saying what the
// tool is and what undo would do, the key hints, and the drawing surface under them.
#include "engine/nodes/Scene.h"

#include <functional>
#include <string>

namespace engine {
class EditBox;
class Label;
class LayerColor;
class Menu;
class MenuItem;
class Ref;
} // namespace engine

class CustomMenuItemImage;
class LevelLayer;

class EditorInterfaceLayer : public engine::Layer {
  public:
    static constexpr float kBarHeight = 42;
    static constexpr float kHintHeight = 22;
    static constexpr int kElementsTag = 30;
    static constexpr int kPopupTag = 1000;

    // A scene with a physics world that stands still while editing.
    static engine::Scene* createScene();
    static EditorInterfaceLayer* create();
    ~EditorInterfaceLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void addMenu();
    void addEditMenu();
    void addBlockName(const engine::Vec2& position);

    void clickMode(engine::Ref* sender);
    void selectMode(int tool);
    void refreshIcon();
    void clickButtonElements(engine::Ref* sender);
    void clickEdit(engine::Ref* sender);
    void clickSave(engine::Ref* sender);
    void clickNew(engine::Ref* sender);
    void clickOpen(engine::Ref* sender);
    void clickPlay(engine::Ref* sender);
    // Leaves the editor (Escape), after asking when there are unsaved changes.
    void clickQuit(engine::Ref* sender);

    void setNameBlock(const std::string& name);
    std::string getNameBlock() const;

    LevelLayer* getLevelLayer() const { return levelLayer; }
    // A chooser, open list or question is up; the surface leaves keys and wheel alone.
    bool hasPopup() const;
    // The name box has the keyboard.
    bool isTyping() const;
    // Runs `go` at once when the block has no unsaved changes; otherwise asks first, saying
    // what would be lost by `doing` ("open another block").
    void confirmDiscard(const std::string& doing, std::function<void()> go);
    void refreshStatus();
    // A line for the developer for a few seconds (saved, nothing to undo, ...).
    void showMessage(const std::string& text);

  private:
    engine::Size winSize;
    LevelLayer* levelLayer = nullptr;
    engine::Menu* toolMenu = nullptr;
    engine::EditBox* nameBox = nullptr;
    CustomMenuItemImage* editButton = nullptr;
    CustomMenuItemImage* saveButton = nullptr;
    CustomMenuItemImage* openButton = nullptr;
    CustomMenuItemImage* newButton = nullptr;
    CustomMenuItemImage* playButton = nullptr;
    CustomMenuItemImage* elementsButton = nullptr;
    CustomMenuItemImage* deleteButton = nullptr;
    CustomMenuItemImage* moveButton = nullptr;
    CustomMenuItemImage* scaleButton = nullptr;

    engine::Label* statusLabel = nullptr;
    engine::Label* messageLabel = nullptr;
    engine::Label* modeLabel = nullptr;
    engine::LayerColor* scrollThumb = nullptr;
    float scrollTrackBottom = 0, scrollTrackHeight = 0;
    void update(float dt) override;
};
