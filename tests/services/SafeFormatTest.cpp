// Formats taken from the localisation tables: only the expected conversion is substituted,
// so a hostile or mistaken table can neither crash the game nor print garbage.
#include "services/SafeFormat.h"

#include <gtest/gtest.h>

#include <climits>

TEST(SafeFormat, IntegerConversions) {
    const struct {
        const char* format;
        long long value;
        const char* out;
    } cases[] = {
        {"Level %02d", 7, "Level 07"},
        {"Level %02d", 40, "Level 40"},
        {"Level %02d", 123, "Level 123"},
        {"%3d|", 5, "  5|"},
        {"%d%%", 50, "50%"},
        {"%i", -4, "-4"},
        {"%03d", -4, "-04"},
        {"%d", LLONG_MIN, "-9223372036854775808"},
        {"no conversion", 1, "no conversion"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeformat::withInt(c.format, c.value), c.out) << c.format;
}

TEST(SafeFormat, HostileTablesPrintTheirPercentSignsLiterally) {
    const struct {
        const char* format;
        const char* out;
    } cases[] = {
        {"%s %n %x %p Level %02d", "%s %n %x %p Level 09"},
        {"%d and %d", "9 and %d"},
        {"%5$d %*d %ld %d", "%5$d %*d %ld 9"},
        {"%999999999d", "%999999999d"},
        {"%33d", "%33d"},
        {"trailing %", "trailing %"},
        {"%", "%"},
        {"%0", "%0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeformat::withInt(c.format, 9), c.out) << c.format;
}

TEST(SafeFormat, TextConversions) {
    EXPECT_EQ(safeformat::withText("I'm climbing the world %s in Korvo!", "Green Dawn"),
              "I'm climbing the world Green Dawn in Korvo!");
    EXPECT_EQ(safeformat::withText("%d %s %s %n", "x%dy"), "%d x%dy %s %n")
        << "the text itself is not a format";
    EXPECT_EQ(safeformat::withText("100%% %s", "sure"), "100% sure");
}

TEST(SafeFormat, TableTextJoinedToACallersFormat) {
    // The level caption appends its own conversion to the table's word.
    EXPECT_EQ(safeformat::withInt(safeformat::literal("Niveau %d 100%") + " %02d", 3), "Niveau %d 100% 03");
}
