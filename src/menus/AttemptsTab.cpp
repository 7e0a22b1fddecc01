/*
 * Builds a pill behind a centred line of text: init makes the label first, sizes the pill from the
 * label's measured width, then adds the pill before the text so the text draws on top.
 */
#include "menus/AttemptsTab.h"

#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "game/GameManager.h"
#include "menus/NewSelectLevelLayer.h"
#include "screens/PopupParts.h"
#include "services/SafeFormat.h"

#include <algorithm>

using namespace engine;

AttemptsTab* AttemptsTab::create(int attempts) {
    return createWithInit<AttemptsTab>(attempts);
}

bool AttemptsTab::init(int attempts) {
    if (!Node::init()) return false;
    GameManager* gm = GameManager::shared();
    Label* text = gm->getLabelTTF(safeformat::withInt(gm->getLocalizedString("Attempts"), attempts),
                                  popup::kFont, kFontSize);
    if (!text) return false;
    const float r = kHeight / 2;
    // The half width is never under r, so short text still gets a full pill. Text 60 wide gives
    // 36, and the round ends bring the whole pill to 100.
    const float half = std::max(text->getContentSize().width / 2 + 6, r);
    const Color3B c = NewSelectLevelLayer::kNumberColor;
    const Color4F ink(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
    DrawNode* pill = DrawNode::create();
    pill->drawSolidRect(Vec2(-half, -r), Vec2(half, r), ink);
    pill->drawDot(Vec2(-half, 0), r, ink);
    pill->drawDot(Vec2(half, 0), r, ink);
    addChild(pill);
    text->setPosition(Vec2::ZERO);
    text->setColor(Color3B::WHITE);
    addChild(text);
    return true;
}
