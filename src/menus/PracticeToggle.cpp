#include "menus/PracticeToggle.h"

#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "game/GameManager.h"
#include "game/PlayOptions.h"
#include "menus/NewSelectLevelLayer.h"
#include "screens/PopupParts.h"
#include "services/SoundManager.h"

using namespace engine;

namespace {
constexpr float kRadius = PracticeToggle::kHeight / 2;
constexpr float kBox = 16; // the tick box's half size

Color4F toColor(const Color3B& c, float alpha) {
    return Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha);
}
} // namespace

PracticeToggle* PracticeToggle::create() {
    return createWithInit<PracticeToggle>();
}

bool PracticeToggle::init() {
    if (!MenuItem::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    shape = DrawNode::create();
    addChild(shape);
    GameManager* gm = GameManager::shared();
    label = gm->getLabelTTF(gm->getLocalizedString("Practice"), popup::kFont, 34);
    if (label) {
        label->setAnchorPoint(Vec2(0, 0.5f));
        const float left = kRadius + 2 * kBox + 6;
        label->setPosition(Vec2(left, kRadius));
        // Some languages' word is longer than the pill: it is drawn smaller rather than past it.
        const float room = kWidth - left - kRadius / 2, width = label->getContentSize().width;
        if (width > room) label->setScale(room / width);
        addChild(label);
    }
    on = playoptions::rememberedPractice();
    redraw();
    return true;
}

void PracticeToggle::activate() {
    if (!isEnabled()) return;
    on = !on;
    playoptions::setRememberedPractice(on);
    SoundManager::shared()->playSoundButton();
    redraw();
    MenuItem::activate();
}

void PracticeToggle::redraw() {
    // On, the pill takes the grid's ink and the tick box shows a tick; off, it is a plain white
    // pill with an empty box. Opaque, so the pill's parts never show through one another.
    const Color4F ink = toColor(NewSelectLevelLayer::kNumberColor, 1);
    const Color4F white(1, 1, 1, 1);
    const Color4F fill = on ? ink : white;
    shape->clear();
    shape->drawSolidRect(Vec2(kRadius, 0), Vec2(kWidth - kRadius, kHeight), fill);
    shape->drawDot(Vec2(kRadius, kRadius), kRadius, fill);
    shape->drawDot(Vec2(kWidth - kRadius, kRadius), kRadius, fill);
    const Vec2 c(kRadius + 4, kRadius);
    shape->drawSolidRect(c - Vec2(kBox, kBox), c + Vec2(kBox, kBox), on ? white : ink);
    shape->drawSolidRect(c - Vec2(kBox - 4, kBox - 4), c + Vec2(kBox - 4, kBox - 4), white);
    if (on) {
        shape->drawSegment(c + Vec2(-9, 1), c + Vec2(-3, -6), 3, ink);
        shape->drawSegment(c + Vec2(-3, -6), c + Vec2(10, 9), 3, ink);
    }
    if (label) label->setColor(on ? Color3B::WHITE : NewSelectLevelLayer::kNumberColor);
}
