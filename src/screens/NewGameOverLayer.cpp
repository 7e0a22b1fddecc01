#include "screens/NewGameOverLayer.h"

#include "engine/actions/Action.h"
#include "engine/events/EventListener.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "game/GameManager.h"
#include "screens/AttemptsLine.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/FocusRing.h"
#include "screens/PopupParts.h"
#include "screens/ScreenKeys.h"
#include "services/SafeFormat.h"
#include "services/StatisticManager.h"

using namespace engine;

NewGameOverLayer* NewGameOverLayer::create() {
    return createWithInit<NewGameOverLayer>();
}

NewGameOverLayer::~NewGameOverLayer() {
    removeScreenKeyListener(this, keyboardListener);
}

bool NewGameOverLayer::init() {
    if (!ModalLayer::init()) return false;
    runAction(Sequence::create(DelayTime::create(kShowDelay), CallFunc::create([this] { postInit(); })));
    return true;
}

void NewGameOverLayer::postInit() {
    if (panelNode) return;
    const popup::Groups groups = popup::addGroups(this, winSize);
    shadeLayer = groups.shade;
    panelNode = groups.panel;
    contentNode = groups.content;
    focusRing = FocusRing::create();
    addChild(focusRing, 1000);
    addMenu();
    popup::slideIn(panelNode, contentNode, winSize);
    // The back key leads where the level-grid button does, once there are buttons to see.
    keyboardListener = addScreenKeyListener(
        this, [](KeyCode, Event*) {},
        [this](KeyCode key, Event*) {
            if (key == KeyCode::KEY_BACK) clickLevelMenu(nullptr);
        });
}

void NewGameOverLayer::addMenu() {
    const float mid = winSize.width / 2;
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    popup::addButton(menu, "newMenus/pause/btn_level_menu.png", mid - 75,
                     [this](Ref* s) { clickLevelMenu(s); });
    CustomMenuItemImage* replay = popup::addButton(menu, "newMenus/pause/btn_restart.png", mid + 75,
                                                   [this](Ref* s) { clickReplay(s); });
    panelNode->addChild(menu);
    focusRing->addMenu(menu);
    focusRing->setDefault(replay);

    const int n = popup::levelNumber();
    popup::addTitle(contentNode,
                    safeformat::withInt(GameManager::shared()->getLocalizedString("LevelFailder"), n),
                    winSize);
    popup::addAttemptsLine(contentNode, winSize, winSize.height - popup::kAttemptsDrop);
    // The attempt that just failed is kept (a level counts its attempts as it starts them).
    GameManager::shared()->saveLevelsProgressMap();
    StatisticManager::shared()->event(safeformat::withInt("LevelFailder %d", n));
}

void NewGameOverLayer::clickLevelMenu(Ref*) {
    popup::goToLevelGrid(kLeaveFade);
}

void NewGameOverLayer::clickReplay(Ref*) {
    popup::replayLevel(kLeaveFade);
}
