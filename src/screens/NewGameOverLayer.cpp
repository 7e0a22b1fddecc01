/*
 * Builds the failed-level pop-up in two stages. init sets up only the touch catcher and a delayed
 * call; postInit then adds the frame, the buttons, the attempts line and the back key. Until that
 * call the group pointers and the focus ring are null. addMenu needs the frame first, and it also
 * saves the progress and reports the failure.
 */
#include "screens/NewGameOverLayer.h"

#include "engine/actions/Action.h"
#include "game/GameManager.h"
#include "screens/AttemptsLine.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/FocusRing.h"
#include "screens/PopupParts.h"
#include "services/SafeFormat.h"
#include "services/StatisticManager.h"

using namespace engine;

NewGameOverLayer* NewGameOverLayer::create() {
    return createWithInit<NewGameOverLayer>();
}

bool NewGameOverLayer::init() {
    if (!ModalLayer::init()) return false;
    runAction(Sequence::create(DelayTime::create(kShowDelay), CallFunc::create([this] { postInit(); })));
    return true;
}

void NewGameOverLayer::postInit() {
    // addFrame sets panelNode, so a second call stops here and neither doubles the pieces nor
    // reports the failure twice.
    if (panelNode) return;
    const int n = popup::levelNumber();
    addFrame(safeformat::withInt(GameManager::shared()->getLocalizedString("LevelFailder"), n));
    addMenu();
    // The back key leads where the level-grid button does, once there are buttons to see.
    setBackKey([this] { clickLevelMenu(nullptr); });
}

void NewGameOverLayer::addMenu() {
    const ButtonRow row =
        addButtonRow({{"newMenus/pause/btn_level_menu.png", [this](Ref* s) { clickLevelMenu(s); }},
                      {"newMenus/pause/btn_restart.png", [this](Ref* s) { clickReplay(s); }}});
    // Index 1 is the restart button; a missing picture leaves a null in the row, so the index
    // holds.
    focusRing->setDefault(row.items[1]);
    popup::addAttemptsLine(contentNode, winSize, winSize.height - popup::kAttemptsDrop);
    // The attempt that just failed is kept (a level counts its attempts as it starts them).
    GameManager::shared()->saveLevelsProgressMap();
    StatisticManager::shared()->event(safeformat::withInt("LevelFailder %d", popup::levelNumber()));
}

void NewGameOverLayer::clickLevelMenu(Ref*) {
    popup::goToLevelGrid(kLeaveFade);
}

void NewGameOverLayer::clickReplay(Ref*) {
    popup::replayLevel(kLeaveFade);
}
