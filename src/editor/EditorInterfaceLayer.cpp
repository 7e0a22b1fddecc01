/*
 * Builds the block editor's screen around one level layer and turns button presses into changes of
 * that layer and of the shared game state. The chosen tool is kept in the game manager: clickMode
 * writes it, and refreshIcon and refreshStatus read it back to redraw. Actions that would lose
 * work go through confirmDiscard, which runs them at once or hands them to a question pop-up.
 * Pop-ups opened here share one tag, and the handlers that save, switch mode, open something or
 * leave do nothing while hasPopup finds it.
 */
#include "editor/EditorInterfaceLayer.h"

#include "editor/EditorBlock.h"
#include "editor/EditorButtonsLayer.h"
#include "editor/EditorConfirmLayer.h"
#include "editor/LevelLayer.h"
#include "editor/LevelOpenLayer.h"
#include "editor/PlayInterfaceLayer.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/EditBox.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "engine/render/TransitionFade.h"
#include "game/GameFiles.h"
#include "game/GameManager.h"
#include "game/PlayerFile.h"
#include "screens/CustomMenuItemImage.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr const char* kFont = "res/fonts/impact.ttf";
const Color3B kOn(90, 230, 110);
const Color4B kBackground(26, 29, 36, 255);
const Color4B kBar(30, 30, 30, 255);
const Color4B kText(225, 228, 235, 255);
const Color4B kDim(150, 156, 168, 255);
constexpr float kGravity = -2000;
constexpr int kSubsteps = 10;
constexpr float kMessageSeconds = 4;

const char* const kEditHints =
    "drag draw   1 kind   E kinds   7 move   8 resize   9 delete   F flip   Space play   P play from here   "
    "Ctrl+Z undo   Ctrl+Shift+Z redo   Ctrl+S save   wheel PgUp PgDn Home End";
const char* const kPlayHints = "tap or W jump   R start again   Space, P or Esc back to editing";

// Strips spaces at both ends and keeps those inside: "  ab " has its first letter at 2 and its
// last at 3, so 2 characters are kept. Text of nothing but spaces must return early, since substr
// throws when the start is npos.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

Label* makeLabel(const std::string& text, float size, const Color4B& color) {
    Label* label = Label::createWithTTF(text, kFont, size);
    label->setTextColor(color);
    return label;
}

} // namespace

Scene* EditorInterfaceLayer::createScene() {
    Scene* scene = Scene::createWithPhysics();
    if (PhysicsWorld* world = scene->getPhysicsWorld()) {
        world->setGravity(Vec2(0, kGravity));
        world->setSubsteps(kSubsteps);
        // The world starts at speed 0, so the simulation stands still while a block is being laid
        // out.
        world->setSpeed(0);
    }
    if (EditorInterfaceLayer* layer = create()) {
        scene->addChild(layer);
        // Bodies live in the block's coordinates, so scrolling the view does not move them.
        if (PhysicsWorld* world = scene->getPhysicsWorld(); world && layer->getLevelLayer())
            world->setFrameNode(layer->getLevelLayer());
    }
    return scene;
}

EditorInterfaceLayer* EditorInterfaceLayer::create() {
    return createWithInit<EditorInterfaceLayer>();
}

EditorInterfaceLayer::~EditorInterfaceLayer() {
    // The game manager was handed this layer in init, so it has to be withdrawn before the layer
    // is gone.
    GameManager::shared()->unsetEditorInterfaceLayer(this);
}

void EditorInterfaceLayer::onEnter() {
    Layer::onEnter();
    // Closing the window asks about unsaved changes as Escape does.
    Director::getInstance()->setQuitRequestHandler([this] {
        // True lets the window close. With a pop-up already open the request is refused without
        // stacking a second question on it.
        if (!levelLayer->hasUnsavedChanges()) return true;
        if (!hasPopup()) clickQuit(nullptr);
        return false;
    });
}

void EditorInterfaceLayer::onExit() {
    // The handler captures this layer, so it must not stay with the director after the layer
    // leaves the scene.
    Director::getInstance()->setQuitRequestHandler({});
    Layer::onExit();
}

bool EditorInterfaceLayer::init() {
    if (!Layer::init()) return false;
    GameManager* gm = GameManager::shared();
    winSize = Director::getInstance()->getWinSize();
    gm->setEditorInterfaceLayer(this);
    // Starting from the shipped dictionary would make the next save drop every block saved in
    // an earlier session.
    editorblock::useWritableLevelDict();
    // The element list is shared game state and is what gets saved, so elements left over from an
    // earlier screen must not end up in this block.
    if (ElementArray* elements = gm->getElements()) elements->get().clear();

    addChild(LayerColor::create(kBackground), -100);
    levelLayer = LevelLayer::create();
    addChild(levelLayer);
    addMenu();
    addEditMenu();
    addBlockName(Vec2(winSize.width - 400, winSize.height - 21));

    statusLabel = makeLabel("", 14, kText);
    statusLabel->setAnchorPoint(Vec2(0, 0.5f));
    statusLabel->setPosition(Vec2(52, winSize.height - 13));
    addChild(statusLabel, 10);
    modeLabel = makeLabel("", 13, kDim);
    modeLabel->setAnchorPoint(Vec2(0, 0.5f));
    modeLabel->setPosition(Vec2(52, winSize.height - 31));
    addChild(modeLabel, 10);

    LayerColor* hintStrip = LayerColor::create(Color4B(18, 18, 20, 230), winSize.width, kHintHeight);
    addChild(hintStrip, 5);
    Label* hints = makeLabel(kEditHints, 12, kDim);
    // refreshStatus finds the label by this name to swap the editing hints for the playing ones.
    hints->setName("hints");
    hints->setAnchorPoint(Vec2(0, 0.5f));
    hints->setPosition(Vec2(8, kHintHeight / 2));
    addChild(hints, 6);
    messageLabel = makeLabel("", 15, Color4B(255, 230, 140, 255));
    messageLabel->setAnchorPoint(Vec2(0.5f, 0));
    messageLabel->setPosition(Vec2(winSize.width / 2, kHintHeight + 8));
    addChild(messageLabel, 20);

    // Where the view is in the block, on the right edge: a tall block stays easy to find one's way in.
    scrollTrackBottom = kHintHeight + 6;
    // The track runs between the hint strip and the top bar with 6 units free at each end, hence
    // the 12.
    scrollTrackHeight = winSize.height - kBarHeight - kHintHeight - 12;
    LayerColor* track = LayerColor::create(Color4B(255, 255, 255, 20), 6, scrollTrackHeight);
    track->setPosition(Vec2(winSize.width - 9, scrollTrackBottom));
    addChild(track, 5);
    scrollThumb = LayerColor::create(Color4B(255, 255, 255, 90), 6, 20);
    scrollThumb->setPosition(Vec2(winSize.width - 9, scrollTrackBottom));
    addChild(scrollThumb, 6);

    // Runs after the labels and the level layer exist, because it ends in refreshStatus, which
    // writes to them.
    refreshIcon();
    // Makes the block as it stands now the saved state, so a freshly opened editor does not ask
    // about unsaved changes.
    levelLayer->markSaved();
    refreshStatus();
    scheduleUpdate();
    return true;
}

void EditorInterfaceLayer::addMenu() {
    LayerColor* bar = LayerColor::create(kBar, winSize.width, kBarHeight);
    bar->setPosition(Vec2(0, winSize.height - kBarHeight));
    addChild(bar, 1);
    editButton = CustomMenuItemImage::create("editor/iconEdit.png", [this](Ref* s) { clickEdit(s); });
    saveButton = CustomMenuItemImage::create("editor/iconSave.png", [this](Ref* s) { clickSave(s); });
    openButton = CustomMenuItemImage::create("editor/iconOpen.png", [this](Ref* s) { clickOpen(s); });
    newButton = CustomMenuItemImage::create("editor/iconNew.png", [this](Ref* s) { clickNew(s); });
    playButton = CustomMenuItemImage::create("editor/iconPlay.png", [this](Ref* s) { clickPlay(s); });
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    // Without the edit picture the bar's height stands in for the button size, so the other
    // buttons still get sensible places.
    const Size size = editButton ? editButton->getContentSize() : Size(kBarHeight, kBarHeight);
    const float w = size.width, y = winSize.height - 0.5f * size.height;
    int slot = 0;
    for (CustomMenuItemImage* b : {editButton, saveButton, openButton, newButton}) {
        if (b) {
            // Slots count from the right edge, with each button centred in its slot: 42 units wide
            // on a 960 screen, the edit button is at 939 and the save button at 897.
            b->setPosition(Vec2(winSize.width - (0.5f + float(slot)) * w, y));
            menu->addChild(b);
        }
        // Counted for a missing button as well, so the others keep their usual places.
        ++slot;
    }
    if (playButton) {
        playButton->setPosition(Vec2(winSize.width / 2, y));
        playButton->setColor(kOn);
        menu->addChild(playButton);
    }
    if (editButton) editButton->setColor(kOn);
    addChild(menu, 2);
}

void EditorInterfaceLayer::addEditMenu() {
    elementsButton =
        CustomMenuItemImage::create(editorIconForKind(GameManager::shared()->getCurrentEditorMode()),
                                    [this](Ref* s) { clickButtonElements(s); });
    deleteButton = CustomMenuItemImage::create("editor/iconDel.png", [this](Ref* s) { clickMode(s); });
    moveButton = CustomMenuItemImage::create("editor/iconMove.png", [this](Ref* s) { clickMode(s); });
    scaleButton = CustomMenuItemImage::create("editor/iconScale.png", [this](Ref* s) { clickMode(s); });
    toolMenu = Menu::create();
    toolMenu->setPosition(Vec2::ZERO);
    const Size size = elementsButton ? elementsButton->getContentSize() : Size(kBarHeight, kBarHeight);
    const float w = size.width, y = winSize.height - 0.5f * size.height;
    // The slot is the button's centre in button widths from the left edge. With 42-unit buttons
    // the elements button is at 21 and the move button at 357; the room between them holds the
    // status texts, which start at 52.
    const struct {
        CustomMenuItemImage* button;
        int tag;
        float slot;
        const char* key;
    } tools[] = {{elementsButton, kElementsTag, 0.5f, "1"},
                 {moveButton, editortool::kMove, 8.5f, "7"},
                 {scaleButton, editortool::kResize, 9.5f, "8"},
                 {deleteButton, editortool::kDelete, 10.5f, "9"}};
    for (const auto& t : tools) {
        if (!t.button) continue;
        // The elements button's tag is a placeholder for now: refreshIcon replaces it with the
        // code of the current tool before init is done.
        t.button->setTag(t.tag);
        t.button->setPosition(Vec2(t.slot * w, y));
        toolMenu->addChild(t.button);
        // Each tool says its key, so the strip teaches the shortcuts.
        Label* key = makeLabel(t.key, 11, Color4B(255, 255, 255, 200));
        // Anchored at its lower right corner, so the key sits just inside the lower right corner
        // of the button whatever its width.
        key->setAnchorPoint(Vec2(1, 0));
        key->setPosition(Vec2(t.slot * w + 0.5f * w - 3, winSize.height - size.height + 1));
        addChild(key, 3);
    }
    addChild(toolMenu, 2);
}

void EditorInterfaceLayer::addBlockName(const Vec2& position) {
    nameBox = EditBox::create(Size(200, 30), "editor/whiteRect.png");
    nameBox->setAnchorPoint(Vec2(0, 0.5f));
    nameBox->setPosition(position);
    nameBox->setPlaceHolder("enter name");
    nameBox->setFont(kFont, 18);
    nameBox->setFontColor(Color3B(70, 70, 70));
    nameBox->setMaxLength(40);
    addChild(nameBox, 3);
}

// The sender's tag is the tool to select. All four buttons go back to white first, so one at most
// is lit; a null sender, which selectMode passes for a button that failed to load, leaves the tool
// unchanged.
void EditorInterfaceLayer::clickMode(Ref* sender) {
    for (CustomMenuItemImage* b : {elementsButton, deleteButton, moveButton, scaleButton})
        if (b) b->setColor(Color3B::WHITE);
    auto* button = static_cast<Node*>(sender);
    if (!button) return;
    button->setColor(kOn);
    GameManager::shared()->setCurrentEditorMode(button->getTag());
    refreshStatus();
}

// Goes through the button's own handler, so the highlight, the stored tool and the status line
// change together. Other codes are ignored.
void EditorInterfaceLayer::selectMode(int tool) {
    switch (tool) {
    case editortool::kDelete:
        clickMode(deleteButton);
        break;
    case editortool::kMove:
        clickMode(moveButton);
        break;
    case editortool::kResize:
        clickMode(scaleButton);
        break;
    case kElementsTag:
        clickMode(elementsButton);
        break;
    default:
        break;
    }
}

void EditorInterfaceLayer::refreshIcon() {
    if (!elementsButton) return;
    const int tool = GameManager::shared()->getCurrentEditorMode();
    // The tag has to be set before clickMode below, which stores the button's tag as the current
    // tool; an old tag would undo the choice just made.
    elementsButton->setTag(tool);
    elementsButton->setNormalImageFile(editorIconForKind(tool));
    clickMode(elementsButton);
}

void EditorInterfaceLayer::clickButtonElements(Ref* sender) {
    if (hasPopup() || !levelLayer->getEditMode()) return;
    // A null sender means the elements button, so the chooser can be opened without a click on it.
    auto* from = sender ? static_cast<Node*>(sender) : elementsButton;
    EditorButtonsLayer* chooser = EditorButtonsLayer::create();
    chooser->addButtons(from->getPosition() + Vec2(10, 0));
    // The tag is what hasPopup searches for. The same number as drawing order puts the chooser
    // over the bar and the labels.
    addChild(chooser, kPopupTag, kPopupTag);
}

void EditorInterfaceLayer::clickEdit(Ref*) {
    if (hasPopup()) return;
    levelLayer->setEditMode(!levelLayer->getEditMode());
    // The button's colour, the hints and the status text all depend on the mode.
    refreshStatus();
}

void EditorInterfaceLayer::clickSave(Ref*) {
    if (hasPopup()) return;
    const std::string name = getNameBlock();
    // The name is the key the block is stored under, so the cursor is put in the name box instead
    // of saving.
    if (name.empty()) {
        showMessage("Name the block first: type it in the box at the top, then save");
        nameBox->beginEditing();
        return;
    }
    // A trial run is ended first, so the block is saved from edit mode.
    if (!levelLayer->getEditMode()) clickEdit(nullptr);
    GameManager* gm = GameManager::shared();
    // On failure it returns before markSaved: the changes still count as unsaved, and leaving the
    // block still asks.
    if (!gm->saveBlock(name.c_str())) {
        showMessage("Could not write " + playerfile::pathFor(gamefiles::kLevelDictFile) +
                    "; nothing was saved");
        return;
    }
    gm->setCurrentLevelName(name);
    levelLayer->markSaved();
    showMessage("Saved \"" + name + "\" (" + std::to_string(gm->getElements()->get().size()) +
                " elements) to " + playerfile::pathFor(gamefiles::kLevelDictFile));
    refreshStatus();
}

void EditorInterfaceLayer::clickNew(Ref*) {
    if (hasPopup()) return;
    confirmDiscard("start a new block", [this] {
        // clickEdit does nothing while a pop-up is open. It works here because the question
        // removes itself before it runs this action.
        if (!levelLayer->getEditMode()) clickEdit(nullptr);
        setNameBlock("");
        levelLayer->newBlock();
        refreshStatus();
    });
}

void EditorInterfaceLayer::clickOpen(Ref* sender) {
    if (hasPopup()) return;
    confirmDiscard("open another block", [this, sender] {
        if (!levelLayer->getEditMode()) clickEdit(nullptr);
        Node* from = sender ? static_cast<Node*>(sender) : openButton;
        // The list opens from a point a little below the button's centre, 12.6 units for a button
        // 42 high. Without a button it falls back to a point near the upper right corner.
        const Vec2 at =
            from ? getPosition() + from->getPosition() - Vec2(0, 0.3f * from->getContentSize().height)
                 : Vec2(winSize.width - 100, winSize.height - 30);
        LevelOpenLayer* open = LevelOpenLayer::create();
        open->initForPoint(at);
        addChild(open, kPopupTag, kPopupTag);
        open->postInit();
    });
}

void EditorInterfaceLayer::clickPlay(Ref*) {
    if (hasPopup()) return;
    confirmDiscard("leave for the endless test play", [] {
        // The test play shares this element list, so the editor's elements are dropped before its
        // scene is created on the next line.
        if (ElementArray* elements = GameManager::shared()->getElements()) elements->get().clear();
        Director::getInstance()->replaceScene(
            TransitionFade::create(0.3f, PlayInterfaceLayer::createScene(true)));
    });
}

void EditorInterfaceLayer::clickQuit(Ref*) {
    if (hasPopup()) return;
    confirmDiscard("quit", [] { Director::getInstance()->end(); });
}

// Sets the box and the game state's level name together, so the two do not drift apart when a
// block is opened or cleared.
void EditorInterfaceLayer::setNameBlock(const std::string& name) {
    nameBox->setText(name);
    GameManager::shared()->setCurrentLevelName(name);
    refreshStatus();
}

// Trimmed, so a name of only spaces counts as no name both when saving and in the question about
// unsaved changes.
std::string EditorInterfaceLayer::getNameBlock() const {
    return trimmed(nameBox->getText());
}

bool EditorInterfaceLayer::hasPopup() const {
    return getChildByTag(kPopupTag) != nullptr;
}

bool EditorInterfaceLayer::isTyping() const {
    return nameBox && nameBox->isEditing();
}

// Runs the action at once when nothing would be lost. Otherwise the pop-up takes it over and runs
// it on Discard; Keep editing drops it. Callers check hasPopup first, so there is one question at
// a time.
void EditorInterfaceLayer::confirmDiscard(const std::string& doing, std::function<void()> go) {
    if (!levelLayer->hasUnsavedChanges()) {
        go();
        return;
    }
    const std::string name = getNameBlock().empty() ? "this block" : "\"" + getNameBlock() + "\"";
    EditorConfirmLayer* ask = EditorConfirmLayer::create("Unsaved changes in " + name,
                                                         "Discard them and " + doing + "?", std::move(go));
    addChild(ask, kPopupTag, kPopupTag);
}

void EditorInterfaceLayer::refreshStatus() {
    // There is nothing to write to until init has made the level layer and the status label.
    if (!statusLabel || !levelLayer) return;
    const bool editing = levelLayer->getEditMode();
    // Play from here starts play without this layer's button, so the mode's looks follow here.
    if (editButton) editButton->setColor(editing ? kOn : Color3B::WHITE);
    if (auto* hints = static_cast<Label*>(getChildByName("hints")))
        hints->setString(editing ? kEditHints : kPlayHints);
    const EditorHistory& history = levelLayer->getHistory();
    std::string status = editing ? "Tool: " + editorToolName(GameManager::shared()->getCurrentEditorMode())
                                 : std::string("Trying the block out");
    if (levelLayer->hasUnsavedChanges()) status += "   (unsaved)";
    statusLabel->setString(status);
    // Names the step each key would change, for example "undo: place rect", with the redo part
    // added only when a step can be redone.
    std::string undo = history.undoCount() ? "undo: " + history.undoName() : std::string("nothing to undo");
    if (history.redoCount()) undo += "   redo: " + history.redoName();
    modeLabel->setString(undo);
}

void EditorInterfaceLayer::showMessage(const std::string& text) {
    logf(LogLevel::Info, "Editor: %s", text.c_str());
    messageLabel->stopAllActions();
    messageLabel->setString(text);
    messageLabel->setVisible(true);
    // Cancels the timer of the message before. Without this, a message shown 3 seconds after
    // another would vanish after 1 second instead of 4.
    messageLabel->unschedule("hideMessage");
    messageLabel->scheduleOnce([this](float) { messageLabel->setVisible(false); }, kMessageSeconds,
                               "hideMessage");
}

void EditorInterfaceLayer::update(float) {
    // The thumb spans the view within everything the view may show.
    const float bottom = levelLayer->getViewBottom(), height = levelLayer->getViewHeight();
    const float floor = -LevelLayer::kBelowFloor;
    // The range reaches 100 above the block, or to the upper edge of the view when that is higher,
    // so scrolling past the block stretches it.
    const float top = std::max(levelLayer->getBlockTop() + 100, bottom + height);
    // At least 1, because the two lines below divide by it.
    const float span = std::max(1.0f, top - floor);
    // The thumb takes the same share of the track as the view does of the range: a view of 500 in
    // a range of 2000 on a track of 400 gives 100. The minimum of 12 keeps it visible beside a
    // very tall block.
    const float thumb = std::max(12.0f, scrollTrackHeight * height / span);
    const float at = std::clamp((bottom - floor) / span, 0.0f, 1.0f) * (scrollTrackHeight - thumb);
    scrollThumb->setContentSize(Size(6, thumb));
    scrollThumb->setPositionY(scrollTrackBottom + std::round(at));
}
