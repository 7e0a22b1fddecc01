// Menu items under touches delivered through the event dispatcher, frame by frame.
#include "RenderFixtures.h"

#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItemImage.h"
#include "engine/render/MenuItemLabel.h"
#include "engine/render/MenuItemSprite.h"
#include "engine/render/Sprite.h"

#include <algorithm>

using namespace engine;
using namespace korvo::test;

namespace {

// Remembers what happened to it.
class SpyItem : public MenuItem {
  public:
    // The item only points to the caller's vector, both in the callback and in `_log`. The hooks
    // below use `_log` unchecked, so an item has to be made here.
    static SpyItem* create(Size size, std::vector<std::string>* log) {
        auto* item = createWithInit<SpyItem>(Callback([log](Ref*) { log->push_back("activate"); }));
        item->_log = log;
        item->setContentSize(size);
        return item;
    }
    void selected() override {
        // The base class keeps the state that the tests read through isSelected(), so an override
        // that only logged would lose it.
        MenuItem::selected();
        _log->push_back("selected");
    }
    void unselected() override {
        MenuItem::unselected();
        _log->push_back("unselected");
    }
    std::vector<std::string>* _log = nullptr;
};

class MenuTouches : public RenderFixture {
  protected:
    void SetUp() override {
        scene = h.run(Scene::create());
        item = SpyItem::create({40, 20}, &log);
        item->setPosition(100, 100); // covers x 80..120, y 90..110
        menu = Menu::create(item);
        scene->addChild(menu);
    }
    using Log = std::vector<std::string>;
    Log log;
    Scene* scene = nullptr;
    SpyItem* item = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuTouches, DownSelectsMovingOffUnselectsReleaseOnItActivatesOnce) {
    h.touchDown({100, 100});
    h.step();
    EXPECT_EQ(log, Log{"selected"});
    EXPECT_TRUE(item->isSelected());

    // x = 150 is past the item's right edge at 120, while (110, 95) below is inside it again.
    h.touchMove({150, 100});
    h.step();
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(log, (Log{"selected", "unselected"}));

    h.touchMove({110, 95});
    h.step();
    h.touchUp({110, 95});
    h.step();
    // The item is unselected before it activates, so a callback finds it already released.
    EXPECT_EQ(log, (Log{"selected", "unselected", "selected", "unselected", "activate"}));
    // Further frames would reveal a second, late activation.
    h.step(5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "activate"), 1);
}

TEST_F(MenuTouches, ReleasingOffTheItemOrCancellingDoesNotActivate) {
    // Down, move and up are all sent before a single step, unlike in the test above, which steps
    // after the down and the moves.
    h.touchDown({100, 100});
    h.touchMove({10, 10});
    h.touchUp({10, 10});
    h.step();
    h.touchDown({100, 100});
    h.touchCancel({100, 100});
    h.step();
    // Only activations are counted, since selecting and unselecting on the way is allowed here.
    EXPECT_EQ(std::count(log.begin(), log.end(), "activate"), 0);
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(menu->isTracking());
}

TEST_F(MenuTouches, DisabledItemsMenusAndHiddenMenusIgnoreTouches) {
    item->setEnabled(false);
    h.tap({100, 100});
    h.step(2);
    // An empty log means that the item was not even selected, not merely that it did not activate.
    EXPECT_TRUE(log.empty());

    // Each part first undoes the previous switch, so exactly one thing blocks the tap at a time.
    item->setEnabled(true);
    menu->setEnabled(false);
    h.tap({100, 100});
    h.step(2);
    EXPECT_TRUE(log.empty());

    menu->setEnabled(true);
    menu->setVisible(false);
    h.tap({100, 100});
    h.step(2);
    EXPECT_TRUE(log.empty());

    menu->setVisible(true);
    // The same tap now works, which proves that the silence above came from the switches and not
    // from a tap that missed.
    h.tap({100, 100});
    h.step(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "activate"), 1);
}

TEST_F(MenuTouches, TouchesFollowTheMenusTransformAndTheFrontItemWins) {
    Log back;
    SpyItem* behind = SpyItem::create({200, 200}, &back);
    behind->setPosition(100, 100);
    // The big item is added later but has a lower order, so it lies behind the small one.
    menu->addChild(behind, -1);
    menu->setPosition(20, 0); // the small item now covers x 100..140
    // This point is on both items, and is on the small one only because the menu moved: its old
    // range ended at 120.
    h.tap({130, 100});
    h.step(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "activate"), 1);
    EXPECT_TRUE(back.empty());
    h.tap({90, 100}); // off the small item, on the big one
    h.step(2);
    EXPECT_EQ(std::count(back.begin(), back.end(), "activate"), 1);
}

TEST_F(MenuTouches, AnItemMayRemoveItsMenuFromItsCallback) {
    bool ran = false;
    // This replaces the logging callback set by create, so `ran` is the evidence here. The menu is
    // removed while it is still delivering the touch, so it and the item must last until the
    // callback returns.
    item->setCallback([&](Ref* sender) {
        ran = sender == item;
        menu->removeFromParent();
    });
    h.tap({100, 100});
    h.step(3);
    EXPECT_TRUE(ran);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MenuTouches, SpriteItemsShowTheirStateAndTakeTheTint) {
    Sprite* normal = Sprite::createWithTexture(solidTexture(30, 30, kWhite));
    Sprite* pressed = Sprite::createWithTexture(solidTexture(30, 30, kRed));
    Sprite* off = Sprite::createWithTexture(solidTexture(30, 30, kBlue));
    MenuItemSprite* s = MenuItemSprite::create(normal, pressed, off, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(30, 30));
    EXPECT_TRUE(normal->isVisible() && !pressed->isVisible() && !off->isVisible());
    s->selected();
    EXPECT_TRUE(!normal->isVisible() && pressed->isVisible());
    s->unselected();
    s->setEnabled(false);
    EXPECT_TRUE(!normal->isVisible() && off->isVisible());
    s->setEnabled(true);

    // Tinting multiplies, so the white picture turns pure green. The red or blue one would turn
    // black, which is why the item is enabled and unselected first.
    s->setColor({0, 255, 0}); // tints the picture shown
    s->setPosition(50, 50);
    target.drawNode(s);
    EXPECT_TRUE(near(at(50, 50), kGreen));

    // A missing file or a missing normal picture gives no item at all, so callers have to check
    // for null.
    EXPECT_EQ(MenuItemImage::create("no-such-button.png", nullptr), nullptr);
    EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr, nullptr), nullptr);
    MenuItemLabel* l = MenuItemLabel::create(Label::createWithSystemFont("Go", bundledFont(), 20));
    ASSERT_NE(l, nullptr);
    EXPECT_GT(l->getContentSize().width, 0);
    l->setEnabled(false);
    EXPECT_EQ(l->getColor(), Color3B(126, 126, 126));
    l->setEnabled(true);
    EXPECT_EQ(l->getColor(), Color3B::WHITE);
}

TEST_F(MenuTouches, ImageItemFromAFile) {
    std::string file = writePng(solidSurface(24, 12, kWhite), "button.png");
    int presses = 0;
    MenuItemImage* button = MenuItemImage::create(file, [&](Ref*) { ++presses; });
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(24, 12));
    button->setPosition(40, 40);
    menu->addChild(button);
    // Centred on (40, 40), the 24 x 12 picture covers x 28..52 and y 34..46. The tap is inside it
    // and well away from the fixture's own item.
    h.tap({45, 42});
    h.step(2);
    EXPECT_EQ(presses, 1);
}

} // namespace
