/*
 * Builds the level grid for the world held in GameManager and leads from it to play or back to the
 * carousel. init reads each level's status, diamonds, attempts and best time once and hangs them
 * on its plate as children, so the numbers stay as they were when the screen was made. The plate's
 * tag carries the level number from init to clickLevel and getPlate. The focus ring gets the menu
 * last, when the plates, the back button and the switch are in it.
 */
#include "menus/NewSelectLevelLayer.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/render/TransitionFade.h"
#include "game/BestRun.h"
#include "game/GameManager.h"
#include "menus/AttemptsTab.h"
#include "menus/NewSelectWorldLayer.h"
#include "menus/PracticeToggle.h"
#include "play/NewPlayInterfaceLayer.h"
#include "screens/BaseMenuLayer.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/FocusRing.h"
#include "screens/ScreenKeys.h"
#include "services/SoundManager.h"

#include <cmath>
#include <cstdio>

using namespace engine;

namespace {
const char* const kFont = "res/fonts/impact.ttf";
constexpr int kLevels = 10;
} // namespace

Scene* NewSelectLevelLayer::createScene() {
    Scene* scene = Scene::create();
    if (NewSelectLevelLayer* layer = create()) scene->addChild(layer);
    return scene;
}

NewSelectLevelLayer* NewSelectLevelLayer::create() {
    return createWithInit<NewSelectLevelLayer>();
}

NewSelectLevelLayer::~NewSelectLevelLayer() {
    // The listener's callbacks capture this layer, so it must be removed before the layer is gone.
    removeScreenKeyListener(this, keyboardListener);
}

bool NewSelectLevelLayer::init() {
    if (!Layer::init()) return false;
    winSize = Director::getInstance()->getWinSize();
    const float w = winSize.width, h = winSize.height;
    GameManager* gm = GameManager::shared();
    SoundManager::shared()->stopGameTheme();
    SoundManager::shared()->playMenuTheme();
    const int world = gm->getCurrentWorldIndex();

    BaseMenuLayer::addThemedBackground(this, winSize, world);

    menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    backButton = CustomMenuItemImage::create("newMenus/btn_back1.png", [this](Ref* s) { clickBack(s); });
    if (backButton) {
        backButton->setPosition(Vec2(w - 95, h / 2 + 170));
        menu->addChild(backButton);
    }

    // firstOpen is the first plate that is not closed; nextToPlay is the first whose status is
    // exactly "open". The second wins as the keyboard's start, the first is the fallback.
    CustomMenuItemImage* firstOpen = nullptr;
    CustomMenuItemImage* nextToPlay = nullptr;
    for (int i = 0; i < kLevels; ++i) {
        const int n = i + 1;
        CustomMenuItemImage* plate = CustomMenuItemImage::create("newMenus/level_number_plashka.png",
                                                                 [this](Ref* s) { clickLevel(s); });
        if (!plate) continue;
        plate->setTag(n);
        // Five columns 170 apart run from w / 2 - 340 to w / 2 + 340; levels 1 to 5 take the upper
        // row and 6 to 10 the lower.
        plate->setPosition(Vec2(w / 2 + 170 * float(i % 5) - 340, n <= 5 ? h * 0.58f : h * 0.22f));
        // The world index counts from 0 but getLevelName is given worlds and levels from 1.
        const std::string name = GameManager::getLevelName(world + 1, n);
        const std::string status = gm->getStatusForLevel(name);
        if (status == "closed") {
            plate->setColor(kClosedTint);
            plate->setEnabled(false);
        } else {
            if (!firstOpen) firstOpen = plate;
            if (status == "open" && !nextToPlay) nextToPlay = plate;
        }
        menu->addChild(plate);

        const Size ps = plate->getContentSize();
        char number[16];
        // Numbers run on across worlds: world index 1, level 3 shows 13, and world index 0, level
        // 10 shows 10.
        std::snprintf(number, sizeof number, "%02d", world * 10 + n);
        if (Label* label = gm->getLabelTTF(number, kFont, 65)) {
            label->setPosition(Vec2(ps.width * 0.5f, ps.height * 0.65f));
            label->setColor(kNumberColor);
            plate->addChild(label);
        }
        // A stored value of 2 gives two lit marks and a grey third; a fraction is dropped.
        const int value = int(std::trunc(gm->getValueFromLevel(name)));
        for (int j = 0; j < 3; ++j) {
            Sprite* mark = Sprite::create(j < value ? "diamond/level_number_plashka_cristall.png"
                                                    : "diamond/level_number_plashka_cristall_non_active.png");
            if (!mark) continue;
            mark->setPosition(Vec2(ps.width * 0.28f + float(j) * ps.width * 0.22f, ps.height * 0.2f));
            plate->addChild(mark);
        }
        addBestTime(plate, name);
        if (const int attempts = gm->getAttemptsForLevel(name); attempts > 0) {
            if (Node* tab = AttemptsTab::create(attempts)) {
                tab->setPosition(Vec2(ps.width * 0.5f, ps.height));
                plate->addChild(tab);
            }
        }
    }
    practiceToggle = PracticeToggle::create();
    practiceToggle->setPosition(Vec2(kToggleLeft + PracticeToggle::kWidth / 2, h / 2 + 170));
    menu->addChild(practiceToggle);

    if ((title = gm->getLabelTTF(gm->getLocalizedString(gm->getCurrentWorldName()), kFont, 60))) {
        title->setPosition(Vec2(w / 2, h / 2 + 170));
        // Centred over the grid, and drawn smaller where a long name would reach the toggle.
        const float room = w - 2 * (kToggleLeft + PracticeToggle::kWidth + kTitleGap);
        const float width = title->getContentSize().width;
        // Scaling by room / width makes the title fit exactly: 500 wide in a room of 400 is drawn
        // at 0.8.
        if (width > room) title->setScale(room / width);
        addChild(title);
    }

    keyboardListener = addScreenKeyListener(
        this, [this](KeyCode k, Event* e) { onKeyPressed(k, e); },
        [this](KeyCode k, Event* e) { onKeyReleased(k, e); });

    focusRing = FocusRing::create();
    addChild(focusRing, 1000);
    focusRing->addMenu(menu);
    // The keyboard starts on the level the player is most likely to want: the next one to play.
    focusRing->setDefault(nextToPlay ? nextToPlay : firstOpen);
    return true;
}

void NewSelectLevelLayer::addBestTime(Node* plate, const std::string& levelName) {
    // A level without a stored best run simply gets no time label.
    auto best = bestrun::load(bestrun::keyFor(levelName));
    if (!best) return;
    Label* time = GameManager::shared()->getLabelTTF(bestrun::formatTime(best->frames), kFont, kBestTimeSize);
    if (!time) return;
    time->setName("bestTime");
    time->setColor(kBestTimeColor);
    // The negative height, 15.6 below the plate's bottom edge, puts the time under the plate
    // rather than on it.
    time->setPosition(Vec2(plate->getContentSize().width * 0.5f, -kBestTimeSize * 0.6f));
    plate->addChild(time);
}

CustomMenuItemImage* NewSelectLevelLayer::getPlate(int number) const {
    // The lookup goes by tag, so a plate whose picture failed to load gives null, as does a call
    // before init.
    return menu ? dynamic_cast<CustomMenuItemImage*>(menu->getChildByTag(number)) : nullptr;
}

void NewSelectLevelLayer::clickLevel(Ref* sender) {
    auto* plate = dynamic_cast<Node*>(sender);
    if (!plate) return;
    SoundManager::shared()->stopMenuTheme();
    SoundManager::shared()->playGameTheme();
    // Tags count from 1 and the level index from 0. The index is set before the play scene is
    // created on the next line.
    GameManager::shared()->setCurrentLevelIndex(plate->getTag() - 1);
    Director::getInstance()->replaceScene(TransitionFade::create(0.3f, NewPlayInterfaceLayer::createScene()));
}

void NewSelectLevelLayer::clickBack(Ref*) {
    // Passing false brings the carousel back without the unlock animation.
    Director::getInstance()->replaceScene(
        TransitionFade::create(0.3f, NewSelectWorldLayer::createScene(false)));
}

void NewSelectLevelLayer::onKeyPressed(KeyCode, Event*) {}

void NewSelectLevelLayer::onKeyReleased(KeyCode key, Event*) {
    // Going back waits for the key's release; clickBack ignores its sender, so null will do.
    if (key == KeyCode::KEY_BACK) clickBack(nullptr);
}
