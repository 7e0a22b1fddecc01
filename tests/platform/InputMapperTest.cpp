// Raw SDL events through the host's input mapping into the engine: what a listener hears on
// the next step, and which keys the window keeps for itself.
#include "platform/InputMapper.h"
#include "platform/TapeRecorder.h"

#include "engine/base/Director.h"
#include "engine/base/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/InputQueue.h"
#include "engine/nodes/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using engine::Director;
using engine::KeyCode;
using platform::HostAction;
using platform::InputMapper;

namespace {

// A `which` of 0 stands for a real mouse; tests pass SDL_TOUCH_MOUSEID instead to imitate the
// mouse events SDL makes up from a touch screen.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button state of the motion event is left unset, so a drag can be told from a hover only by
// the press that was fed before it.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels: 0.5, 0.5 is
// the middle, whatever the window size.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Alt and the like are passed in `mod` with the event itself, so a test needs no separate Alt
// press. A nonzero `repeat` marks the presses SDL sends while a key is held down.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event pad(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

// SDL sends all window changes under one event type; the kind of change is in the inner `event`
// field.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// One decimal hides float rounding, so expected texts can be written by hand: the design height
// 540.845 prints as 540.8 and its half, 270.42, as 270.4.
std::string point(const engine::Vec2& p) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f,%.1f", double(p.x), double(p.y));
    return buf;
}

// A window of 1136 x 640 pixels showing the 960-unit-wide design, as the host sets it up,
// with one all-at-once touch listener and one keyboard listener writing what they hear.
class InputMapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::View* view = Director::getInstance()->getView();
        view->setFrameSize(1136, 640);
        // 1136 / 640 is 1.775 and 960 / 1.775 is about 540.85, so the design has the window's own
        // proportions and EXACT_FIT scales both axes alike.
        view->setDesignResolutionSize(960, 960 / (1136.f / 640.f), engine::ResolutionPolicy::EXACT_FIT);
        mapper.setWindowSize(1136, 640);
        harness.run(engine::Scene::create());

        auto* touches = engine::EventListenerTouchAllAtOnce::create();
        // Builds one callback per phase. The inner lambda copies `this` and the phase pointer,
        // which stays valid because the phases are string literals. An event with several touches
        // adds one line for each, in the order of the vector.
        auto note = [this](const char* phase) {
            return [this, phase](const std::vector<engine::Touch*>& ts, engine::Event*) {
                for (engine::Touch* t : ts)
                    heard.push_back(std::string(phase) + " " + std::to_string(t->getID()) + " " +
                                    point(t->getLocation()));
            };
        };
        touches->onTouchesBegan = note("began");
        touches->onTouchesMoved = note("moved");
        touches->onTouchesEnded = note("ended");
        touches->onTouchesCancelled = note("cancelled");
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, engine::Event*) {
            heard.push_back("pressed " + std::to_string(int(k)));
        };
        keys->onKeyReleased = [this](KeyCode k, engine::Event*) {
            heard.push_back("released " + std::to_string(int(k)));
        };
        auto& dispatcher = Director::getInstance()->getEventDispatcher();
        // Both listeners are registered with a priority number rather than with a node, so the
        // empty scene needs nothing in it to receive input.
        dispatcher.addEventListenerWithFixedPriority(touches, 1);
        dispatcher.addEventListenerWithFixedPriority(keys, 1);
    }

    // Feeds the events in order and returns what the mapper asked the window to do.
    std::vector<HostAction> feed(std::initializer_list<SDL_Event> events) {
        std::vector<HostAction> actions;
        // Each event adds exactly one action, None included, so the result is as long as the input
        // and tests can compare it entry by entry.
        for (const SDL_Event& e : events)
            actions.push_back(mapper.handle(e, Director::getInstance()->getInputQueue()));
        return actions;
    }
    // What the listeners hear in the next step.
    std::vector<std::string> stepAndTake() {
        // Lines left by an earlier step are dropped first, so the result belongs to this step
        // alone.
        heard.clear();
        Director::getInstance()->stepFrame();
        // The exchange hands the lines over and leaves `heard` empty, so a later check that
        // nothing was heard yet does not see old lines.
        return std::exchange(heard, {});
    }

    korvo::test::Harness harness;
    // The view is looked up at each call, not when the mapper is made. That matters because the
    // member is built before SetUp gives the view its frame and design size.
    InputMapper mapper{[](float x, float y) {
        return Director::getInstance()->getView()->pixelToDesign({x, y});
    }};
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(InputMapperTest, LeftMouseButtonIsOneTouchAtTheDesignPoint) {
    feed({mouseMotion(10, 10),                                          // not held: no touch
          mouseButton(SDL_MOUSEBUTTONDOWN, 568, 320, SDL_BUTTON_RIGHT), // other buttons are no touch
          mouseButton(SDL_MOUSEBUTTONDOWN, 568, 320), mouseMotion(284, 160),
          mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), // a second press while held is not a new touch
          mouseButton(SDL_MOUSEBUTTONUP, 284, 160, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 284, 160), mouseMotion(20, 20)});
    // The move to pixel 284, 160 is expected at 284 * 960 / 1136 = 240 across and (640 - 160) *
    // 540.85 / 640 = 405.6 up.
    EXPECT_TRUE(heard.empty()) << "input waits for the next step";
    // Window pixels have y down; design units have y up, 960 x 540.85 over 1136 x 640.
    EXPECT_EQ(stepAndTake(), (Heard{"began 0 480.0,270.4", "moved 0 240.0,405.6", "ended 0 240.0,405.6"}));
    // The ended touch must also be released in the queue, and the second step shows that events
    // are delivered once and not repeated.
    EXPECT_EQ(Director::getInstance()->getInputQueue().activeTouchCount(), 0u);
    EXPECT_TRUE(stepAndTake().empty());
}

TEST_F(InputMapperTest, FingersAreFurtherTouchesAndTouchScreenMouseEventsAreIgnored) {
    feed({// a touch screen's emulated mouse: the finger events below already carry it
          mouseButton(SDL_MOUSEBUTTONDOWN, 568, 320, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseMotion(100, 100, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONUP, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0),
          finger(SDL_FINGERDOWN, 78, 0.25f, 0.25f), finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f),
          finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f), // never went down
          finger(SDL_FINGERUP, 78, 0.25f, 0.25f), finger(SDL_FINGERUP, 99, 0.1f, 0.1f),
          finger(SDL_FINGERUP, 77, 0.75f, 0.5f), mouseButton(SDL_MOUSEBUTTONUP, 0, 0)});
    // The mouse keeps number 0 even when a finger came first, and fingers count from 1 in the
    // order they go down: 77 becomes 1 and 78 becomes 2. Finger 99 has no press, so neither its
    // move nor its lift is heard. The mouse at pixel 0, 0 is the top left corner, hence 0.0,540.8.
    EXPECT_EQ(stepAndTake(),
              (Heard{"began 1 480.0,270.4", "began 0 0.0,540.8", "began 2 240.0,405.6", "moved 1 720.0,270.4",
                     "ended 2 240.0,405.6", "ended 1 720.0,270.4", "ended 0 0.0,540.8"}));
    // With every finger up the numbering starts again.
    feed({finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    EXPECT_EQ(stepAndTake(), (Heard{"began 1 480.0,270.4", "ended 1 480.0,270.4"}));
}

TEST_F(InputMapperTest, KeysReachTheGameAsEngineCodesOncePerPress) {
    struct Case {
        SDL_Keycode sym;
        int code;
    } cases[] = {
        {SDLK_w, 146},       // the play layer's tap key
        {SDLK_SPACE, 59},    // taps too (and the editor's play switch)
        {SDLK_UP, 28},       // taps too
        {SDLK_ESCAPE, 6},    // the back key
        {SDLK_BACKSPACE, 6}, // the back key as well
        {SDLK_AC_BACK, 6},   // a phone's back button
        {SDLK_LALT, 16},     // editor keys
        {SDLK_1, 77},        {SDLK_7, 83}, {SDLK_8, 84}, {SDLK_9, 85}, {SDLK_f, 129}, {SDLK_r, 141},
    };
    for (const Case& c : cases) {
        // One press, two repeats and one release go in; four None actions come out, but the game
        // hears a single press and a single release.
        auto actions = feed({key(SDL_KEYDOWN, c.sym), key(SDL_KEYDOWN, c.sym, KMOD_NONE, 1),
                             key(SDL_KEYDOWN, c.sym, KMOD_NONE, 1), key(SDL_KEYUP, c.sym)});
        EXPECT_EQ(actions, std::vector<HostAction>(4, HostAction::None)) << SDL_GetKeyName(c.sym);
        const std::string code = std::to_string(c.code);
        EXPECT_EQ(stepAndTake(), (Heard{"pressed " + code, "released " + code})) << SDL_GetKeyName(c.sym);
    }
    // The table above uses bare numbers; these two lines tie them to the engine's names, so
    // renumbering the enum shows up here.
    EXPECT_EQ(int(KeyCode::KEY_W), 146);
    EXPECT_EQ(int(KeyCode::KEY_BACK), 6);

    feed({key(SDL_KEYDOWN, SDLK_F13), key(SDL_KEYUP, SDLK_F13)});
    EXPECT_TRUE(stepAndTake().empty()) << "keys the engine has no code for are dropped";
}

TEST_F(InputMapperTest, WindowKeysAndEventsAreTheHostsAndNotTheGames) {
    struct Case {
        const char* what;
        SDL_Event event;
        HostAction action;
    } cases[] = {
        {"F11", key(SDL_KEYDOWN, SDLK_F11), HostAction::ToggleFullscreen},
        {"Alt+Enter", key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), HostAction::ToggleFullscreen},
        {"AltGr+keypad Enter", key(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT), HostAction::ToggleFullscreen},
        {"held F11", key(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, 1), HostAction::None},
        {"F3", key(SDL_KEYDOWN, SDLK_F3), HostAction::TogglePhysicsDebug},
        {"close",
         [] {
             SDL_Event e{};
             e.type = SDL_QUIT;
             return e;
         }(),
         HostAction::Quit},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), HostAction::Background},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), HostAction::Background},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), HostAction::Foreground},
        {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), HostAction::Foreground},
    };
    for (const Case& c : cases) {
        // One mapper serves all rows and no key is ever released, so each row must give its action
        // whatever the rows before it left behind. The held F11 row gives None, so keeping the key
        // down does not flip the window back and forth.
        EXPECT_EQ(mapper.handle(c.event, Director::getInstance()->getInputQueue()), c.action) << c.what;
        // Only presses are forbidden here. A release or a cancelled touch may still reach the
        // game, for example when the window goes to the background.
        for (const std::string& line : stepAndTake())
            EXPECT_EQ(line.rfind("pressed", 0), std::string::npos) << c.what << " reached the game: " << line;
    }
    // Enter without Alt is the game's.
    EXPECT_EQ(feed({key(SDL_KEYDOWN, SDLK_RETURN)}), std::vector<HostAction>{HostAction::None});
    // No key up was fed, so a press without a release is the full expected result.
    EXPECT_EQ(stepAndTake(), Heard{"pressed " + std::to_string(int(KeyCode::KEY_ENTER))});
}

TEST_F(InputMapperTest, GamepadButtonsAreTheTapAndBackKeys) {
    struct Case {
        Uint8 button;
        KeyCode code;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::KEY_W},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::KEY_BACK},
        {SDL_CONTROLLER_BUTTON_BACK, KeyCode::KEY_BACK},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::KEY_BACK}, // pauses: the play scene's back key
    };
    for (const Case& c : cases) {
        // A pad button reaches the listener as a keyboard code, so the game needs no pad handling
        // of its own for these buttons.
        feed({pad(SDL_CONTROLLERBUTTONDOWN, c.button), pad(SDL_CONTROLLERBUTTONUP, c.button)});
        const std::string code = std::to_string(int(c.code));
        EXPECT_EQ(stepAndTake(), (Heard{"pressed " + code, "released " + code})) << int(c.button);
    }
    // The left stick's click stands for buttons without a mapping: they are dropped rather than
    // passed on as some default key.
    feed({pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSTICK)});
    EXPECT_TRUE(stepAndTake().empty());
}

TEST_F(InputMapperTest, MixedInputArrivesOnTheNextStepInArrivalOrder) {
    // Keys, mouse and pad are interleaved on purpose, as separate queues per device would lose
    // this order. W is released before the pad's A is pressed, so the code 146 is heard as two
    // separate presses.
    feed({key(SDL_KEYDOWN, SDLK_w), mouseButton(SDL_MOUSEBUTTONDOWN, 568, 320), key(SDL_KEYUP, SDLK_w),
          pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), mouseButton(SDL_MOUSEBUTTONUP, 568, 320)});
    const uint64_t before = Director::getInstance()->getTotalFrames();
    EXPECT_EQ(stepAndTake(), (Heard{"pressed 146", "began 0 480.0,270.4", "released 146", "pressed 146",
                                    "ended 0 480.0,270.4"}));
    // The counter rises by one, which shows that all five events came in a single step and were
    // not spread over several.
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), before + 1);
}

} // namespace

namespace {

TEST(TapeRecorder, WritesTouchesWithTheirPlaceKeysByNameAndTapKeysAsTaps) {
    // The converter flips y in a 640-high space, so a press at window y 540 is written as 100. The
    // second argument of `observe` is the frame number that starts each tape line.
    platform::TapeRecorder rec([](float x, float y) { return engine::Vec2(x, 640 - y); }, 960, 640);
    rec.observe(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 540), 10);
    rec.observe(mouseMotion(120, 540), 11);
    rec.observe(mouseMotion(130, 540), 11); // one move a frame
    rec.observe(mouseButton(SDL_MOUSEBUTTONUP, 130, 540), 12);
    rec.observe(key(SDL_KEYDOWN, SDLK_ESCAPE), 20);
    rec.observe(key(SDL_KEYUP, SDLK_ESCAPE), 21);
    // A tap key has no position, so its press and release become a bare "30 down" and "32 up",
    // while Escape becomes one named line at its press and its release at frame 21 writes nothing.
    rec.observe(key(SDL_KEYDOWN, SDLK_w), 30);
    rec.observe(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 300), 31); // part of the key's tap
    rec.observe(key(SDL_KEYUP, SDLK_w), 32);
    // This release comes after the key's tap has ended, but its press was left out, so it must be
    // left out too; otherwise the tape would hold an "up" with no "down" before it.
    rec.observe(mouseButton(SDL_MOUSEBUTTONUP, 500, 300), 33);
    rec.observe(pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), 40);
    rec.observe(key(SDL_KEYDOWN, SDLK_LEFT, KMOD_NONE, 1), 41); // a held key's repeat
    // Of the two moves in frame 11 the later one is kept, giving "11 move 130 100".
    const std::string text = rec.tape().toText();
    EXPECT_EQ(
        text,
        "10 down 100 100\n11 move 130 100\n12 up 130 100\n20 key Escape\n30 down\n32 up\n40 key PadB\n");
    std::string error;
    // The text is read back by the tape parser, so the recorder and the reader cannot drift apart
    // in format unnoticed.
    EXPECT_TRUE(platform::InputTape::parse(text, &error)) << error;
}

} // namespace
