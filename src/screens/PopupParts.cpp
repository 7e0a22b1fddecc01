/*
 * Holds the building blocks and exits the level pop-ups share. addGroups makes the tint and two
 * groups, the callers fill the groups through addTitle and addButton, and slideIn moves both to
 * the origin, so children are placed in plain screen coordinates. Theme colours and the current
 * level come from the shared GameManager. The exits each create a new scene and replace the
 * running one under a fade.
 */
#include "screens/PopupParts.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/render/TransitionFade.h"
#include "game/GameManager.h"
#include "menus/NewSelectLevelLayer.h"
#include "menus/NewSelectWorldLayer.h"
#include "play/NewPlayInterfaceLayer.h"
#include "screens/CustomMenuItemImage.h"

using namespace engine;

namespace popup {

int levelNumber() {
    GameManager* gm = GameManager::shared();
    // Both indices count from zero and a world has ten levels, so world index 3 with level index 9
    // gives 40.
    return gm->getCurrentWorldIndex() * 10 + gm->getCurrentLevelIndex() + 1;
}

namespace {
LayerColor* addShade(Node* layer, const Size& win) {
    const Color3B tint = GameManager::shared()->getColorTheme1();
    // The margin is added on both sides and the layer shifted back by one margin: a 960 by 640
    // screen gets a 992 by 672 tint starting at (-16, -16).
    LayerColor* shade = LayerColor::create(Color4B(tint.r, tint.g, tint.b, 0), win.width + 2 * kOverscan,
                                           win.height + 2 * kOverscan);
    shade->setPosition(Vec2(-kOverscan, -kOverscan));
    layer->addChild(shade);
    shade->runAction(FadeTo::create(kSlide, kShadeOpacity));
    return shade;
}

void addBottomGradient(Node* panel, const Size& win) {
    Sprite* gradient = Sprite::create("newMenus/upper_gradient_main_menu.png");
    if (!gradient) return;
    const Size s = gradient->getContentSize();
    // Anchored at its top edge and turned by 180 degrees, the picture has that edge at the bottom
    // and extends upward from there.
    gradient->setAnchorPoint(Vec2(0.5f, 1));
    gradient->setColor(GameManager::shared()->getColorTheme1());
    gradient->setRotation(180);
    gradient->setPosition(Vec2(win.width / 2, -kOverscan));
    // The stretched picture runs from 16 below the screen exactly to its top, and 16 past each
    // side. The check avoids dividing by zero for a picture without a size.
    if (s.width > 0 && s.height > 0)
        gradient->setScale((win.width + 2 * kOverscan) / s.width, (win.height + kOverscan) / s.height);
    panel->addChild(gradient);
}
} // namespace

Groups addGroups(Node* layer, const Size& win) {
    // The braces are evaluated in order and addShade already adds the tint to the layer, so it
    // lies beneath both groups.
    Groups g{addShade(layer, win), Node::create(), Node::create()};
    layer->addChild(g.panel);
    layer->addChild(g.content);
    addBottomGradient(g.panel, win);
    return g;
}

Label* addTitle(Node* content, const std::string& text, const Size& win) {
    Label* title = GameManager::shared()->getLabelTTF(text, kFont, kTitleSize);
    if (!title) return nullptr;
    title->setPosition(Vec2(win.width / 2, win.height - kTitleDrop));
    content->addChild(title);
    return title;
}

void slideIn(Node* panel, Node* content, const Size& win) {
    // Both groups take the same time, so the lower one, with twice the way to go, moves twice as
    // fast.
    panel->setPosition(Vec2(0, -2 * win.height));
    content->setPosition(Vec2(0, win.height));
    panel->runAction(MoveTo::create(kSlide, Vec2::ZERO));
    content->runAction(MoveTo::create(kSlide, Vec2::ZERO));
}

CustomMenuItemImage* addButton(Menu* menu, const std::string& image, float x,
                               const MenuItem::Callback& callback) {
    CustomMenuItemImage* item = CustomMenuItemImage::create(image, callback);
    if (!item) return nullptr;
    item->setPosition(Vec2(x, kButtonsY));
    menu->addChild(item);
    return item;
}

// Measures the whole row first, then walks from its left end placing centres. Widths 100 and 60
// with a gap of 40 make 200, so the centres land at -50 and 70. Scaled widths count, so set any
// scale before calling. Only x changes.
float placeSideBySide(const std::vector<Node*>& pieces, float gap) {
    float width = 0;
    for (Node* piece : pieces)
        width += piece->getContentSize().width * piece->getScaleX();
    // Without this check an empty list would wrap the unsigned size() - 1 to a huge number; as it
    // is, the result is 0.
    if (!pieces.empty()) width += gap * float(pieces.size() - 1);
    float left = -width / 2;
    for (Node* piece : pieces) {
        const float w = piece->getContentSize().width * piece->getScaleX();
        piece->setPositionX(left + w / 2);
        left += w + gap;
    }
    return width;
}

void goToLevelGrid(float fade) {
    Director::getInstance()->replaceScene(TransitionFade::create(fade, NewSelectLevelLayer::createScene()));
}

void goToWorlds(float fade, bool openingNewWorld) {
    Director::getInstance()->replaceScene(
        TransitionFade::create(fade, NewSelectWorldLayer::createScene(openingNewWorld)));
}

void replayLevel(float fade) {
    Director::getInstance()->replaceScene(TransitionFade::create(fade, NewPlayInterfaceLayer::createScene()));
}

} // namespace popup
