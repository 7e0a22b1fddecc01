/*
 * Builds the end screen of a practice attempt in one go: title, death count, three buttons, a
 * caption and the back key. The caption belongs to the lower group, so it slides in with the
 * button it names. Two of the buttons go straight to a shared exit, while playing for real first
 * changes the practice settings. Nothing here writes a level's status.
 */
#include "screens/PracticeCompleteLayer.h"

#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "game/GameManager.h"
#include "game/PlayOptions.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/FocusRing.h"
#include "screens/PopupParts.h"
#include "services/SafeFormat.h"

using namespace engine;

namespace {
constexpr float kCaptionSize = 30;
// This comes to 156. A line of size 30 centred there spans roughly 141 to 171, above the pictures,
// which end at 130.
constexpr float kCaptionY = popup::kButtonsY + 86; // the buttons' pictures reach 60 above their centre
} // namespace

PracticeCompleteLayer* PracticeCompleteLayer::create(int deaths) {
    return createWithInit<PracticeCompleteLayer>(deaths);
}

bool PracticeCompleteLayer::init(int deaths) {
    if (!ModalLayer::init()) return false;
    GameManager* gm = GameManager::shared();
    addFrame(gm->getLocalizedString("PracticeComplete"));
    const float mid = winSize.width / 2;
    if (Label* line = gm->getLabelTTF(safeformat::withInt(gm->getLocalizedString("Deaths"), deaths),
                                      popup::kFont, 44)) {
        line->setPosition(Vec2(mid, winSize.height * 0.6f));
        contentNode->addChild(line);
    }

    const ButtonRow row =
        addButtonRow({{"newMenus/pause/btn_level_menu.png", [this](Ref* s) { clickLevelMenu(s); }},
                      {"newMenus/pause/btn_restart.png", [this](Ref* s) { clickPracticeAgain(s); }},
                      {"newMenus/pause/btn_resume.png", [this](Ref* s) { clickPlayForReal(s); }}});
    buttonsMenu = row.menu;
    // The middle of three buttons stands at mid, so one kButtonGap to the right is the third.
    // Without the text the button still works.
    if (Label* caption = gm->getLabelTTF(gm->getLocalizedString("PlayForReal"), popup::kFont, kCaptionSize)) {
        // Over the button it names, clear of the button's picture.
        caption->setPosition(Vec2(mid + kButtonGap, kCaptionY));
        panelNode->addChild(caption);
    }
    focusRing->setDefault(row.items[2]);
    setBackKey([this] { clickLevelMenu(nullptr); });
    return true;
}

void PracticeCompleteLayer::clickLevelMenu(Ref*) {
    popup::goToLevelGrid(kLeaveFade);
}

void PracticeCompleteLayer::clickPracticeAgain(Ref*) {
    popup::replayLevel(kLeaveFade);
}

void PracticeCompleteLayer::clickPlayForReal(Ref*) {
    // Both settings have to change before replayLevel, which creates the new play scene at once.
    playoptions::forcePractice(std::nullopt);
    playoptions::setRememberedPractice(false);
    popup::replayLevel(kLeaveFade);
}
