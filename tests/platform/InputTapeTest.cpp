#include "platform/InputTape.h"

#include <gtest/gtest.h>

using platform::InputTape;
using platform::TapeEvent;

TEST(InputTape, ReadsEventsCommentsAndBlankLines) {
    auto tape = InputTape::parse("# level W01 L01\n\n12 down\n20 up   # short tap\n  40 down\n40 up\n");
    ASSERT_TRUE(tape);
    const std::vector<TapeEvent> expected{{12, true}, {20, false}, {40, true}, {40, false}};
    EXPECT_EQ(tape->events, expected);
    EXPECT_EQ(tape->lastFrame(), 40u);
}

TEST(InputTape, TextRoundTripKeepsEventsAndSeed) {
    InputTape t{{{3, true}, {9, false}, {100, true}}};
    auto back = InputTape::parse(t.toText("recorded\nby a test"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->events, t.events);
    EXPECT_EQ(back->seed(), t.seed());
    InputTape other{{{3, true}, {10, false}, {100, true}}};
    EXPECT_NE(other.seed(), t.seed());
}

TEST(InputTape, BadLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    for (Case c :
         {Case{"12 down\nx up\n", "line 2"}, Case{"5 jump\n", "line 1"}, Case{"5 down\n3 up\n", "back"},
          Case{"5 up\n", "without"}, Case{"5 down\n6 down\n", "already"}, Case{"5 down now\n", "unexpected"},
          Case{"-4 down\n", "frame number"}}) {
        std::string error;
        EXPECT_FALSE(InputTape::parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    }
}
