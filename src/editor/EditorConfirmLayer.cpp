/*
 * Asks a yes or no question in a panel over the dimmed screen and runs the stored action only on a
 * yes. Buttons and keys end in the same two handlers, clickDiscard and clickKeep. Both take the
 * pop-up off the screen, but only the first calls the action.
 */
#include "editor/EditorConfirmLayer.h"

#include "editor/PopupKeys.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItemLabel.h"

using namespace engine;

namespace {
constexpr const char* kFont = "res/fonts/impact.ttf";
constexpr float kWidth = 420, kHeight = 170;

// Makes a text button with a coloured plate behind it. The plate is 28 wider and 14 taller than
// the text and shifted by half of that, so a text of 100 by 24 gets a plate of 128 by 38 with even
// margins.
MenuItemLabel* button(const std::string& text, const Color4B& fill, const MenuItem::Callback& callback) {
    Label* label = Label::createWithTTF(text, kFont, 20);
    label->setTextColor(Color4B(255, 255, 255, 255));
    MenuItemLabel* item = MenuItemLabel::create(label, callback);
    LayerColor* back =
        LayerColor::create(fill, label->getContentSize().width + 28, label->getContentSize().height + 14);
    back->setPosition(Vec2(-14, -7));
    item->addChild(back, -1);
    return item;
}
} // namespace

EditorConfirmLayer* EditorConfirmLayer::create(const std::string& title, const std::string& question,
                                               std::function<void()> discard) {
    return createWithInit<EditorConfirmLayer>(title, question, std::move(discard));
}

EditorConfirmLayer::~EditorConfirmLayer() {
    removePopupKeys(this, keys);
}

bool EditorConfirmLayer::init(const std::string& title, const std::string& question,
                              std::function<void()> discard) {
    if (!ModalLayer::init()) return false;
    onDiscard = std::move(discard);
    addChild(LayerColor::create(Color4B(0, 0, 0, 160)), -1);
    // Lower left corner of the centred panel; on a screen 960 wide its x is (960 - 420) / 2 = 270.
    // The title, question and button heights are measured from it.
    const Vec2 origin((winSize.width - kWidth) / 2, (winSize.height - kHeight) / 2);
    // Four units larger than the panel and moved by two, so a rim 2 units wide shows around it.
    LayerColor* edge = LayerColor::create(Color4B(255, 200, 90, 255), kWidth + 4, kHeight + 4);
    edge->setPosition(origin - Vec2(2, 2));
    addChild(edge);
    LayerColor* panel = LayerColor::create(Color4B(34, 36, 42, 255), kWidth, kHeight);
    panel->setPosition(origin);
    addChild(panel);
    Label* head = Label::createWithTTF(title, kFont, 22);
    head->setTextColor(Color4B(255, 220, 140, 255));
    head->setPosition(Vec2(winSize.width / 2, origin.y + kHeight - 32));
    addChild(head);
    Label* ask = Label::createWithTTF(question, kFont, 17);
    ask->setTextColor(Color4B(225, 228, 235, 255));
    ask->setPosition(Vec2(winSize.width / 2, origin.y + kHeight - 66));
    addChild(ask);

    MenuItemLabel* discardItem =
        button("Discard (Y)", Color4B(190, 60, 60, 255), [this](Ref* s) { clickDiscard(s); });
    MenuItemLabel* keepItem =
        button("Keep editing (N)", Color4B(70, 110, 170, 255), [this](Ref* s) { clickKeep(s); });
    discardItem->setPosition(Vec2(winSize.width / 2 - 100, origin.y + 40));
    keepItem->setPosition(Vec2(winSize.width / 2 + 90, origin.y + 40));
    Menu* menu = Menu::create(discardItem, keepItem);
    // With the menu at the origin, the buttons' positions are plain layer coordinates like the
    // panel's.
    menu->setPosition(Vec2::ZERO);
    addChild(menu);

    keys = addPopupKeys(this, [this](KeyCode k) {
        if (k == KeyCode::KEY_RETURN || k == KeyCode::KEY_ENTER || k == KeyCode::KEY_Y) {
            clickDiscard(this);
        } else if (k == KeyCode::KEY_ESCAPE || k == KeyCode::KEY_N) {
            clickKeep(this);
        }
    });
    return true;
}

void EditorConfirmLayer::clickDiscard(Ref*) {
    // Gone first, so what follows (the open list, a new block) is not stopped by this pop-up;
    // kept alive to the frame's end, since this runs inside its own button or key listener.
    retain();
    autorelease();
    // Moved into a local, so the call below does not use a member of a layer that has already left
    // the screen.
    std::function<void()> go = std::move(onDiscard);
    removeFromParent();
    // An empty action is allowed and just closes the pop-up; calling an empty std::function would
    // throw.
    if (go) go();
}

// The action is not called here; it goes away with the layer.
void EditorConfirmLayer::clickKeep(Ref*) {
    retain();
    autorelease();
    removeFromParent();
}
