/*
 * Pins down how a web page's query string turns into command-line arguments. One test walks a
 * table of queries and compares both the argument list and the names left out; the other passes
 * the arguments on to parseCommandLine and reads the resulting options.
 */
#include "platform/web/PageQuery.h"
#include "platform/HostOptions.h"

#include <gtest/gtest.h>

using platform::argumentsFromQuery;
using Args = std::vector<std::string>;

TEST(PageQuery, BecomesTheCommandLineTheDesktopParses) {
    struct Case {
        std::string query;
        Args args;
        // Names left out of args, without their values and in query order; the empty piece between
        // two ampersands is not reported.
        Args ignored;
    };
    // A switch that is on becomes a bare option: headless and headless=1 both give --headless,
    // while headless=0 gives nothing and is not listed as ignored either.
    const std::vector<Case> cases = {
        {"", {}, {}},
        {"?", {}, {}},
        {"?level=1-1&replay=tapes/W01L01.tape", {"--level", "1-1", "--replay", "tapes/W01L01.tape"}, {}},
        {"level=W01%20L03&seed=7", {"--level", "W01 L03", "--seed", "7"}, {}},
        {"?level=W01+L03", {"--level", "W01 L03"}, {}},
        {"?headless&frames=60", {"--headless", "--frames", "60"}, {}},
        {"?headless=1", {"--headless"}, {}},
        {"?headless=0", {}, {}},
        {"?level=1-3&practice&speed=50", {"--level", "1-3", "--practice", "--speed", "50"}, {}},
        // Tracking tags, desktop-only options and a valueless option that would swallow the next.
        {"?utm_source=x&level=2-1&data-dir=/etc&level&&seed=3",
         {"--level", "2-1", "--seed", "3"},
         {"utm_source", "data-dir", "level"}},
        // Broken escapes stay as typed.
        {"?scene=a%2&level=1%zz", {"--scene", "a%2", "--level", "1%zz"}, {}},
    };
    for (const Case& c : cases) {
        auto r = argumentsFromQuery(c.query);
        EXPECT_EQ(r.args, c.args) << c.query;
        EXPECT_EQ(r.ignored, c.ignored) << c.query;
    }
}

TEST(PageQuery, AReplayAddressGivesTheDesktopsReplayOptions) {
    auto parsed = platform::parseCommandLine(argumentsFromQuery("?level=1-1&replay=tapes/W01L01.tape").args);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.level, "1-1");
    EXPECT_EQ(parsed.options.replay, "tapes/W01L01.tape");
    EXPECT_EQ(parsed.options.windowWidth, 1136); // the desktop's default, so tapes agree
}
