/*
 * Builds one pop-up in three variants, chosen by Kind. The static creators pass through make to
 * init, which lays down the tint, the upper group with the title, the button menu and the focus
 * ring, and slides both groups in. Kind decides the title, the extra buttons and the default
 * focus. The ways on replace the scene, except resume, which only runs the callback given to
 * createPause.
 */
#include "screens/PlayResultPopup.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "engine/render/TransitionFade.h"
#include "game/GameManager.h"
#include "menus/NewSelectLevelLayer.h"
#include "play/NewPlayInterfaceLayer.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/FocusRing.h"
#include "services/SafeFormat.h"

#include <string>

using namespace engine;

namespace {
const char* const kFont = "res/fonts/impact.ttf";

// Hands the pop-up to autorelease only when init succeeds; after a failure it is released at once
// and the caller gets null.
PlayResultPopup* make(PlayResultPopup::Kind kind, int diamonds, std::function<void()> onResume) {
    auto* p = new PlayResultPopup();
    if (p->init(kind, diamonds, std::move(onResume))) {
        p->autorelease();
        return p;
    }
    p->release();
    return nullptr;
}

void restartLevel(float fade) {
    Director::getInstance()->replaceScene(TransitionFade::create(fade, NewPlayInterfaceLayer::createScene()));
}
} // namespace

PlayResultPopup* PlayResultPopup::createPause(std::function<void()> onResume) {
    return make(Kind::Pause, 0, std::move(onResume));
}
PlayResultPopup* PlayResultPopup::createGameOver() {
    return make(Kind::GameOver, 0, nullptr);
}
PlayResultPopup* PlayResultPopup::createLevelComplete(int diamonds) {
    // The result is kept as the level-complete screen will keep it: this level complete with
    // its best diamonds, the next one opened.
    GameManager* gm = GameManager::shared();
    // Both statuses are written before the pop-up is built, so the result is kept even if make
    // returns null.
    gm->setStatusForLevel(gm->getCurrentLevelName(), "complete", diamonds);
    gm->setStatusForLevel(gm->getNextLevelName(), "open", 0);
    return make(Kind::LevelComplete, diamonds, nullptr);
}

bool PlayResultPopup::hasNextLevel() {
    GameManager* gm = GameManager::shared();
    const std::string next = gm->getNextLevelName();
    // Having a name is not enough: the level must also have its block.
    return !next.empty() && gm->getLevelBlock(next);
}

// ModalLayer::init must come first, because it fills the winSize that every position below is
// worked out from.
bool PlayResultPopup::init(Kind k, int diamonds, std::function<void()> resume) {
    if (!ModalLayer::init()) return false;
    kind = k;
    onResume = std::move(resume);
    GameManager* gm = GameManager::shared();

    const Color3B tint = gm->getColorTheme1();
    // The tint starts fully transparent and fades to opacity 100, so the level stays visible
    // behind it.
    LayerColor* shade = LayerColor::create(Color4B(tint.r, tint.g, tint.b, 0), winSize.width, winSize.height);
    addChild(shade);
    shade->runAction(FadeTo::create(0.3f, 100));

    // Ten levels to a world, both indices counted from zero: world index 2 and level index 3 give
    // 2 * 10 + 3 + 1 = 24.
    const int number = gm->getCurrentWorldIndex() * 10 + gm->getCurrentLevelIndex() + 1;
    std::string title;
    switch (kind) {
    case Kind::Pause:
        title = safeformat::withInt(gm->getLocalizedString("Level") + " %02d", number);
        break;
    case Kind::GameOver:
        title = safeformat::withInt(gm->getLocalizedString("LevelFailder"), number);
        break;
    case Kind::LevelComplete:
        title = safeformat::withInt(gm->getLocalizedString("LevelComplete"), number);
        break;
    }
    Node* upper = Node::create();
    addChild(upper);
    if (Label* label = Label::createWithTTF(title, kFont, 60)) {
        label->setPosition(Vec2(winSize.width / 2, winSize.height - 50));
        upper->addChild(label);
    }
    if (kind == Kind::LevelComplete) {
        if (Label* count = Label::createWithTTF(std::to_string(diamonds) + " / 3", kFont, 48)) {
            count->setPosition(Vec2(winSize.width / 2, winSize.height / 2));
            count->setColor(gm->getColorTheme2());
            upper->addChild(count);
        }
    }
    // The group starts one screen up and moves to the origin, so its children are placed at their
    // final screen positions. The menu does the same from two screens below.
    upper->setPosition(Vec2(0, winSize.height));
    upper->runAction(MoveTo::create(0.3f, Vec2::ZERO));

    Menu* menu = Menu::create();
    menu->setPosition(Vec2(0, -2 * winSize.height));
    addChild(menu);
    menu->runAction(MoveTo::create(0.3f, Vec2::ZERO));
    std::vector<CustomMenuItemImage*> buttons;
    // Adds a button and remembers it for placing. One whose picture fails to load is left out, so
    // the rest close up without a hole. The order of the calls is the order from left to right.
    auto add = [&](const char* image, MenuItem::Callback cb) {
        if (CustomMenuItemImage* item = CustomMenuItemImage::create(image, std::move(cb))) {
            menu->addChild(item);
            buttons.push_back(item);
        }
    };
    add("newMenus/pause/btn_level_menu.png", [this](Ref* s) { clickLevelMenu(s); });
    if (kind == Kind::Pause) add("newMenus/pause/btn_resume.png", [this](Ref* s) { clickPlay(s); });
    add("newMenus/pause/btn_restart.png", [this](Ref* s) { clickReplay(s); });
    // Only levels that are built can be played next.
    if (kind == Kind::LevelComplete && hasNextLevel()) {
        add("newMenus/pause/play.png", [this](Ref* s) { clickNext(s); });
    }
    const float gap = 160;
    // Centres the row: with three buttons on a screen 960 wide, left is 480 - 160 = 320, and the
    // buttons stand at 320, 480 and 640.
    const float left = winSize.width / 2 - gap * float(buttons.size() - 1) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setPosition(Vec2(left + gap * float(i), 70));

    focusRing = FocusRing::create();
    addChild(focusRing, 1000);
    focusRing->addMenu(menu);
    // The way on the player most likely wants: resume, the next level, or another try.
    if (!buttons.empty()) focusRing->setDefault(kind == Kind::Pause ? buttons[1] : buttons.back());
    return true;
}

void PlayResultPopup::clickLevelMenu(Ref*) {
    Director::getInstance()->replaceScene(TransitionFade::create(0.3f, NewSelectLevelLayer::createScene()));
}

void PlayResultPopup::clickPlay(Ref*) {
    // The pop-up does not remove itself here; closing it and waking the level are left to the
    // callback.
    if (onResume) onResume();
}

void PlayResultPopup::clickReplay(Ref*) {
    // A restart from pause fades for 0.6 seconds, one from a result for 0.3.
    restartLevel(kind == Kind::Pause ? 0.6f : 0.3f);
}

void PlayResultPopup::clickNext(Ref*) {
    // createScene takes no level, so the shared index has to move on before the new scene is made.
    GameManager::shared()->goNextLevelIndex();
    restartLevel(0.3f);
}
