// The focus ring on a small board of items: where each arrow leads, what it passes over, the
// first key showing the focus, explicit neighbours, and presses by key.
#include "screens/FocusRing.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItem.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using engine::KeyCode;
using engine::Vec2;
using Dir = FocusRing::Direction;

// Items 60 x 40:      a (100, 400)   b (300, 400)   c (500, 400, disabled)   d (700, 400)
//                     e (100, 200)                  f (520, 180)
struct Board {
    // Members are built in declaration order, so the harness exists before the nodes below are
    // created and is destroyed after the other members.
    korvo::test::Harness harness{engine::Size(960, 540)};
    engine::Scene* scene = engine::Scene::create();
    engine::Menu* menu = engine::Menu::create();
    FocusRing* ring = FocusRing::create();
    std::map<std::string, engine::MenuItem*> items;
    // Each activated item appends its letter, so the string records both the order and the number
    // of presses.
    std::string pressed;

    Board() {
        menu->setPosition(Vec2::ZERO);
        scene->addChild(menu);
        scene->addChild(ring, 10);
        const std::pair<const char*, Vec2> at[] = {{"a", {100, 400}}, {"b", {300, 400}}, {"c", {500, 400}},
                                                   {"d", {700, 400}}, {"e", {100, 200}}, {"f", {520, 180}}};
        for (const auto& [name, p] : at) {
            std::string n = name;
            // The callback runs long after this loop turn, so it holds its own copy of the name.
            // It also holds this, so a Board must stay where it was built.
            engine::MenuItem* item = engine::MenuItem::create([this, n](engine::Ref*) { pressed += n; });
            item->setContentSize(engine::Size(60, 40));
            item->setPosition(p);
            menu->addChild(item);
            items[n] = item;
        }
        items["c"]->setEnabled(false);
        ring->addMenu(menu);
        ring->setDefault(items["b"]);
        harness.run(scene);
    }
    // Looks the focused item up by pointer and gives its letter, or an empty string when the
    // ring's focus is none of the board's items.
    std::string focused() const {
        for (const auto& [n, item] : items)
            if (ring->getFocused() == item) return n;
        return "";
    }
};

TEST(FocusRing, ArrowsGoToTheNearestEnabledItemThatWay) {
    Board b;
    EXPECT_FALSE(b.ring->isShown());
    b.ring->move(Dir::Down);
    EXPECT_EQ(b.focused(), "b") << "the first move shows the default, it does not move";
    struct Step {
        Dir dir;
        const char* to;
    } steps[] = {
        {Dir::Right, "d"},                                                     // c is disabled
        {Dir::Down, "f"},  {Dir::Left, "e"}, {Dir::Up, "a"}, {Dir::Left, "a"}, // nothing further left
        {Dir::Right, "b"},
    };
    // The steps form one walk, each starting where the last ended, so their order matters. From f,
    // Left reaches e, 420 across and 20 up, rather than b, 220 across and 220 up: an item nearly
    // in line beats a closer one off to the side.
    for (const Step& s : steps) {
        b.ring->move(s.dir);
        EXPECT_EQ(b.focused(), s.to);
    }
    // With d hidden and c still disabled, nothing is left in b's row to its right, so the move
    // falls to f, 220 across and 220 down.
    b.items["d"]->setVisible(false);
    b.ring->move(Dir::Right);
    EXPECT_EQ(b.focused(), "f") << "hidden items are passed over; the nearest to the right is lower down";
    b.ring->move(Dir::Left);
    EXPECT_EQ(b.focused(), "e");
    // Left from f gives e, so the way back to b is up to a and then right.
    b.ring->move(Dir::Up);
    b.ring->move(Dir::Right);
    EXPECT_EQ(b.focused(), "b");
    b.ring->setNeighbour(b.items["b"], Dir::Down, b.items["e"]);
    b.ring->move(Dir::Down);
    EXPECT_EQ(b.focused(), "e") << "an explicit neighbour wins over the geometry";
}

TEST(FocusRing, PressKeysPressTheFocusedItemOnReleaseAndATouchHidesTheFocus) {
    Board b;
    b.harness.keyPress(KeyCode::KEY_ENTER);
    // A frame runs between press and release so that the held state can be checked apart from the
    // activation, which must not have happened yet.
    b.harness.step();
    EXPECT_EQ(b.focused(), "b") << "a press with nothing focused takes the default";
    EXPECT_TRUE(b.items["b"]->isSelected()) << "and looks pressed while the key is down";
    EXPECT_EQ(b.pressed, "");
    b.harness.keyRelease(KeyCode::KEY_ENTER);
    b.harness.step();
    EXPECT_EQ(b.pressed, "b");
    EXPECT_FALSE(b.items["b"]->isSelected());

    // Focus stays on b throughout, so each key adds one b to the one Enter left; a key that failed
    // or fired twice would change the length.
    for (KeyCode k : {KeyCode::KEY_SPACE, KeyCode::KEY_W, KeyCode::KEY_KP_ENTER}) {
        b.harness.keyTap(k);
        b.harness.step(2);
    }
    EXPECT_EQ(b.pressed, "bbbb") << "Space, the pad's A (W) and the keypad's Enter press too";

    // The items are 60 x 40 and none stands further right than x 700, so this touch lands on empty
    // space and presses nothing.
    b.harness.tap(Vec2(900, 50));
    b.harness.step(2);
    EXPECT_FALSE(b.ring->isShown());
    b.harness.keyTap(KeyCode::KEY_RIGHT_ARROW);
    b.harness.step(2);
    EXPECT_EQ(b.focused(), "b") << "after a touch the next arrow shows the focus where it was";
}

} // namespace
