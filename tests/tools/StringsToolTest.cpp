// korvo-tool strings prints a localisation table exactly as the game parses it.
#include "ToolRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

using tooltest::runTool;

// The first Zeta wins over its redefinition, the backslash-n in Alpha becomes a real line break,
// and Link, whose value holds a double slash, is left out. Pct ends in an escaped quote and a
// closing one; both go, so the value ends in a backslash, while the inner escape stays as written.
TEST(StringsTool, PrintsTheParsedTableInFirstDefinitionOrder) {
    const std::string path = tooltest::scratchDir() + "Localized_xx";
    std::ofstream(path, std::ios::binary) << "// comment = ignored\n"
                                             "\"Zeta\" = \"last letter\";\n"
                                             "\"Alpha\" = \"two\\nlines\";\n"
                                             "\"Zeta\" = \"redefined\";\n"
                                             "\"Link\" = \"http://example.com\";\n"
                                             "\"Pct\" = \"100% \\\"sure\\\"\";\n";
    auto run = runTool({"strings", path});
    ASSERT_EQ(run.status, 0) << run.err;
    auto json = nlohmann::ordered_json::parse(run.out);
    auto expected = nlohmann::ordered_json::parse(R"({"Zeta": "last letter", "Alpha": "two\nlines",
                                                      "Pct": "100% \\\"sure\\"})");
    EXPECT_EQ(json, expected);
    // Zeta sorts last, so finding it first shows that file order is kept.
    EXPECT_EQ(json.begin().key(), "Zeta");
    // The game strips every trailing quote, escaped or not: the tool shows what players see.
}

// Three outcomes stay apart: status 1 for a file that cannot be read, 0 with an empty object for
// an empty file, and 2 when no path is given.
TEST(StringsTool, AMissingFileIsAnErrorAndAnEmptyOneAnEmptyTable) {
    auto missing = runTool({"strings", "/no/such/Localized_en"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/no/such/Localized_en"), std::string::npos) << missing.err;

    const std::string empty = tooltest::scratchDir() + "Localized_empty";
    std::ofstream(empty, std::ios::binary).flush();
    auto run = runTool({"strings", empty});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(nlohmann::ordered_json::parse(run.out), nlohmann::ordered_json::object());
    EXPECT_EQ(runTool({"strings"}).status, 2);
}
