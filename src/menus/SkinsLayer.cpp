/*
 * Puts the skins screen together and ties its input to the grid. init() builds the title and the
 * grid, then the key listener, and last the focus ring, which needs the grid's plates to exist
 * already. Touches are handled by the grid itself, while the ring's targets call into the same
 * grid, so both ways of choosing end in selectSkin(). Leaving by the back key or button fades to
 * the world selection.
 */
#include "menus/SkinsLayer.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TransitionFade.h"
#include "game/GameManager.h"
#include "menus/NewSelectWorldLayer.h"
#include "menus/SkinButtonNode.h"
#include "menus/SkinsScrollNode.h"
#include "screens/FocusRing.h"
#include "screens/ScreenKeys.h"

using namespace engine;

Scene* SkinsLayer::createScene() {
    Scene* scene = Scene::create();
    if (SkinsLayer* layer = create()) scene->addChild(layer);
    return scene;
}

SkinsLayer* SkinsLayer::create() {
    return createWithInit<SkinsLayer>();
}

SkinsLayer::~SkinsLayer() {
    // The listener's callbacks capture this layer, so it must not outlive it.
    removeScreenKeyListener(this, keyboardListener);
}

bool SkinsLayer::init() {
    if (!BaseMenuLayer::init()) return false;
    GameManager* gm = GameManager::shared();
    if (Label* title = gm->getLabelTTF(gm->getLocalizedString("Skins"), "res/fonts/impact.ttf", 60)) {
        title->setPosition(Vec2(winSize.width / 2, winSize.height / 2 + 170));
        addChild(title);
    }
    scrollNode = SkinsScrollNode::create();
    if (scrollNode) addChild(scrollNode);

    keyboardListener = addScreenKeyListener(
        this, [this](KeyCode k, Event* e) { onKeyPressed(k, e); },
        [this](KeyCode k, Event* e) { onKeyReleased(k, e); });

    focusRing = FocusRing::create();
    addChild(focusRing, 1000);
    focusRing->addMenu(getBackMenu());
    if (scrollNode) {
        for (SkinButtonNode* plate : scrollNode->getPlates()) {
            // The ring's target is the plate's sprite, so a plate without one can't take part.
            if (!plate->getPlate()) continue;
            SkinsScrollNode* grid = scrollNode;
            // The plate's own position is a point inside its box, so activating a target passes
            // the same checks as a tap. The third argument keeps out locked plates that have no
            // page to open.
            focusRing->addTarget(
                plate->getPlate(), [grid, plate] { grid->selectSkin(plate->getPosition(), true); },
                [plate] { return plate->getIsAvailable() || plate->getIsSocial(); },
                [grid, plate] { grid->scrollToShow(plate); });
            // The ring starts on the skin being worn.
            if (plate->getName() == gm->getSkinName()) focusRing->setDefault(plate->getPlate());
        }
    }
    return true;
}

void SkinsLayer::onKeyPressed(KeyCode, Event*) {}

void SkinsLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) clickBack(nullptr);
}

void SkinsLayer::clickBack(Ref*) {
    Director::getInstance()->replaceScene(
        TransitionFade::create(0.3f, NewSelectWorldLayer::createScene(false)));
}
