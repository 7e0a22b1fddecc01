/*
 * Draws a round chip with the current speed on it and steps the stored speed on each press. The
 * speed lives in playoptions, not in the button, so showSpeed reads it back both at creation and
 * after a press.
 */
#include "menus/GameSpeedButton.h"

#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "game/PlayOptions.h"
#include "screens/PopupParts.h"
#include "services/SoundManager.h"

#include <string>

using namespace engine;

GameSpeedButton* GameSpeedButton::create() {
    return createWithInit<GameSpeedButton>();
}

bool GameSpeedButton::init() {
    if (!MenuItem::init()) return false;
    Vec2 face(kSize / 2, kSize / 2);
    if (Sprite* plate = Sprite::create(kPlate)) {
        // The chip of the row's other buttons, so the text sits on the same rim and shadow.
        const Size s = plate->getContentSize();
        setContentSize(s);
        plate->setPosition(Vec2(s.width / 2, s.height / 2));
        addChild(plate);
        // The face centre sits a little above the picture's middle, so the text is placed by
        // kFaceY rather than by half the height.
        face = Vec2(s.width / 2, s.height * kFaceY);
    } else {
        setContentSize(Size(kSize, kSize));
        const float r = kSize / 2;
        DrawNode* plain = DrawNode::create();
        // The dark disc is drawn first and 5 units lower, so it shows as a shadow under the white
        // one.
        plain->drawDot(Vec2(r, r - 5), r, Color4F(0.05f, 0.2f, 0.15f, 0.3f));
        plain->drawDot(Vec2(r, r), r, Color4F(1, 1, 1, 1));
        addChild(plain);
    }
    GameManager* gm = GameManager::shared();
    label = gm->getLabelTTF("", popup::kFont, 28);
    if (label) {
        label->setPosition(face);
        label->setColor(kInk);
        addChild(label);
    }
    showSpeed();
    return true;
}

void GameSpeedButton::activate() {
    if (!isEnabled()) return;
    // The new speed has to be stored before showSpeed, which reads the setting.
    playoptions::setSpeedPercent(playoptions::nextSpeed(playoptions::speedPercent()));
    SoundManager::shared()->playSoundButton();
    showSpeed();
    MenuItem::activate();
}

void GameSpeedButton::showSpeed() {
    if (label) label->setString(std::to_string(playoptions::speedPercent()) + "%");
}
