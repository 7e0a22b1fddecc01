// korvo-tool plist prints exactly what a property list holds, and fails clearly on a bad one.
#include "ToolRunner.h"

#include <plist/plist.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using tooltest::runTool;

namespace {

// Writes property lists to disk, runs the tool on them and checks the JSON or XML it prints, its
// error text and its exit status. The files share one scratch folder, created on the first call
// and kept in a static, so a reused name overwrites the earlier file. Bytes are written in binary
// mode, and the stream closes before the path is returned, so the tool finds a complete file. The
// cases cover XML, binary, unusual but readable input, and broken or absent files.
std::string writeFixture(const std::string& name, const std::string& bytes) {
    static const std::string dir = tooltest::scratchDir();
    std::ofstream(dir + name, std::ios::binary) << bytes;
    return dir + name;
}

// The keys are out of alphabetical order on purpose, so sorting them would show. The truncated
// case below takes the first 300 bytes, which end inside the array under "inner".
const char* kRealWorldXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- comments are not content -->
<dict>
	<key>zebra</key>
	<dict>
		<key>inner</key>
		<array>
			<integer>-12</integer>
			<real>2.5</real>
			<real>3</real>
			<true/>
			<false/>
		</array>
	</dict>
	<key>apple</key>
	<string>quote " backslash \ tab	&amp; &lt;tag&gt; Уровень</string>
	<key>when</key>
	<date>2024-02-29T13:45:00Z</date>
	<key>blob</key>
	<data>
	SGVsbG8=
	</data>
	<key>empty</key>
	<array/>
	<key>none</key>
	<dict/>
</dict>
</plist>
)";

} // namespace

TEST(PlistTool, PrintsXmlAsJsonWithKeysInFileOrder) {
    auto run = runTool({"plist", writeFixture("real.plist", kRealWorldXml)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    auto json = nlohmann::ordered_json::parse(run.out);
    auto expected = nlohmann::ordered_json::parse(R"({
        "zebra": {"inner": [-12, 2.5, 3.0, true, false]},
        "apple": "quote \" backslash \\ tab\t& <tag> Уровень",
        "when": "2024-02-29T13:45:00Z",
        "blob": "SGVsbG8=",
        "empty": [],
        "none": {}
    })");
    EXPECT_EQ(json, expected);
    EXPECT_EQ(json.begin().key(), "zebra") << "keys keep file order, not sorted";
    // nlohmann's == treats 3 and 3.0 as equal, so the comparison above would miss a real printed
    // as an integer. The stored types need checks of their own.
    EXPECT_TRUE(json["zebra"]["inner"][2].is_number_float()) << "a real stays a real";
    EXPECT_TRUE(json["zebra"]["inner"][0].is_number_integer());
}

TEST(PlistTool, ReadsBinaryAndReSerialisesAsXml) {
    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of each item, so freeing it frees them too. "b" goes in
    // before "a" to show that binary lists keep their order as well.
    plist_dict_set_item(dict, "b", plist_new_uint(7));
    plist_dict_set_item(dict, "a", plist_new_string("hero21"));
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(dict, &bin, &len);
    plist_free(dict);
    // A binary list contains zero bytes, so the string is built with the length; it copies the
    // buffer, which can then be freed.
    std::string path = writeFixture("bin.plist", std::string(bin, len));
    std::free(bin);

    auto run = runTool({"plist", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(run.out),
              nlohmann::ordered_json::parse(R"({"b": 7, "a": "hero21"})"));

    auto xml = runTool({"plist", path, "--xml"});
    ASSERT_EQ(xml.status, 0) << xml.err;
    EXPECT_NE(xml.out.find("<key>b</key>"), std::string::npos) << xml.out;
    auto again = runTool({"plist", writeFixture("again.plist", xml.out)});
    // Feeding the XML back must give the same JSON text, byte for byte, so nothing is lost or
    // reordered on the way.
    EXPECT_EQ(again.out, run.out);
}

TEST(PlistTool, ExportersFilesReadAsTheySay) {
    // Starts with a UTF-8 byte order mark. 18446744073709551615 is 2^64 - 1, which has the same 64
    // bits as -1, so the two integers come out right only if signedness is kept. The comment
    // inside a key splits its text, and the parts must join as "ab".
    const std::string path =
        writeFixture("exported.plist",
                     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                     "<key>max</key><integer>18446744073709551615</integer>"
                     "<key>minus</key><integer>-1</integer>"
                     "<key/><string>empty key</string>"
                     "<key>a<!-- note -->b</key><string>commented key</string>"
                     "</dict></plist>\n");
    auto run = runTool({"plist", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, R"({
  "max": 18446744073709551615,
  "minus": -1,
  "": "empty key",
  "ab": "commented key"
}
)");
    auto xml = runTool({"plist", path, "--xml"});
    EXPECT_NE(xml.out.find("<integer>18446744073709551615</integer>"), std::string::npos) << xml.out;
}

TEST(PlistTool, ABrokenFileGivesOneErrorLineAndStatusOne) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated.plist", std::string(kRealWorldXml).substr(0, 300)},
        {"garbage.plist", "definitely not a property list"},
        {"empty.plist", ""},
    };
    for (const auto& c : cases) {
        std::string path = writeFixture(c.name, c.bytes);
        auto run = runTool({"plist", path});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        // Must stop the test here: on empty text find gives npos and size() - 1 wraps round to the
        // same value, so the one-line check below would pass.
        ASSERT_FALSE(run.err.empty()) << c.name;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        EXPECT_NE(run.err.find(path), std::string::npos) << "names the file: " << run.err;
    }
    auto missing = runTool({"plist", "/no/such/file.plist"});
    // A file that cannot be opened counts as a failed read, status 1, while leaving out the
    // argument gives 2.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("/no/such/file.plist"), std::string::npos);
    EXPECT_EQ(runTool({"plist"}).status, 2) << "no file is a usage error";
}
