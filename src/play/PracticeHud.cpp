/*
 * Builds the practice row of the play scene from code-drawn shapes and a text label, with its
 * content read from the current PracticeRun. init makes the flag button and the label, then fills
 * the text through showDeaths. A click asks the run for a checkpoint and animates the button only
 * when one was taken.
 */
#include "play/PracticeHud.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "game/GameManager.h"
#include "play/PracticeRun.h"
#include "screens/PopupParts.h"
#include "services/SafeFormat.h"

using namespace engine;

namespace {
Color4F toColor(const Color3B& c, float alpha) {
    return Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha);
}

// A round button with a small white flag, in the colours of the pause button across the top.
DrawNode* drawFlagButton(float size, const Color3B& theme) {
    DrawNode* icon = DrawNode::create();
    const float r = size / 2;
    icon->drawDot(Vec2(r, r - 3), r, Color4F(0, 0, 0, 0.18f)); // the drop shadow the pause button has
    icon->drawDot(Vec2(r, r), r, toColor(theme, 1));
    const Color4F ink(1, 1, 1, 1);
    // The flag's offsets are fixed and only the discs follow the size. At size 80, r is 40, so the
    // pole spans x 28 to 32 and y 20 to 60, and the pennant's tip is at (58, 50).
    icon->drawSolidRect(Vec2(r - 12, r - 20), Vec2(r - 8, r + 20), ink);
    const Vec2 pennant[] = {Vec2(r - 8, r + 20), Vec2(r + 18, r + 10), Vec2(r - 8, r)};
    icon->drawSolidPoly(pennant, 3, ink);
    return icon;
}
} // namespace

PracticeHud* PracticeHud::create(NewPlayLevelLayer* layer) {
    return createWithInit<PracticeHud>(layer);
}

bool PracticeHud::init(NewPlayLevelLayer* playLayer) {
    if (!Node::init()) return false;
    layer = playLayer;
    GameManager* gm = GameManager::shared();
    const Size win = Director::getInstance()->getWinSize();
    const float y = win.height - 50;

    button = MenuItem::create([this](Ref*) { clickCheckpoint(); });
    button->setContentSize(Size(kButtonSize, kButtonSize));
    button->setPosition(Vec2(win.width - 80, y));
    button->addChild(drawFlagButton(kButtonSize, gm->getColorTheme1()));
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->addChild(button);
    addChild(menu);

    label = gm->getLabelTTF("", popup::kFont, 34);
    if (label) {
        // The right edge is pinned, so a longer text grows to the left, away from the button.
        label->setAnchorPoint(Vec2(1, 0.5f));
        label->setPosition(Vec2(win.width - 135, y));
        label->setColor(gm->getColorTheme1());
        addChild(label);
    }
    // The run outlives the scene that a restore replaces, so a HUD built again shows the deaths so
    // far.
    showDeaths(PracticeRun::current() ? PracticeRun::current()->getDeaths() : 0);
    return true;
}

void PracticeHud::showDeaths(int deaths) {
    if (!label) return;
    GameManager* gm = GameManager::shared();
    std::string text = gm->getLocalizedString("Practice");
    if (deaths > 0) text += "  " + safeformat::withInt(gm->getLocalizedString("Deaths"), deaths);
    label->setString(text);
}

void PracticeHud::clickCheckpoint() {
    PracticeRun* run = PracticeRun::current();
    if (!run || !run->takeCheckpointByHand(layer) || !button) return;
    // A click during an earlier flash would start from a half-grown button, so that action is
    // stopped and the scale reset before the new one.
    button->stopAllActions();
    button->setScale(1);
    button->runAction(Sequence::create(ScaleTo::create(0.08f, 1.25f), ScaleTo::create(0.12f, 1)));
}
