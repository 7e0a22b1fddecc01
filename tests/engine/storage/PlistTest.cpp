// Property lists in and out: what the files hold must come back with its types, nesting, order
// and characters intact, and a broken file must fail cleanly with a reason.
#include "engine/storage/Plist.h"
#include "engine/storage/PlistXmlWriter.h"

#include "engine/base/Log.h"
#include "support/PlistFixtures.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
namespace plist = engine::plist;

namespace {

// Passes an explicit length, so zero bytes inside binary lists reach the parser instead of ending
// the input. The pointer borrows from s, and callers often pass a temporary that dies with the
// call, so a result has to stand on its own: the tests go on reading it after the input is gone.
plist::ParseResult parseText(const std::string& s) {
    return plist::parse(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// The body goes in exactly as given, with no escaping, so a case can place broken tags, stray
// comments or raw entities inside an otherwise correct document.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Covers the kinds of value that need different elements in the file, along with text that is easy
// to damage. The round-trip test relies on its types and key order, and two other tests reuse it,
// so a change here reaches all three.
ValueMap sampleMap() {
    // Holds each byte value from 0 to 255 once, so a coding error for a single byte shows up. The
    // length matters too: 256 is 85 groups of three plus one byte, so the base64 text ends in
    // padding.
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    ValueMap inner;
    // Goes in before "alpha" on purpose: a container or writer that sorted its keys would swap the
    // two and be noticed.
    inner.insert("zeta", Value(1));
    inner.insert("alpha", Value("a"));
    ValueMap m;
    m.insert("int", Value(42));
    m.insert("negative", Value(-7));
    // The cast comes before the shift because shifting a 32-bit int by 40 is undefined. The
    // result, 1099511627776, cannot pass through a 32-bit integer unharmed.
    m.insert("big", Value(static_cast<long long>(1) << 40));
    // 0.1 has no exact binary form, so it compares equal after the trip only if enough digits were
    // written.
    m.insert("real", Value(0.1));
    m.insert("yes", Value(true));
    m.insert("no", Value(false));
    m.insert("escaped", Value("a < b && c > \"d\" 'e' \n\ttab ]]> end"));
    m.insert("unicode", Value("Уровень — niveau élevé ✓"));
    m.insert("empty", Value(""));
    m.insert("date", Value::date(1700000000)); // XML dates hold whole seconds
    m.insert("data", Value::data(bytes));
    m.insert("nested",
             Value(ValueVector{Value(inner), Value(ValueVector{Value(1), Value("two")}), Value(ValueMap())}));
    m.insert("emptyArray", Value(ValueVector()));
    return m;
}

} // namespace

TEST(Plist, XmlRoundTripKeepsTypesNestingOrderAndCharacters) {
    const ValueMap original = sampleMap();
    // Writes and reads back in one step; whole-map equality then covers the values, while the
    // later checks name the types and order one by one, so a failure says which property was lost.
    plist::ParseResult r = parseText(plist::toXml(Value(original)));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.root.getType(), Value::Type::MAP);
    const ValueMap& back = r.root.asValueMap();
    EXPECT_EQ(back, original);

    // Order is compared through separate key lists, so the test does not depend on whether map
    // equality takes order into account.
    std::vector<std::string> keys, expected;
    for (const auto& e : back)
        keys.push_back(e.first);
    for (const auto& e : original)
        expected.push_back(e.first);
    EXPECT_EQ(keys, expected) << "dictionary keys must stay in file order";
    const ValueMap& inner = back.at("nested").asValueVector().at(0).asValueMap();
    EXPECT_EQ(inner.begin()->first, "zeta");

    EXPECT_EQ(back.at("int").getType(), Value::Type::INTEGER);
    EXPECT_EQ(back.at("negative").asInt(), -7);
    EXPECT_EQ(back.at("real").getType(), Value::Type::DOUBLE);
    EXPECT_EQ(back.at("yes").getType(), Value::Type::BOOLEAN);
    EXPECT_DOUBLE_EQ(back.at("date").asDate(), 1700000000.0);
    EXPECT_EQ(back.at("data").asData().size(), 256u);
}

TEST(Plist, ReadsHandWrittenXmlWithCommentsAndEveryElementKind) {
    // The expected values below are worked out from this text by hand rather than taken from the
    // project's writer, so an error shared by writer and reader cannot hide.
    plist::ParseResult r = parseText(wrap(R"(<!-- a comment the game ignores -->
<dict>
    <key>levels</key>
    <array>
        <dict><key>name</key><string>W01 L01</string><key>value</key><integer>3</integer></dict>
    </array>
    <key>speed</key><real>1.5</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2001-01-01T00:00:10Z</date>
    <key>blob</key><data>AAEC/w==</data>
    <key>amp</key><string>fish &amp; chips &lt;3</string>
</dict>)"));
    ASSERT_TRUE(r.ok) << r.error;
    const ValueMap& m = r.root.asValueMap();
    EXPECT_EQ(m.at("levels").asValueVector().at(0).asValueMap().at("name").asString(), "W01 L01");
    EXPECT_EQ(m.at("levels").asValueVector().at(0).asValueMap().at("value").asInt(), 3);
    EXPECT_FLOAT_EQ(m.at("speed").asFloat(), 1.5f);
    EXPECT_TRUE(m.at("on").asBool());
    EXPECT_FALSE(m.at("off").asBool());
    // Dates come back as seconds since 1970: midnight UTC on 2001-01-01 is 978307200, and the text
    // adds ten seconds. Counting from 2001 would give 10 instead.
    EXPECT_DOUBLE_EQ(m.at("when").asDate(), 978307210.0);
    // The base64 group AAEC decodes to 0, 1, 2, and /w== to the single byte 255.
    EXPECT_EQ(m.at("blob").asData(), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(m.at("amp").asString(), "fish & chips <3");
}

TEST(Plist, ReadsBinaryPropertyLists) {
    // Setting or appending an item hands the node to its container, so the single plist_free below
    // releases the whole tree, the array and its string included.
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "name", plist_new_string("hero21"));
    plist_dict_set_item(dict, "count", plist_new_uint(25));
    plist_dict_set_item(dict, "ratio", plist_new_real(0.25));
    plist_dict_set_item(dict, "flag", plist_new_bool(1));
    plist_t arr = plist_new_array();
    plist_array_append_item(arr, plist_new_string("x"));
    plist_dict_set_item(dict, "list", arr);
    char* bin = nullptr;
    uint32_t len = 0;
    // The library allocates this buffer separately from the tree, which is why the tree can be
    // freed before parsing while the buffer has to live until the parse is done.
    plist_to_bin(dict, &bin, &len);
    plist_free(dict);
    ASSERT_NE(bin, nullptr);
    plist::ParseResult r = plist::parse(reinterpret_cast<const uint8_t*>(bin), len);
    std::free(bin);

    ASSERT_TRUE(r.ok) << r.error;
    const ValueMap& m = r.root.asValueMap();
    EXPECT_EQ(m.at("name").asString(), "hero21");
    EXPECT_EQ(m.at("count").asInt(), 25);
    EXPECT_EQ(m.at("ratio").getType(), Value::Type::DOUBLE);
    EXPECT_TRUE(m.at("flag").asBool());
    EXPECT_EQ(m.at("list").asValueVector().at(0).asString(), "x");
}

TEST(Plist, BrokenInputFailsWithAReason) {
    // Cutting this text in half leaves a document that starts correctly but has no closing tags.
    const std::string good = plist::toXml(Value(sampleMap()));
    // Well-formed apart from its depth: 2000 opened arrays and 2000 closed ones, so only a depth
    // limit can refuse it.
    std::string deep;
    for (int i = 0; i < 2000; ++i)
        deep += "<array>";
    for (int i = 0; i < 2000; ++i)
        deep += "</array>";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", "\x01\x02 this is not a plist \xff"},
        {"truncated XML", good.substr(0, good.size() / 2)},
        {"truncated binary", std::string("bplist00\xd1\x01\x02", 11)},
        {"unbalanced tags", wrap("<dict><key>a</key><string>b</dict>")},
        {"nesting too deep", wrap(deep)},
    };
    // A failure has three parts that callers can rely on: ok is false, error is not empty, and
    // root is null, so a half-read tree never comes out.
    for (const auto& c : cases) {
        plist::ParseResult r = parseText(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_TRUE(r.root.isNull()) << c.what;
    }
}

TEST(Plist, MissingFileReportsWhy) {
    plist::ParseResult r = plist::parseFile("/nonexistent/dir/none.plist");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot open"), std::string::npos) << r.error;
}

TEST(Plist, KeysHoldingNulAreRefusedInsteadOfEndingTheProcess) {
    // The literals are split after \x52 because a hex escape takes in all hex digits that follow,
    // and a and b are hex digits. The explicit length 3 keeps the final NUL, so the replacement is
    // as long as the bytes it stands in for.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"one-byte key", korvo::test::binaryWithPatchedKey("ab",
                                                           "\x52"
                                                           "ab",
                                                           std::string("\x52"
                                                                       "a\0",
                                                                       3))},
        {"UTF-16 key", korvo::test::binaryWithNulInUtf16Key()},
        {"XML character reference", wrap("<dict><key>a&#0;b</key><string>v</string></dict>")},
    };
    for (const auto& c : cases) {
        plist::ParseResult r = parseText(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    // The walk must not refuse what is fine: the same list unpatched, and a value holding NUL.
    plist_t dict = plist_new_dict();
    // The key is U+0100, whose UTF-16 form is the bytes 01 and 00. A check that looked for zero
    // bytes instead of zero characters would refuse it. The data value holds two real NULs, which
    // are allowed there.
    plist_dict_set_item(dict, "\xC4\x80", plist_new_data("\0\0", 2));
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(dict, &bin, &len);
    plist_free(dict);
    plist::ParseResult fine = plist::parse(reinterpret_cast<const uint8_t*>(bin), len);
    std::free(bin);
    ASSERT_TRUE(fine.ok) << fine.error;
    EXPECT_EQ(fine.root.asValueMap().at("\xC4\x80").asData().size(), 2u);
}

TEST(Plist, ReadsWhatExportersWrite) {
    // The numeric rows sit at the edges of 64 bits: 9223372036854775808 is one above the largest
    // signed value, and 18446744073709551615 has the same bits as -1. The last row guards the
    // other direction, so a negative number is not taken for a huge unsigned one.
    const struct {
        const char* what;
        std::string xml;
        const char* key;
        const char* text; // the value's text as the game reads it
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + wrap("<dict><key>a</key><string>x</string></dict>"), "a", "x"},
        {"empty key element", wrap("<dict><key/><string>x</string><key>b</key><string>y</string></dict>"), "",
         "x"},
        {"empty key element with a blank", wrap("<dict><key />\n<string>x</string></dict>"), "", "x"},
        {"empty key pair", wrap("<dict><key></key><string>x</string></dict>"), "", "x"},
        {"comment inside a key", wrap("<dict><key>a<!-- was b -->c</key><string>x</string></dict>"), "ac",
         "x"},
        {"<key/> inside a comment or CDATA is text",
         wrap("<dict><!-- <key/> --><key>k</key><string><![CDATA[<key/>]]></string></dict>"), "k", "<key/>"},
        {"unsigned above the signed range",
         wrap("<dict><key>n</key><integer>18446744073709551615</integer></dict>"), "n",
         "18446744073709551615"},
        {"lowest unsigned above the signed range",
         wrap("<dict><key>n</key><integer>9223372036854775808</integer></dict>"), "n", "9223372036854775808"},
        {"minus one stays minus one", wrap("<dict><key>n</key><integer>-1</integer></dict>"), "n", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plist::ParseResult r = parseText(c.xml);
        ASSERT_TRUE(r.ok) << r.error;
        // The pointer leads into r, so r has to outlive it. The null check is an ASSERT because
        // the next line dereferences it.
        const Value* v = r.root.asValueMap().find(c.key);
        ASSERT_NE(v, nullptr);
        // Reading through asString lets integers and strings share one table, as integers come
        // back as decimal text.
        EXPECT_EQ(v->asString(), c.text);
    }
    // Picks the "empty key element" row by position, so that row has to stay second in the table.
    ASSERT_TRUE(parseText(cases[1].xml).ok);
    EXPECT_EQ(parseText(cases[1].xml).root.asValueMap().at("b").asString(), "y")
        << "the key after it is read too";
}

TEST(Plist, UnsignedValuesSurviveAWriteAndSayWhenNarrowed) {
    const Value big = Value::unsignedInteger(18446744073709551615ull);
    ValueMap m;
    m.insert("big", big);
    m.insert("minus", Value(-1));
    const std::string xml = plist::toXml(Value(m));
    EXPECT_NE(xml.find("<integer>18446744073709551615</integer>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<integer>-1</integer>"), std::string::npos) << xml;
    plist::ParseResult again = parseText(xml);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.root.asValueMap(), m);
    // Both hold the same 64 bits, so equality has to consider signedness as well.
    EXPECT_NE(big, Value(-1));

    std::string logged;
    // The sink captures logged by reference and has to be removed before that string goes out of
    // scope. Only EXPECT checks stand in between, since a failing ASSERT would return early and
    // leave the sink installed.
    engine::setLogSink([&](engine::LogLevel, const std::string& l) { logged += l + "\n"; }, false);
    // Values that do not fit stop at the limit instead of wrapping: plain truncation would give -1
    // here, and 0 for the low 32 bits of 2^40 further down.
    EXPECT_EQ(big.asInt64(), INT64_MAX);
    EXPECT_EQ(big.asInt(), INT32_MAX);
    EXPECT_EQ(big.asUint64(), 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(big.asDouble(), 18446744073709551615.0);
    EXPECT_EQ(Value(static_cast<long long>(1) << 40).asInt(), INT32_MAX);
    engine::setLogSink({});
    EXPECT_NE(logged.find("integer 18446744073709551615 does not fit"), std::string::npos) << logged;
    EXPECT_NE(logged.find("integer 1099511627776 does not fit in 32 bits"), std::string::npos) << logged;
}

// Saves are written without the library's node tree; what they write must stay what the
// library writes, byte for byte, so files written before and after read the same everywhere.
TEST(Plist, WritesWhatTheLibraryWrites) {
    ValueMap record;
    record.insert("name", Value("W01 L01"));
    record.insert("status", Value("complete"));
    record.insert("value", Value(3));
    ValueMap save;
    save.insert("levels", Value(ValueVector{Value(record), Value(record), Value(ValueMap())}));
    save.insert("empty", Value(ValueVector()));
    // Gathers what an escaping routine can get wrong, in keys as well as values: an empty key,
    // markup characters, comment and CDATA endings, control characters and both ends of the signed
    // range.
    ValueMap awkward;
    awkward.insert("", Value(""));
    awkward.insert("a&b<c>\"d'", Value("x & y < z > \"q\" 'r' ]]> --> <!-- \t\n\r\x01\x7f end"));
    awkward.insert("unicode", Value("Уровень — élevé ✓"));
    awkward.insert("extremes", Value(ValueVector{Value(INT64_MIN), Value(INT64_MAX), Value(0), Value(-1)}));
    awkward.insert("flags", Value(ValueVector{Value(true), Value(false), Value()}));
    // One array around the string plus 300 more around that makes 301 levels.
    Value deep = Value(ValueVector{Value("bottom")});
    for (int i = 0; i < 300; ++i)
        deep = Value(ValueVector{deep});
    ValueMap nulKey;
    nulKey.insert(std::string("a\0b", 3), Value(1));

    struct Case {
        const char* what;
        Value value;
        bool plain; // written by the quick writer rather than handed to the library
    };
    // The flag records which route is expected. The sample map is not plain because it adds a
    // real, a date and data to kinds that the plain "awkward" map already covers.
    const std::vector<Case> cases = {
        {"a levels save", Value(save), true},
        {"characters to escape and to keep", Value(awkward), true},
        {"a string at the top", Value("top"), true},
        {"a number at the top", Value(-42), true},
        {"an empty dictionary", Value(ValueMap()), true},
        {"an empty array", Value(ValueVector()), true},
        {"every kind of value", Value(sampleMap()), false},
        {"nesting deeper than the readers take", deep, false},
        {"a string holding NUL", Value(std::string("cut\0here", 8)), false},
        {"a key holding NUL", Value(nulKey), false},
        {"an unsigned number", Value::unsignedInteger(18446744073709551615ull), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bytes have to match on either route, so handing a value to the library is never
        // visible in the file.
        EXPECT_EQ(plist::toXml(c.value), plist::toXmlWithLibrary(c.value));
        std::string quick;
        // Asks the quick writer directly. Without this, a quick writer that declined everything
        // would still pass the comparison above.
        EXPECT_EQ(plist::writePlainXml(c.value, quick), c.plain);
    }
    EXPECT_EQ(plist::toXml(save), plist::toXmlWithLibrary(Value(save))) << "a dictionary written as it is";
}
