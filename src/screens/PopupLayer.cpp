/*
 * Supplies the common frame, button row and back key for the pop-ups over a level. A subclass
 * calls addFrame after ModalLayer::init and before addButtonRow, which needs the panel and focus
 * ring made there. What it adds to either group later rides along with the slide.
 */
#include "screens/PopupLayer.h"

#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/FocusRing.h"
#include "screens/PopupParts.h"
#include "screens/ScreenKeys.h"

using namespace engine;

namespace {
constexpr int kFocusRingZ = 1000; // over everything the pop-up adds later
}

PopupLayer::~PopupLayer() {
    // The listener goes with the layer, so no key press can reach a callback that still points to
    // it.
    removeScreenKeyListener(this, keyboardListener);
}

Label* PopupLayer::addFrame(const std::string& title) {
    const popup::Groups groups = popup::addGroups(this, winSize);
    shadeLayer = groups.shade;
    panelNode = groups.panel;
    contentNode = groups.content;
    Label* label = popup::addTitle(contentNode, title, winSize);
    focusRing = FocusRing::create();
    addChild(focusRing, kFocusRingZ);
    popup::slideIn(panelNode, contentNode, winSize);
    return label;
}

PopupLayer::ButtonRow PopupLayer::addButtonRow(const std::vector<RowButton>& buttons) {
    ButtonRow row;
    row.menu = Menu::create();
    row.menu->setPosition(Vec2::ZERO);
    // On a screen 960 wide, three buttons start at 480 - 150 = 330 and stand at 330, 480 and 630.
    const float first = winSize.width / 2 - kButtonGap * (float(buttons.size()) - 1) / 2;
    // A missing picture still takes up its slot, so the other buttons keep their places and
    // indices.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        row.items.push_back(
            popup::addButton(row.menu, buttons[i].image, first + kButtonGap * float(i), buttons[i].callback));
    panelNode->addChild(row.menu);
    focusRing->addMenu(row.menu);
    return row;
}

void PopupLayer::setBackKey(std::function<void()> onBack) {
    // Dropping the earlier listener first means that setting the key again replaces the action
    // instead of running both.
    removeScreenKeyListener(this, keyboardListener);
    keyboardListener = addScreenKeyListener(
        this, [](KeyCode, Event*) {},
        [onBack = std::move(onBack)](KeyCode key, Event*) {
            if (key == KeyCode::KEY_BACK) onBack();
        });
}
