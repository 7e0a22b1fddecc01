#include "screens/PracticeCompleteLayer.h"

#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "game/GameManager.h"
#include "game/PlayOptions.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/FocusRing.h"
#include "screens/PopupParts.h"
#include "screens/ScreenKeys.h"
#include "services/SafeFormat.h"

using namespace engine;

namespace {
constexpr float kButtonGap = 150;
constexpr float kCaptionSize = 30;
} // namespace

PracticeCompleteLayer* PracticeCompleteLayer::create(int deaths) {
    return createWithInit<PracticeCompleteLayer>(deaths);
}

PracticeCompleteLayer::~PracticeCompleteLayer() {
    removeScreenKeyListener(this, keyboardListener);
}

bool PracticeCompleteLayer::init(int deaths) {
    if (!ModalLayer::init()) return false;
    GameManager* gm = GameManager::shared();
    const popup::Groups groups = popup::addGroups(this, winSize);
    panelNode = groups.panel;
    contentNode = groups.content;
    popup::addTitle(contentNode, gm->getLocalizedString("PracticeComplete"), winSize);
    const float mid = winSize.width / 2;
    if (Label* line = gm->getLabelTTF(safeformat::withInt(gm->getLocalizedString("Deaths"), deaths),
                                      popup::kFont, 44)) {
        line->setPosition(Vec2(mid, winSize.height * 0.6f));
        contentNode->addChild(line);
    }

    buttonsMenu = Menu::create();
    buttonsMenu->setPosition(Vec2::ZERO);
    popup::addButton(buttonsMenu, "newMenus/pause/btn_level_menu.png", mid - kButtonGap,
                     [this](Ref* s) { clickLevelMenu(s); });
    popup::addButton(buttonsMenu, "newMenus/pause/btn_restart.png", mid,
                     [this](Ref* s) { clickPracticeAgain(s); });
    CustomMenuItemImage* real = popup::addButton(buttonsMenu, "newMenus/pause/btn_resume.png",
                                                 mid + kButtonGap, [this](Ref* s) { clickPlayForReal(s); });
    panelNode->addChild(buttonsMenu);
    if (Label* caption = gm->getLabelTTF(gm->getLocalizedString("PlayForReal"), popup::kFont, kCaptionSize)) {
        caption->setPosition(Vec2(mid + kButtonGap, popup::kButtonsY + 70));
        panelNode->addChild(caption);
    }
    focusRing = FocusRing::create();
    addChild(focusRing, 1000);
    focusRing->addMenu(buttonsMenu);
    focusRing->setDefault(real);
    popup::slideIn(panelNode, contentNode, winSize);
    keyboardListener = addScreenKeyListener(
        this, [](KeyCode, Event*) {},
        [this](KeyCode key, Event*) {
            if (key == KeyCode::KEY_BACK) clickLevelMenu(nullptr);
        });
    return true;
}

void PracticeCompleteLayer::clickLevelMenu(Ref*) {
    popup::goToLevelGrid(kLeaveFade);
}

void PracticeCompleteLayer::clickPracticeAgain(Ref*) {
    popup::replayLevel(kLeaveFade);
}

void PracticeCompleteLayer::clickPlayForReal(Ref*) {
    playoptions::forcePractice(std::nullopt);
    playoptions::setRememberedPractice(false);
    popup::replayLevel(kLeaveFade);
}
