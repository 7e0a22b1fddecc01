// The pieces every screen is built of: the pop-up base that swallows stray touches, the
// themed menu base, and the image buttons that shrink when pressed and spring back.
#include "support/PlayTestEnv.h"
#include "support/RecordedAudio.h"

#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "screens/BaseMenuLayer.h"
#include "screens/CustomChoiseMenuItemImage.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/ModalLayer.h"

#include <algorithm>

using namespace engine;
using playtest::Rec;

namespace {

constexpr float kScaleTolerance = 1e-4f;
// At 60 frames a second, six frames are the 0.1 s that the press and release animations take.
constexpr int kFramesPerTenth = 6;

// Counts touches that reach the pop-up itself apart from clicks on its one button, so a test can
// tell who took a touch.
class TestPopup : public ModalLayer {
  public:
    bool init() override {
        // The base must be set up first; a failure here or in creating the button makes init()
        // false, and the test then expects a non-null pop-up in vain.
        if (!ModalLayer::init()) return false;
        button = CustomMenuItemImage::create("menus/btn_pause.png", [this](Ref*) { ++buttonClicks; });
        if (!button) return false;
        button->setPosition(Vec2(480, 320));
        Menu* menu = Menu::create();
        menu->addChild(button);
        addChild(menu);
        return true;
    }
    void anyClick(Ref*) override { ++anyClicks; }
    CustomMenuItemImage* button = nullptr;
    int anyClicks = 0, buttonClicks = 0;
};

class TestMenuScreen : public BaseMenuLayer {
  public:
    void clickBack(Ref*) override { ++backClicks; }
    int backClicks = 0;
};

// Gives an empty string when the normal image is not a Sprite or has no texture, so a path check
// fails with a readable message instead of crashing.
std::string shownFile(MenuItemSprite* item) {
    auto* sprite = dynamic_cast<Sprite*>(item->getNormalImage());
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}

// The size test has to come first: the sizes are unsigned, so a tail longer than the string would
// make the subtraction wrap to a huge offset. Only the tail is compared, which leaves any folder
// prefix of the path out of the checks.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class ScreenBasesTest : public playtest::PlayTest {
  protected:
    // A bare scene with one menu holding `item` at the middle of the screen.
    template <class Item> Item* showAlone(Item* item) {
        // The new scene must be running before the menu is added, because runningScene() is what
        // receives it.
        h.run(Scene::create());
        Menu* menu = Menu::create();
        item->setPosition(Vec2(480, 320));
        menu->addChild(item);
        h.runningScene()->addChild(menu);
        return item;
    }

    playtest::RecordedAudio audio;
};

TEST_F(ScreenBasesTest, PopupSwallowsEveryTouchNoButtonOfItTakes) {
    writeLevel({{"hero", 200, 0, 300, 0}});
    NewPlayInterfaceLayer* ui = start();
    ASSERT_TRUE(settle());
    auto* popup = createWithInit<TestPopup>();
    ASSERT_NE(popup, nullptr);
    // The high z-order puts the pop-up above the level's interface, so it is offered touches
    // before the buttons beneath it.
    ui->addChild(popup, 1000);
    const float winH = Director::getInstance()->getWinSize().height;

    h.tap(Vec2(700, 150)); // empty area over the level
    h.step(3);
    EXPECT_EQ(popup->anyClicks, 1);
    EXPECT_FALSE(playLayer()->getIsTouched());
    // A hero still in contact with the ground has not jumped; together with the touch flag this
    // shows that the tap stopped at the pop-up.
    EXPECT_GT(hero()->getGroundCount(), 0) << "the level under the pop-up must not jump";

    h.tap(Vec2(80, winH - 50)); // over the level's pause button
    h.step(3);
    EXPECT_EQ(popup->anyClicks, 2);
    // No pause layer and no pause flag mean the button under the pop-up never got the tap, while
    // the pop-up's own count rose to 2.
    EXPECT_EQ(ui->getPauseLayer(), nullptr);
    EXPECT_FALSE(playLayer()->getIsPause());

    h.tap(Vec2(480, 320)); // the pop-up's own button
    h.step(3);
    EXPECT_EQ(popup->buttonClicks, 1);
    // Still 2: a touch taken by the pop-up's button is not also reported as a touch on the pop-up.
    EXPECT_EQ(popup->anyClicks, 2);
}

TEST_F(ScreenBasesTest, ButtonShrinksWhilePressedAndSpringsBackWhenReleasedOnIt) {
    int clicks = 0;
    auto* item = showAlone(CustomMenuItemImage::create("menus/btn_pause.png", [&](Ref*) { ++clicks; }));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getKoefScale(), 1.0f);
    item->setKoefScale(1.5f);
    EXPECT_EQ(item->getScale(), 1.0f) << "storing the resting scale does not apply it";
    // Both values are needed: setKoefScale() stores the scale to return to, and setScale() puts
    // the button there now.
    item->setScale(1.5f);
    const Vec2 on(480, 320), off(40, 40);

    // Pressed, then the finger slides off and is lifted there: no click, no sound.
    h.touchDown(on);
    // Three of the six frames, so the scale must be strictly between rest and pressed. Pressed is
    // nine tenths of rest: 1.5 * 0.9 = 1.35.
    h.step(kFramesPerTenth / 2);
    EXPECT_GT(item->getScale(), 1.35f);
    EXPECT_LT(item->getScale(), 1.5f);
    h.step(kFramesPerTenth / 2);
    EXPECT_NEAR(item->getScale(), 1.35f, kScaleTolerance);
    h.touchMove(off);
    // Sliding off is enough to bring the button back to 1.5 within 0.1 s, before the finger is
    // lifted.
    h.step(kFramesPerTenth);
    EXPECT_NEAR(item->getScale(), 1.5f, kScaleTolerance);
    h.touchUp(off);
    h.step(kFramesPerTenth);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(audio.started(playtest::kButtonSound), 0);
    EXPECT_NEAR(item->getScale(), 1.5f, kScaleTolerance);

    // Pressed and released on it: one click with the sound, then a spring back to 1.5 in 1 s.
    h.touchDown(on);
    // Waits out the whole press animation, so the scale is at 1.35 when the finger is lifted and
    // any lower value must come from the activation.
    h.step(kFramesPerTenth);
    h.touchUp(on);
    // Both start beyond any scale expected here, so the first frame replaces them.
    float highest = 0, lowest = 10;
    // Sixty frames cover the 1 s spring. Sampling after each one catches the dip and the
    // overshoot, which the end value alone would not show.
    for (int i = 0; i < 60; ++i) {
        h.step(1);
        highest = std::max(highest, item->getScale());
        lowest = std::min(lowest, item->getScale());
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(audio.started(playtest::kButtonSound), 1);
    EXPECT_LT(lowest, 1.35f) << "released from the snapped 0.9, below the pressed scale";
    EXPECT_GT(highest, 1.5f) << "an elastic spring overshoots its rest";
    EXPECT_NEAR(item->getScale(), 1.5f, kScaleTolerance);
    // Half a second more shows that the spring has really ended at rest and that nothing fires the
    // callback again.
    h.step(30);
    EXPECT_NEAR(item->getScale(), 1.5f, kScaleTolerance);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenBasesTest, ActivationSnapsToNineTenthsAtOnce) {
    int clicks = 0;
    auto* item = showAlone(CustomMenuItemImage::create("menus/btn_pause.png", [&](Ref*) { ++clicks; }));
    ASSERT_NE(item, nullptr);
    item->setKoefScale(1.5f);
    item->setScale(1.5f);
    // No touch and no frame step here, so the scale read below is what activate() sets itself. It
    // is a plain 0.9, not 0.9 of the stored 1.5, which would be 1.35.
    item->activate();
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(item->getScale(), 0.9f);
}

TEST_F(ScreenBasesTest, MissingButtonImageGivesNoButton) {
    EXPECT_EQ(CustomMenuItemImage::create("menus/no_such_button.png", [](Ref*) {}), nullptr);
}

TEST_F(ScreenBasesTest, TwoStateButtonFlipsStateAndPictureOnEachClick) {
    const std::string on = "menus/selectWorld/settings/btn_sound.png";
    const std::string off = "menus/selectWorld/settings/btn_sound_off.png";
    std::vector<bool> seen;
    // Declared ahead of its creation because the callback captures the variable by reference. It
    // is read only when a click comes, and by then showAlone() has returned the button.
    CustomChoiseMenuItemImage* item = nullptr;
    item = showAlone(
        CustomChoiseMenuItemImage::create(on, off, [&](Ref*) { seen.push_back(item->getIsActive()); }));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->getIsActive());
    EXPECT_TRUE(endsWith(shownFile(item), on)) << shownFile(item);

    h.tap(Vec2(480, 320));
    h.step(2);
    EXPECT_FALSE(item->getIsActive());
    EXPECT_TRUE(endsWith(shownFile(item), off)) << shownFile(item);
    h.tap(Vec2(480, 320));
    h.step(2);
    EXPECT_TRUE(item->getIsActive());
    EXPECT_TRUE(endsWith(shownFile(item), on)) << shownFile(item);
    // The flag is flipped before the callback runs: starting from true, the first click records
    // false and the second true.
    EXPECT_EQ(seen, (std::vector<bool>{false, true})) << "the callback sees the new state";
    EXPECT_EQ(audio.started(playtest::kButtonSound), 2);

    // Sets the flag alone, so flag and picture disagree until changeImage() redraws from the flag.
    // Code that sets the state by hand has to call both.
    item->setIsActive(false);
    EXPECT_FALSE(item->getIsActive());
    EXPECT_TRUE(endsWith(shownFile(item), on)) << "the picture follows only changeImage()";
    item->changeImage();
    EXPECT_TRUE(endsWith(shownFile(item), off)) << shownFile(item);
}

TEST_F(ScreenBasesTest, MenuScreenDrawsItsWorldsBackgroundAndABackButton) {
    const Size win = Director::getInstance()->getWinSize();
    for (int world = 0; world < 5; ++world) {
        SCOPED_TRACE(world);
        // The world has to be chosen before the screen is created, since init() picks the theme
        // folder from it. Indices 0 to 4 give gamma_00 to gamma_04.
        GameManager::shared()->setCurrentWorldIndex(world);
        h.run(Scene::create());
        auto* screen = createWithInit<TestMenuScreen>();
        ASSERT_NE(screen, nullptr);
        h.runningScene()->addChild(screen);

        // Children are sorted by type but keep their order, so the three sprites must have been
        // added in the order of the files array below: gradient, tile, top gradient.
        std::vector<Sprite*> sprites;
        Menu* bar = nullptr;
        for (Node* c : screen->getChildren()) {
            if (auto* s = dynamic_cast<Sprite*>(c)) sprites.push_back(s);
            if (auto* m = dynamic_cast<Menu*>(c)) bar = m;
        }
        ASSERT_EQ(sprites.size(), 3u);
        const std::string theme = "newThemes/gamma_0" + std::to_string(world) + "/";
        const char* files[] = {"menu_gradient.png", "menu_tile.png", "menu_gradient_top.png"};
        for (int i = 0; i < 3; ++i) {
            Sprite* s = sprites[std::size_t(i)];
            EXPECT_TRUE(endsWith(s->getTexture()->getPath(), theme + files[i])) << s->getTexture()->getPath();
            EXPECT_EQ(s->getPosition(), Vec2(win.width / 2, win.height / 2));
            const Size img = s->getContentSize();
            // The factors that stretch the picture to the window on each axis. For a 100 by 200
            // picture in a 400 by 400 window, sx is 4 and sy is 2: a gradient takes 4 and 2, while
            // the tile takes 4 on both axes, keeping its proportions and overflowing in height.
            const float sx = win.width / img.width, sy = win.height / img.height;
            if (i == 1) {
                EXPECT_FLOAT_EQ(s->getScaleX(), std::max(sx, sy)) << "the tile covers the window";
                EXPECT_FLOAT_EQ(s->getScaleY(), std::max(sx, sy));
            } else {
                EXPECT_FLOAT_EQ(s->getScaleX(), sx) << "gradients fill the window exactly";
                EXPECT_FLOAT_EQ(s->getScaleY(), sy);
            }
        }
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->getChildrenCount(), 1u);
        auto* back = dynamic_cast<CustomMenuItemImage*>(bar->getChildren().front());
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(endsWith(shownFile(back), "newMenus/btn_back1.png"));
        // Measured from the right edge and the middle of the height, so the expected place follows
        // the window size. The tap uses the same point.
        const Vec2 at(win.width - 95, win.height / 2 + 170);
        EXPECT_EQ(back->getPosition(), at);
        h.tap(at);
        h.step(2);
        // Each world gets a new screen, so the count starts from 0 every time round.
        EXPECT_EQ(screen->backClicks, 1);
    }
}

} // namespace
