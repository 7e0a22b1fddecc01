/*
 * Makes a label from the current level's stored attempt count and the localized text, and centres
 * it across the window.
 */
#include "screens/AttemptsLine.h"

#include "engine/render/Label.h"
#include "game/GameManager.h"
#include "screens/PopupParts.h"
#include "services/SafeFormat.h"

using namespace engine;

namespace popup {

Label* addAttemptsLine(Node* content, const Size& win, float y, float size) {
    GameManager* gm = GameManager::shared();
    const int attempts = gm->getAttemptsForLevel(gm->getCurrentLevelName());
    Label* line =
        gm->getLabelTTF(safeformat::withInt(gm->getLocalizedString("Attempts"), attempts), kFont, size);
    // Without a content node the label goes back to the caller unplaced and with no parent.
    if (!line || !content) return line;
    line->setPosition(Vec2(win.width / 2, y));
    content->addChild(line);
    return line;
}

} // namespace popup
