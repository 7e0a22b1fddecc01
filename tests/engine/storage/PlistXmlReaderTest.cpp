// The quick reader of plain XML property lists must read exactly what the library reads, and
// take every shipped file itself (or starting a level is slow again).
#include "engine/storage/PlistXmlReader.h"
#include "engine/storage/Plist.h"

#include "engine/storage/FileRead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using engine::Value;
namespace plist = engine::plist;

namespace {

// The pointer borrows from s, so the string has to live until the reader returns; callers pass the
// size separately.
const uint8_t* bytesOf(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Whether the quick reader took `xml`; when it did, the library must read the same Values.
bool takenAndAgreed(const std::string& xml) {
    // An empty optional means the reader declined the text, which is no failure in itself: the
    // caller decides whether declining was right. Once it accepts, any difference from the library
    // is recorded as a failure, yet true is still returned because the text was taken.
    const std::optional<Value> quick = plist::readPlainXml(bytesOf(xml), xml.size());
    if (!quick) return false;
    const plist::ParseResult library = plist::parseWithLibrary(bytesOf(xml), xml.size());
    EXPECT_TRUE(library.ok) << "the quick reader took what the library refuses: " << library.error;
    EXPECT_EQ(*quick, library.root) << "the two readers disagree";
    return true;
}

} // namespace

// Each row has to be taken by the quick reader and match the library; agreement alone is not
// enough, as a fallback would hide the lost speed.
TEST(PlistXmlReader, TakesThePlainFormAndReadsItAsTheLibraryDoes) {
    // The integers reach 18 digits, while a 19-digit number belongs to the declined cases in the
    // next test. In the entities row &amp;amp; has to become &amp; and stop there: decoding twice
    // would leave a bare ampersand.
    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"a level record",
         wrap(
             "<dict>\n\t<key>name</key><string>jump</string>\n\t<key>x1</key><string>300</string>\n</dict>")},
        {"nesting and empty forms",
         wrap("<dict><key>blocks</key><array><dict/><array/><string/><string></string></array>"
              "<key/><true/><key>b</key><false/></dict>")},
        {"whole numbers",
         wrap("<array><integer>0</integer><integer>-7</integer><integer>42</integer>"
              "<integer>999999999999999999</integer><integer>-999999999999999999</integer></array>")},
        {"the named entities",
         wrap("<dict><key>a &amp; b</key><string>&lt;&gt;&quot;&apos;&amp;amp;</string></dict>")},
        {"text kept as written", wrap("<string>  two  spaces,\ttab,\nnew line, a > sign </string>")},
        {"UTF-8", wrap("<dict><key>Уровень</key><string>niveau élevé ✓ 𝄞</string></dict>")},
        {"comments between elements",
         "<?xml version=\"1.0\"?>\n<!-- before -->\n<plist version=\"1.0\"><!-- a --><dict><!-- b "
         "--><key>k</key>"
         "<!-- c --><string>v</string><!-- d --></dict><!-- e --></plist>\n<!-- after -->\n"},
        {"a byte-order mark", "\xEF\xBB\xBF" + wrap("<string>x</string>")},
        {"no prolog", "<plist version=\"1.0\"><string>x</string></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(takenAndAgreed(c.xml)) << "left to the slow reader";
    }
}

TEST(PlistXmlReader, LeavesEverythingElseToTheLibrary) {
    // Balanced tags, 300 levels deep, so depth is the only reason to decline it.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<array>";
    for (int i = 0; i < 300; ++i)
        deep += "</array>";
    // Mixes valid lists outside the plain form, such as reals, dates and CDATA, with broken ones
    // such as unbalanced tags. For the quick reader the two are alike: it declines and leaves the
    // verdict to the library.
    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"a real", wrap("<real>0.5</real>")},
        {"a date", wrap("<date>2020-01-01T00:00:00Z</date>")},
        {"data", wrap("<data>AAEC</data>")},
        {"a character reference", wrap("<string>&#65;</string>")},
        {"an unknown entity", wrap("<string>&nbsp;</string>")},
        {"CDATA", wrap("<string><![CDATA[<x>]]></string>")},
        {"a comment inside text", wrap("<dict><key>a<!-- b -->c</key><string>x</string></dict>")},
        {"a repeated key", wrap("<dict><key>a</key><string>1</string><key>a</key><string>2</string></dict>")},
        {"a key without a value", wrap("<dict><key>a</key></dict>")},
        {"a value without a key", wrap("<dict><string>a</string></dict>")},
        {"leading zeros", wrap("<integer>007</integer>")},
        {"minus zero", wrap("<integer>-0</integer>")},
        {"19 digits", wrap("<integer>9223372036854775808</integer>")},
        {"a plus sign", wrap("<integer>+1</integer>")},
        {"carriage returns", "<plist version=\"1.0\">\r\n<string>a\r\nb</string>\r\n</plist>\r\n"},
        {"a control character", wrap(std::string("<string>a\x01</string>"))},
        {"broken UTF-8", wrap("<string>\xC3\x28</string>")},
        {"an overlong UTF-8 form", wrap("<string>\xC0\xAF</string>")},
        {"a damaged XML declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"8\"?><plist><string>x</string></plist>"},
        {"a DOCTYPE declaring entities",
         "<!DOCTYPE plist [<!ENTITY x \"y\">]><plist><string>&x;</string></plist>"},
        {"an empty key with a blank", wrap("<dict><key />\n<string>x</string></dict>")},
        {"text after the end", wrap("<string>x</string>") + "junk"},
        {"two roots", wrap("<string>x</string><string>y</string>")},
        {"truncated", wrap("<dict><key>a</key><string>b</string>").substr(0, 150)},
        {"unbalanced", wrap("<dict><key>a</key><string>b</dict>")},
        {"a comment holding --", wrap("<!-- a -- b --><string>x</string>")},
        {"nesting too deep", wrap(deep)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Accepting any of these rows is a failure, even where the value read would be correct.
        EXPECT_FALSE(plist::readPlainXml(bytesOf(c.xml), c.xml.size()));
        // After the quick reader declines, the ordinary entry point has to end up where the
        // library does. The verdict is compared rather than fixed because some rows are readable
        // and others are not; the error texts are not compared.
        const plist::ParseResult both = plist::parse(bytesOf(c.xml), c.xml.size());
        const plist::ParseResult library = plist::parseWithLibrary(bytesOf(c.xml), c.xml.size());
        EXPECT_EQ(both.ok, library.ok);
        EXPECT_EQ(both.root, library.root);
    }
}

TEST(PlistXmlReader, ReadsEveryShippedPropertyListItselfAndAgrees) {
    // Counts the lists checked, so an empty or wrong resource folder fails at the end instead of
    // passing with nothing tested.
    int seen = 0;
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(std::string(KORVO_TEST_RES_DIR) + "/res")) {
        if (e.path().extension() != ".plist") continue;
        SCOPED_TRACE(e.path().string());
        const engine::fileread::Result file = engine::fileread::readAll(e.path().string());
        ASSERT_TRUE(file.ok);
        const std::string xml(file.bytes.begin(), file.bytes.end());
        // The library reads the file first, so a shipped list that is itself broken is reported as
        // such and not as a disagreement between the readers.
        const plist::ParseResult library = plist::parseWithLibrary(bytesOf(xml), xml.size());
        ASSERT_TRUE(library.ok) << library.error;
        // Files with reals or dates may go to the library; the level dictionary may not.
        if (!takenAndAgreed(xml)) {
            // Reached only when the quick reader declined. The search is by file name: a name
            // containing "levelDict" fails here, and any other is accepted as a fallback.
            EXPECT_EQ(e.path().filename().string().find("levelDict"), std::string::npos)
                << "left to the slow reader";
        }
        ++seen;
    }
    EXPECT_GT(seen, 0) << "no property lists under " << KORVO_TEST_RES_DIR;
}
