/*
 * Shows a grid of element icons and stores the picked one as the current tool in the game manager.
 * One icon table serves the grid, the icon lookup and the tool names, so the three agree. Each
 * button carries its kind as its tag; clickMode reads that tag, has the editor redraw its own
 * button and then closes the chooser through anyClick, which also serves Escape.
 */
#include "editor/EditorButtonsLayer.h"

#include "editor/EditorInterfaceLayer.h"
#include "editor/LevelLayer.h"
#include "editor/PopupKeys.h"
#include "elements/ElementKinds.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "game/GameManager.h"
#include "screens/CustomMenuItemImage.h"

#include <iterator>

using namespace engine;

namespace {

// The order here is the order of the grid, left to right and then down. The first entry is also
// the fallback icon for kinds that are not listed, so moving it changes that too.
constexpr EditorKindIcon kIcons[] = {
    {"editor/iconRect.png", elementcode::kRect, "Rect"},
    {"editor/iconRect2.png", elementcode::kRect2, "Bar"},
    {"editor/iconTeleport.png", elementcode::kTeleport, "Teleport"},
    {"editor/iconJump.png", elementcode::kJump, "Jump pad"},
    {"editor/iconTriangle.png", elementcode::kTriangle, "Spikes"},
    {"editor/iconFinish.png", elementcode::kFinish, "Finish"},
    {"editor/iconElevatorLeft.png", elementcode::kEscalatorLeft, "Belt left"},
    {"editor/iconElevatorRight.png", elementcode::kEscalatorRight, "Belt right"},
    {"editor/iconActiveButton.png", elementcode::kActiveButton, "Button"},
    {"editor/iconIce.png", elementcode::kIce, "Ice"},
    {"editor/iconFirePlatform.png", elementcode::kFirePlatform, "Fire"},
    {"editor/iconGum.png", elementcode::kGum, "Gum"},
    {"editor/iconStar.png", elementcode::kStar, "Diamond"},
    {"editor/iconRocket.png", elementcode::kRocket, "Rocket"},
    {"editor/iconWater.png", elementcode::kWater, "Water"},
    {"editor/iconArrow.png", elementcode::kArrow, "Arrow"},
    {"editor/iconLightning.png", elementcode::kLightning, "Lightning"},
    {"editor/iconHero.png", elementcode::kHero, "Hero"},
    {"editor/iconSpikeSurprise.png", elementcode::kSpikeSurprise, "Hidden spikes"},
};

constexpr int kColumns = 3;
constexpr float kPanelWidth = 150, kPanelHeight = 350;

} // namespace

std::span<const EditorKindIcon> editorKindIcons() {
    return kIcons;
}

const char* editorIconForKind(int code) {
    for (const EditorKindIcon& k : kIcons)
        if (k.kind == code) return k.icon;
    return kIcons[0].icon;
}

// Looks in three places: the tools that are no element, then the chooser's labels, then the name
// of any other known kind. A code found in none of them gives "?", so the caller always has
// something to print.
std::string editorToolName(int code) {
    switch (code) {
    case editortool::kDelete:
        return "Delete";
    case editortool::kMove:
        return "Move";
    case editortool::kResize:
        return "Resize";
    default:
        break;
    }
    for (const EditorKindIcon& k : kIcons)
        if (k.kind == code) return k.label;
    const ElementKind* kind = findElementKind(code);
    return kind ? kind->name : "?";
}

EditorButtonsLayer* EditorButtonsLayer::create() {
    return createWithInit<EditorButtonsLayer>();
}

EditorButtonsLayer::~EditorButtonsLayer() {
    removePopupKeys(this, keys);
}

bool EditorButtonsLayer::init() {
    if (!ModalLayer::init()) return false;
    // Drawn at -1, so the dimming stays behind the panel and its buttons.
    addChild(LayerColor::create(Color4B(0, 0, 0, 150)), -1);
    // Escape closes the chooser before the editor hears it.
    keys = addPopupKeys(this, [this](KeyCode k) {
        if (k == KeyCode::KEY_ESCAPE) anyClick(this);
    });
    return true;
}

void EditorButtonsLayer::addButtons(const Vec2& position) {
    const float x = position.x, y = position.y;
    const float height = kPanelHeight;
    LayerColor* white = LayerColor::create(Color4B(255, 255, 255, 255), kPanelWidth + 6, height + 6);
    // White is 156 by 356 and black 150 by 350, set 3 units further right and up, so a white rim 3
    // units wide shows on all four sides. The offsets of the two must change together.
    white->setPosition(Vec2(x - 25, y - 50 - 356 + 25));
    addChild(white);
    LayerColor* black = LayerColor::create(Color4B(0, 0, 0, 255), kPanelWidth, height);
    black->setPosition(Vec2(x - 22, y - 47 - 356 + 25));
    addChild(black);
    Menu* menu = Menu::create();
    menu->setPosition(position);
    const int current = GameManager::shared()->getCurrentEditorMode();
    for (std::size_t i = 0; i < std::size(kIcons); ++i) {
        CustomMenuItemImage* button =
            CustomMenuItemImage::create(kIcons[i].icon, [this](Ref* sender) { clickMode(sender); });
        // A picture that fails to load leaves a gap: places come from the index, so the other
        // buttons do not move up.
        if (!button) continue;
        button->setTag(kIcons[i].kind);
        // Column is i % 3 and row is i / 3, each 50 units apart, with rows going down from 50
        // below the menu. Icon 7 is in column 1, row 2, at (50, -150).
        button->setPosition(
            Vec2(float(int(i) % kColumns * kButtonStep), -float(int(i) / kColumns * kButtonStep) - 50));
        if (kIcons[i].kind == current) button->setColor(Color3B(120, 255, 120));
        menu->addChild(button);
    }
    addChild(menu);
    // What the kind under each icon is called, so nobody has to guess from a 42-unit picture.
    Label* hint = Label::createWithTTF("Choose a kind (E)   Esc closes", "res/fonts/impact.ttf", 14);
    hint->setAnchorPoint(Vec2(0, 1));
    hint->setPosition(Vec2(x - 20, y - 47 - 356 + 25 - 8));
    hint->setTextColor(Color4B(230, 230, 230, 255));
    addChild(hint);
}

void EditorButtonsLayer::clickMode(Ref* sender) {
    auto* button = static_cast<Node*>(sender);
    GameManager* gm = GameManager::shared();
    // Stored before the editor is told, because refreshIcon reads the current tool back from the
    // game manager.
    gm->setCurrentEditorMode(button->getTag());
    if (EditorInterfaceLayer* editor = gm->getEditorInterfaceLayer()) editor->refreshIcon();
    anyClick(sender);
}

void EditorButtonsLayer::anyClick(Ref*) {
    // Called from its own buttons and keys: alive to the frame's end.
    retain();
    autorelease();
    removeFromParent();
}
