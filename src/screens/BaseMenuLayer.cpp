/*
 * Puts a world's background pictures and then a back button on a menu layer. The pictures are
 * named by the entry at the world's index in the themes plist; data that is absent or of the wrong
 * type ends the lookup early, and the screen is built without them. A click on the button goes to
 * clickBack, which the concrete screen supplies.
 */
#include "screens/BaseMenuLayer.h"

#include "engine/base/Director.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "game/GameManager.h"
#include "screens/CustomMenuItemImage.h"

#include <algorithm>

using namespace engine;

namespace {
enum class Fit { Stretch, Cover };

void addBackground(Node* parent, const Size& win, const std::string& file, Fit fit) {
    if (file.empty()) return;
    Sprite* s = Sprite::create(file);
    if (!s) return;
    const Size size = s->getContentSize();
    // Both sides are divisors below, so a picture without an area is left out.
    if (size.width <= 0 || size.height <= 0) return;
    const float sx = win.width / size.width, sy = win.height / size.height;
    if (fit == Fit::Stretch) {
        s->setScale(sx, sy);
    } else {
        // The larger ratio leaves no gap and lets the other axis run over: a 1000 by 500 picture
        // in a 1500 by 1000 window has ratios 1.5 and 2, and is drawn 2000 by 1000.
        s->setScale(std::max(sx, sy));
    }
    s->setPosition(Vec2(win.width / 2, win.height / 2));
    parent->addChild(s);
}
} // namespace

void BaseMenuLayer::addThemedBackground(Node* parent, const Size& winSize, int index) {
    const ValueMap themes = FileUtils::getInstance()->getValueMapFromFile("res/plists/themes.plist");
    const Value* list = themes.find("themes");
    if (!list || list->getType() != Value::Type::VECTOR) return;
    const ValueVector& v = list->asValueVector();
    if (index < 0 || std::size_t(index) >= v.size() || v[std::size_t(index)].getType() != Value::Type::MAP)
        return;
    const ValueMap& theme = v[std::size_t(index)].asValueMap();
    const Value* sw = theme.find("selectWorld");
    if (!sw || sw->getType() != Value::Type::MAP) return;
    const ValueMap& names = sw->asValueMap();
    auto name = [&names](const char* key) {
        const Value* n = names.find(key);
        return n ? n->asString() : std::string();
    };
    // The order matters: each picture is added over the one before, so gradient3 ends up on top.
    addBackground(parent, winSize, name("gradient"), Fit::Stretch);
    addBackground(parent, winSize, name("tile"), Fit::Cover);
    addBackground(parent, winSize, name("gradient3"), Fit::Stretch);
}

bool BaseMenuLayer::init() {
    if (!Layer::init()) return false;
    winSize = Director::getInstance()->getWinSize();
    addThemedBackground(this, winSize, GameManager::shared()->getCurrentWorldIndex());

    Menu* bar = Menu::create();
    bar->setPosition(Vec2::ZERO);
    addChild(bar);
    // If the item cannot be made, init still succeeds and backButton stays null, so users of
    // getBackButton must expect that.
    if (CustomMenuItemImage* back = CustomMenuItemImage::create("newMenus/btn_back1.png",
                                                                [this](Ref* sender) { clickBack(sender); })) {
        back->setPosition(Vec2(winSize.width - 95, winSize.height / 2 + 170));
        bar->addChild(back);
        backButton = back;
    }
    backMenu = bar;
    return true;
}
