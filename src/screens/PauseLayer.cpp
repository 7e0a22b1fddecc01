/*
 * Builds the pause pop-up and runs its way back to play. The play button sits in the upper group
 * and the other three in the lower one, all in one focus ring. clickPlay starts a slide out and
 * queues the resume on the layer itself, so stayOpen can still cancel it by stopping the layer's
 * actions. The closing flag tells the two states apart.
 */
#include "screens/PauseLayer.h"

#include "engine/actions/Action.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "game/GameManager.h"
#include "play/NewPlayInterfaceLayer.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/FocusRing.h"
#include "screens/PopupParts.h"
#include "services/SafeFormat.h"

using namespace engine;

PauseLayer* PauseLayer::create() {
    return createWithInit<PauseLayer>();
}

bool PauseLayer::init() {
    if (!ModalLayer::init()) return false;
    GameManager* gm = GameManager::shared();
    // The number is padded to two digits, so level 7 shows as 07. The frame comes before addMenu,
    // which uses contentNode and focusRing.
    addFrame(safeformat::withInt(safeformat::literal(gm->getLocalizedString("Level")) + " %02d",
                                 popup::levelNumber()));
    addMenu();
    return true;
}

void PauseLayer::addMenu() {
    Menu* playMenu = Menu::create();
    playMenu->setPosition(Vec2::ZERO);
    CustomMenuItemImage* play =
        CustomMenuItemImage::create("newMenus/pause/play.png", [this](Ref* s) { clickPlay(s); });
    if (play) {
        play->setPosition(Vec2(80, winSize.height - popup::kTitleDrop));
        playMenu->addChild(play);
    }
    contentNode->addChild(playMenu);
    focusRing->addMenu(playMenu);

    addButtonRow({{"newMenus/pause/btn_main_menu.png", [this](Ref* s) { clickWorldMenu(s); }},
                  {"newMenus/pause/btn_level_menu.png", [this](Ref* s) { clickLevelMenu(s); }},
                  {"newMenus/pause/btn_restart.png", [this](Ref* s) { clickReplay(s); }}});
    // Going on playing is what a pause is most often left for.
    focusRing->setDefault(play);
}

// Reverses the slide in: the lower group drops two screens, the upper one rises one, and the tint
// fades to nothing. Running actions are stopped first, since an unfinished slide in would pull the
// groups the other way.
void PauseLayer::clickPlay(Ref*) {
    closing = true;
    shadeLayer->stopAllActions();
    panelNode->stopAllActions();
    contentNode->stopAllActions();
    shadeLayer->runAction(FadeTo::create(popup::kSlide, 0));
    panelNode->runAction(MoveTo::create(popup::kSlide, Vec2(0, -2 * winSize.height)));
    contentNode->runAction(MoveTo::create(popup::kSlide, Vec2(0, winSize.height)));
    // Clearing the layer's own actions keeps a second press from queuing a second resume. The
    // level resumes only after the slide, and the layer removes itself last because the callback
    // still uses it.
    stopAllActions();
    runAction(Sequence::create(DelayTime::create(popup::kSlide), CallFunc::create([this] { unpause(); }),
                               RemoveSelf::create(true)));
}

void PauseLayer::stayOpen() {
    if (!closing) return;
    closing = false;
    // This drops the pending resume and removal together. The groups then slide home from wherever
    // they had got to.
    stopAllActions();
    shadeLayer->stopAllActions();
    shadeLayer->runAction(FadeTo::create(popup::kSlide, popup::kShadeOpacity));
    for (Node* group : {panelNode, contentNode}) {
        group->stopAllActions();
        group->runAction(MoveTo::create(popup::kSlide, Vec2::ZERO));
    }
}

void PauseLayer::unpause() {
    if (NewPlayInterfaceLayer* play = GameManager::shared()->getNewPlayInterfaceLayer()) play->unpause();
}

void PauseLayer::clickWorldMenu(Ref*) {
    popup::goToWorlds(kLeaveFade, false);
}

void PauseLayer::clickLevelMenu(Ref*) {
    popup::goToLevelGrid(kLeaveFade);
}

void PauseLayer::clickReplay(Ref*) {
    popup::replayLevel(kLeaveFade);
}
