/*
 * Checks the text form of recorded input and what a replay makes of it. InputTape::parse turns
 * lines of frame number, action and arguments into TapeEvent values or gives an error text, and
 * toText writes the events back so that parse restores them. A seed is computed from the events,
 * so a change to an event's frame, position or wheel turn must change it. The last tests follow
 * events onward, from key names to key codes and through queueTapeEvent and InputQueue to
 * listeners.
 */
#include "platform/InputTape.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/InputQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::KeyCode;
using platform::InputTape;
using platform::TapeEvent;

TEST(InputTape, ReadsEventsCommentsAndBlankLines) {
    // Two events share frame 40, which is allowed; the frame number may stay the same from line to
    // line but not go back, as the "5 down, 3 up" case below shows.
    auto tape = InputTape::parse("# level W01 L01\n\n12 down\n20 up   # short tap\n  40 down\n40 up\n");
    ASSERT_TRUE(tape);
    const std::vector<TapeEvent> expected{{12, true}, {20, false}, {40, true}, {40, false}};
    EXPECT_EQ(tape->events, expected);
    EXPECT_EQ(tape->lastFrame(), 40u);
}

TEST(InputTape, TextRoundTripKeepsEventsAndSeed) {
    InputTape t{{{3, true}, {9, false}, {100, true}}};
    // The note has a line break in it, so both of its lines must be written in a form that parse
    // skips. Otherwise "by a test" would be read as an event and refused.
    auto back = InputTape::parse(t.toText("recorded\nby a test"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->events, t.events);
    EXPECT_EQ(back->seed(), t.seed());
    // One event moved by a single frame, 9 to 10, must be enough to give another seed.
    InputTape other{{{3, true}, {10, false}, {100, true}}};
    EXPECT_NE(other.seed(), t.seed());
}

TEST(InputTape, BadLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Each case pairs a text with a fragment its error must hold. Several are about state and not
    // spelling: an up or a move needs an earlier down, and a second down needs an up between. The
    // odd numbers 0x10, nan, +3 and 1e9 are ones the C library's strtof would accept, so the
    // position reader has to be stricter than that.
    for (Case c : {Case{"12 down\nx up\n", "line 2"},
                   Case{"5 jump\n", "line 1"},
                   Case{"5 down\n3 up\n", "back"},
                   Case{"5 up\n", "without"},
                   Case{"5 down\n6 down\n", "already"},
                   Case{"5 down now\n", "unexpected"},
                   Case{"-4 down\n", "frame number"},
                   Case{"5 move 1 2\n", "without"},
                   Case{"5 down 480\n", "position"},
                   Case{"5 down 480 x\n", "position"},
                   Case{"5 down\n6 move\n", "position"},
                   Case{"5 key\n", "key name"},
                   Case{"5 key Hyper\n", "Hyper"},
                   Case{"5 key Escape now\n", "unexpected"},
                   Case{"5 down 0x10 3\n", "position"},
                   Case{"5 down nan 3\n", "position"},
                   Case{"5 down +3 3\n", "position"},
                   Case{"5 down 1e9 3\n", "position"},
                   Case{"5 key Ctrl+Hyper\n", "Ctrl+Hyper"},
                   Case{"5 key Ctrl+\n", "Ctrl+"},
                   Case{"5 wheel\n", "notches"},
                   Case{"5 wheel 0\n", "notches"}}) {
        std::string error;
        EXPECT_FALSE(InputTape::parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(InputTape, PositionsMovesAndKeysRoundTrip) {
    auto tape = InputTape::parse("120 down 480 300\n130 move 500.5 300\n131 up 500.5 300\n200 key Escape\n"
                                 "201 key Return\n210 key PadA\n220 down\n221 up\n");
    ASSERT_TRUE(tape);
    // Touches with and without a position may stand in one tape: frame 120 carries 480, 300, while
    // frame 220 has none and must still have none after the round trip.
    const std::vector<TapeEvent> expected{TapeEvent::touch(120, true, 480, 300),
                                          TapeEvent::move(130, 500.5f, 300),
                                          TapeEvent::touch(131, false, 500.5f, 300),
                                          TapeEvent::keyPress(200, "Escape"),
                                          TapeEvent::keyPress(201, "Return"),
                                          TapeEvent::keyPress(210, "PadA"),
                                          {220, true},
                                          {221, false}};
    EXPECT_EQ(tape->events, expected);
    auto back = InputTape::parse(tape->toText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->events, expected);
    EXPECT_EQ(back->seed(), tape->seed());
    InputTape moved = *tape;
    moved.events[1].x = 501;
    EXPECT_NE(moved.seed(), tape->seed()) << "positions are part of what a replay meets";
}

TEST(InputTape, PositionsAreWrittenShortAndReadBackExactly) {
    InputTape tape;
    // 0.1f and 1.0f / 3 have no exact binary form, so the writer must give enough digits to get
    // the same float back, yet no more than needed. The -0.5f shows that negative positions are
    // valid.
    const std::vector<float> xs{0.1f, 1.0f / 3, -0.5f, 12345.678f, 480, 1e-3f};
    for (std::size_t i = 0; i < xs.size(); ++i)
        tape.events.push_back(TapeEvent::move(i + 1, xs[i], 300));
    // A move is refused while nothing is down, so a press has to come first. The loop numbers its
    // frames from 1, which leaves frame 0 free for it.
    tape.events.insert(tape.events.begin(), TapeEvent::touch(0, true, 1, 1));
    const std::string text = tape.toText();
    // With nine significant digits 0.1f would come out as 0.100000001; the short form is expected
    // instead. The 480 below is at index 4 and so on frame 5, written without a decimal point.
    EXPECT_NE(text.find("1 move 0.1 300\n"), std::string::npos) << text;
    EXPECT_NE(text.find("5 move 480 300\n"), std::string::npos) << text;
    auto back = InputTape::parse(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(back->events, tape.events);
}

TEST(InputTape, TapOnlyTapesKeepTheSeedTheyAlwaysHad) {
    // The shipped tapes' replays depend on these random numbers.
    InputTape t{{{3, true}, {9, false}, {100, true}, {130, false}}};
    // The number is pinned, so anything newly mixed into the seed must leave it unchanged for
    // events that carry no position, key or wheel turn.
    EXPECT_EQ(t.seed(), 224972450u);
}

TEST(InputTape, KeyNamesReachTheGameAsTheHostMapsThem) {
    using engine::KeyCode;
    // Names and codes are not one to one: Escape, Backspace and PadB all give KEY_BACK, and W and
    // PadA both give KEY_W. A code therefore can't be turned back into the name a tape holds.
    const std::pair<const char*, KeyCode> cases[] = {
        {"Escape", KeyCode::KEY_BACK},
        {"Backspace", KeyCode::KEY_BACK},
        {"Return", KeyCode::KEY_ENTER},
        {"Space", KeyCode::KEY_SPACE},
        {"Left", KeyCode::KEY_LEFT_ARROW},
        {"Down", KeyCode::KEY_DOWN_ARROW},
        {"W", KeyCode::KEY_W},
        {"PadA", KeyCode::KEY_W},
        {"PadB", KeyCode::KEY_BACK},
        {"PadRight", KeyCode::KEY_RIGHT_ARROW},
    };
    for (const auto& [name, code] : cases) {
        auto got = platform::tapeKeyCode(name);
        ASSERT_TRUE(got) << name;
        EXPECT_EQ(int(*got), int(code)) << name;
    }
    EXPECT_FALSE(platform::tapeKeyCode("escape")) << "names are SDL's, with their capitals";
}

// The editor's shortcuts and scrolling: a chord goes down in order and comes up in reverse, as
// fingers do, and the wheel reaches the game as the host turns it.
TEST(InputTape, ChordsAndTheWheelRoundTripAndQueueAsTheHostWould) {
    // The whole chord is one event on the tape and the wheel is the second, hence events[1] below.
    // It is split into single key presses and releases only on the way to the listeners.
    auto tape = InputTape::parse("3 key Ctrl+Shift+Z\n5 wheel -2.5\n");
    ASSERT_TRUE(tape);
    auto back = InputTape::parse(tape->toText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->events, tape->events);
    InputTape other = *tape;
    other.events[1].notches = 2.5f;
    EXPECT_NE(other.seed(), tape->seed());

    engine::EventDispatcher dispatcher;
    std::vector<std::string> heard;
    auto* keys = engine::EventListenerKeyboard::create();
    // Presses, releases and wheel turns go into one list, so the order between the kinds is
    // checked too.
    keys->onKeyPressed = [&](KeyCode k, engine::Event*) { heard.push_back("+" + std::to_string(int(k))); };
    keys->onKeyReleased = [&](KeyCode k, engine::Event*) { heard.push_back("-" + std::to_string(int(k))); };
    dispatcher.addEventListenerWithFixedPriority(keys, 1);
    dispatcher.addEventListenerWithFixedPriority(
        engine::EventListenerCustom::create(
            engine::InputQueue::kMouseScrollEvent,
            [&](engine::EventCustom* e) {
                // The scroll event's user data points to a float, and the cast must match that
                // type.
                heard.push_back("wheel " + std::to_string(*static_cast<float*>(e->getUserData())));
            }),
        1);
    engine::InputQueue queue;
    for (const TapeEvent& e : tape->events)
        platform::queueTapeEvent(e, queue, {0, 0});
    queue.flush(dispatcher);
    const auto code = [](KeyCode k) { return std::to_string(int(k)); };
    EXPECT_EQ(heard, (std::vector<std::string>{"+" + code(KeyCode::KEY_CTRL), "+" + code(KeyCode::KEY_SHIFT),
                                               "+" + code(KeyCode::KEY_Z), "-" + code(KeyCode::KEY_Z),
                                               "-" + code(KeyCode::KEY_SHIFT), "-" + code(KeyCode::KEY_CTRL),
                                               "wheel " + std::to_string(-2.5f)}));
    // The listeners were made autoreleased, as a scene makes them; no frame drains them here.
    engine::AutoreleasePool::current().clear();
}
