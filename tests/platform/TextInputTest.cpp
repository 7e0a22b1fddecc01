// Typing into a text box through the window's events: text and editing keys go to the
// focused box, keys that type stay away from the game, and text input is on only meanwhile.
#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/InputQueue.h"
#include "engine/nodes/Scene.h"
#include "engine/render/EditBox.h"
#include "platform/DesktopHost.h"
#include "platform/InputMapper.h"
#include "support/Harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using engine::Director;
using engine::EditBox;

namespace {

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// Two records are shared by the tests: textInput takes each switch of text input in order, and
// gameKeys takes the key presses that got past the box to the game's listener.
class TextInput : public ::testing::Test {
  protected:
    void SetUp() override {
        EditBox::setTextInputHandler([this](bool on) { textInput.push_back(on); });
        engine::Scene* scene = harness.run(engine::Scene::create());
        box = EditBox::create(engine::Size(200, 30), static_cast<engine::Scale9Sprite*>(nullptr));
        // The tests tap this same point to give the box the focus.
        box->setPosition(480, 320);
        scene->addChild(box);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::KeyCode k, engine::Event*) { gameKeys.push_back(int(k)); };
        Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(keys, 1);
        harness.step();
    }
    // The handler captures this fixture but is set on the class, so it must be cleared before the
    // fixture is gone.
    void TearDown() override { EditBox::setTextInputHandler({}); }

    // The host's order: the box first, then the game's input mapping.
    void send(const SDL_Event& e) {
        // A true result means the box used the event up, and the mapper then never sees it. What
        // the mapper queues is looked at after harness.step(), so tests step before checking
        // gameKeys.
        if (!platform::routeToTextBox(e)) mapper.handle(e, Director::getInstance()->getInputQueue());
    }

    korvo::test::Harness harness;
    platform::InputMapper mapper{[](float x, float y) { return engine::Vec2(x, y); }};
    EditBox* box = nullptr;
    std::vector<bool> textInput;
    std::vector<int> gameKeys;
};

TEST_F(TextInput, TypedTextGoesToTheFocusedBoxAndNotToTheGame) {
    send(text("W"));
    send(key(SDL_KEYDOWN, SDLK_w));
    harness.step();
    EXPECT_EQ(box->getText(), "") << "no box has the focus yet";
    EXPECT_EQ(gameKeys, std::vector<int>{146});
    send(key(SDL_KEYUP, SDLK_w));

    harness.tap({480, 320});
    harness.step();
    ASSERT_TRUE(box->isEditing());
    EXPECT_EQ(textInput, std::vector<bool>{true}) << "text input turned on with the focus";

    gameKeys.clear();
    // The pieces add up to "W01 L02xй", with "2x" arriving as one event. The two Backspaces below
    // remove "й", which is two bytes in UTF-8, and then "x", leaving "W01 L02".
    for (const char* typed : {"W", "0", "1", " ", "L", "0", "2x", "й"}) {
        send(key(SDL_KEYDOWN, SDLK_a)); // a key that types also arrives as a key press
        send(text(typed));
        send(key(SDL_KEYUP, SDLK_a));
    }
    // These key presses come without a text event, so they must neither add a character to the box
    // nor reach the game.
    send(key(SDL_KEYDOWN, SDLK_SPACE));
    send(key(SDL_KEYDOWN, SDLK_1));
    send(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    send(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    harness.step();
    EXPECT_EQ(box->getText(), "W01 L02") << "Backspace deletes whole characters";
    EXPECT_TRUE(gameKeys.empty()) << "typing must not reach the game's keys";

    // Keys that do not type still work while typing.
    send(key(SDL_KEYDOWN, SDLK_LALT));
    send(key(SDL_KEYDOWN, SDLK_F1));
    harness.step();
    EXPECT_EQ(gameKeys, (std::vector<int>{16, 47}));
    // The mapper is called directly because send drops its result, and the action is what counts
    // here. The box has to let Alt+Return pass, although a plain Return ends editing.
    EXPECT_EQ(
        mapper.handle(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), Director::getInstance()->getInputQueue()),
        platform::HostAction::ToggleFullscreen);
    EXPECT_FALSE(platform::routeToTextBox(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)))
        << "Alt+Enter is the window's";

    gameKeys.clear();
    send(key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_FALSE(box->isEditing()) << "Return ends editing";
    EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
    // Return went down while the box had the focus and comes up after it was lost. Neither this
    // release nor the late "z" may change the text or show up as a press, so the W sent next is
    // the one entry.
    send(key(SDL_KEYUP, SDLK_RETURN));
    send(key(SDL_KEYUP, SDLK_SPACE));
    send(text("z"));
    send(key(SDL_KEYDOWN, SDLK_w));
    harness.step();
    EXPECT_EQ(box->getText(), "W01 L02");
    EXPECT_EQ(gameKeys, std::vector<int>{146}) << "after editing the keys are the game's again";
}

TEST_F(TextInput, EscapeLeavesTheBoxButNotTheScreen) {
    harness.tap({480, 320});
    harness.step();
    ASSERT_TRUE(box->isEditing());
    send(key(SDL_KEYDOWN, SDLK_ESCAPE));
    // The press already ended editing, so this release arrives with no box focused and must not
    // count as a back key for the game.
    send(key(SDL_KEYUP, SDLK_ESCAPE));
    harness.step();
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(gameKeys.empty()) << "the back key was for the box";
    // The same key sent again, now with no box to take it, reaches the game as code 6.
    send(key(SDL_KEYDOWN, SDLK_ESCAPE));
    harness.step();
    EXPECT_EQ(gameKeys, std::vector<int>{6});
}

} // namespace
