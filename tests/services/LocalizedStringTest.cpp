// Localised strings: the line grammar with its quirks, the cache, the choice of table by
// language, and the game state's lookup.
#include "support/GameTestEnv.h"

#include "services/LocalizedString.h"

using gametest::GameTest;

namespace {

// Gives each test a resource folder of its own, so the tables are exactly those the test writes.
// The language variable is put back afterwards and the cache emptied on both sides.
class LocalizedTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        root = makeTempDir("lang");
        std::filesystem::create_directories(root + "res/languages");
        engine::FileUtils::getInstance()->setResourceRoot(root);
        const char* lang = std::getenv("KORVO_LANG");
        // Copied into a string because the pointer from getenv may stop being valid once setenv
        // runs. An unset variable is kept as an empty text.
        savedLang = lang ? lang : "";
        // Comes after the change of folder, so no text read from an earlier table can answer a
        // lookup.
        PurgeLocalizedStringCache();
    }
    void TearDown() override {
        setenv("KORVO_LANG", savedLang.c_str(), 1);
        PurgeLocalizedStringCache();
        GameTest::TearDown();
    }
    // Only writes the file. A table that is already cached stays in use until the test purges it.
    void table(const std::string& lang, const std::string& contents) {
        writeRaw(root + "res/languages/Localized_" + lang, contents);
    }
    // Returns the first match and a marker for a missing key, so an entry with an empty text can
    // be told from no entry at all.
    static std::string textOf(const localized::Entries& entries, const std::string& key) {
        for (const auto& [k, v] : entries) {
            if (k == key) return v;
        }
        return "<absent>";
    }
    std::string root, savedLang;
};

} // namespace

TEST_F(LocalizedTest, TheLineGrammar) {
    const localized::Entries e = localized::parseTable("\"Plain\" = \"Level\";\n"
                                                       "  \t\"Indented\" = \t \"spaced out\" ;\n"
                                                       "\"Tight\"= \"no blank before the equals\";\n"
                                                       "Bare= letters\n"
                                                       "\"Link\" = \"see http://example.com\";\n"
                                                       "/* a block comment\n"
                                                       "\"Inside\" = \"middle line of the comment\";\n"
                                                       "end of it */\n"
                                                       "no equals sign here\n"
                                                       "\"Lines\" = \"one\\ntwo\\n\";\n"
                                                       "\"Semis\" = \"many\";;;\n"
                                                       "\"Inner\" = \"kept;;\";\n"
                                                       "\"Twice\" = \"first\";\n"
                                                       "\"Twice\" = \"second\";\n"
                                                       "\"Eq\" = \"a = b\";\n"
                                                       "\"Utf\" = \"Уровень\";\n"
                                                       "\"Empty\" = \"\";\n"
                                                       "\n");
    EXPECT_EQ(textOf(e, "Plain"), "Level");
    // Removing the semicolon leaves a blank at the end, not a quote, so the closing quote is not
    // recognised and stays in the text along with the blank.
    EXPECT_EQ(textOf(e, "Indented"), "spaced out\" ") << "blanks inside the quotes' reach are kept";
    EXPECT_EQ(textOf(e, "Tight"), "no blank before the equals") << "the lost last character was the quote";
    // The character just before the equals sign is dropped as if it were the usual blank. "Bare="
    // therefore gives the key "Bar", while in the line above it was the closing quote that went.
    EXPECT_EQ(textOf(e, "Bar"), "letters") << "an unquoted key loses a real letter";
    // A double slash makes the line count as a comment even inside a quoted text, so an address
    // cannot be stored this way.
    EXPECT_EQ(textOf(e, "Link"), "<absent>");
    // Lines are judged one by one: a line within a block comment that has the form of an entry is
    // still read as one.
    EXPECT_EQ(textOf(e, "Inside"), "middle line of the comment");
    // The table holds a backslash and the letter n as two characters; parsing turns each pair into
    // a real line break.
    EXPECT_EQ(textOf(e, "Lines"), "one\ntwo\n");
    EXPECT_EQ(textOf(e, "Semis"), "many") << "every trailing semicolon goes, then the quote";
    EXPECT_EQ(textOf(e, "Inner"), "kept;;") << "semicolons inside the quotes stay";
    // textOf stops at the first match, so this shows the value that a search in table order finds
    // for a repeated key.
    EXPECT_EQ(textOf(e, "Twice"), "first");
    // The line is split at its first equals sign; later ones belong to the text.
    EXPECT_EQ(textOf(e, "Eq"), "a = b");
    EXPECT_EQ(textOf(e, "Utf"), "Уровень");
    EXPECT_EQ(textOf(e, "Empty"), "");
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.front().first, "Plain") << "first-definition order";
}

TEST_F(LocalizedTest, LineEndsAndTheLastByte) {
    const localized::Entries crlf = localized::parseTable("\"A\" = \"x\";\r\n\"B\" = \"y\";\r\n");
    // Lines are split at the line feed only. The carriage return is then the last character, so
    // neither the semicolon nor the quote before it is at the end to be removed.
    EXPECT_EQ(textOf(crlf, "A"), "x\";\r") << "a carriage return keeps the closing quote and semicolon";
    const localized::Entries noFinalNewline = localized::parseTable("\"A\" = \"x\";\n\"B\" = \"yz\"");
    // Without a final line feed the last byte is lost. Here that is the quote, which would have
    // gone anyway; in the unquoted case below a real letter is lost and "abc" becomes "ab".
    EXPECT_EQ(textOf(noFinalNewline, "B"), "yz") << "the dropped last byte was the closing quote";
    const localized::Entries noQuotes = localized::parseTable("\"A\" = abc");
    EXPECT_EQ(textOf(noQuotes, "A"), "ab");
    EXPECT_TRUE(localized::parseTable("").empty());
}

TEST_F(LocalizedTest, LookupsUseTheCacheUntilPurged) {
    setenv("KORVO_LANG", "en", 1);
    table("en", "\"Skins\" = \"Skins\";\n\"Empty\" = \"\";\n");
    EXPECT_EQ(LocalizedString("Skins", ""), "Skins");
    EXPECT_EQ(LocalizedString("Missing", ""), "Missing") << "a missing key shows as itself";
    // An entry with an empty text is treated like a missing one, so the key is shown.
    EXPECT_EQ(LocalizedString("Empty", ""), "Empty");

    table("en", "\"Skins\" = \"Changed\";\n");
    EXPECT_EQ(LocalizedString("Skins", ""), "Skins") << "the table is read once";
    PurgeLocalizedStringCache();
    EXPECT_EQ(LocalizedString("Skins", ""), "Changed");
}

TEST_F(LocalizedTest, AnEmptyTableIsReadAgainOnEveryLookup) {
    setenv("KORVO_LANG", "en", 1);
    // No table has been written yet, so the lookup falls back to the key and logs the file it
    // tried. The empty result is not kept, which is why the table written next is found without a
    // purge.
    EXPECT_EQ(LocalizedString("Skins", ""), "Skins");
    EXPECT_NE(logText.find("no texts in res/languages/Localized_en"), std::string::npos) << logText;
    table("en", "\"Skins\" = \"Skins!\";\n");
    EXPECT_EQ(LocalizedString("Skins", ""), "Skins!");
}

TEST_F(LocalizedTest, AGarbageTableSaysHowMuchOfItWasUnreadable) {
    setenv("KORVO_LANG", "en", 1);
    // The literal is broken after \x7f because a hex escape would go on to swallow the E and F
    // that follow. The zero byte is added as a std::string since it would end a plain literal
    // early. Two lines count as unreadable, the one with the raw bytes and "garbage line"; the
    // comment and the blank lines do not.
    table("en", "// texts\n\"Skins\" = \"Skins!\";\n\x7f"
                "ELF" +
                    std::string(1, '\0') + "\x01\x02\ngarbage line\n\n\n");
    EXPECT_EQ(LocalizedString("Skins", ""), "Skins!") << "what can be read is used";
    EXPECT_NE(logText.find("res/languages/Localized_en: 2 lines are not \"key\" = \"text\"; skipped"),
              std::string::npos)
        << logText;
}

TEST_F(LocalizedTest, TheTableFollowsTheDeviceLanguage) {
    table("en", "\"Skins\" = \"Skins\";\n");
    table("fr", "\"Skins\" = \"Costumes\";\n");
    table("ru", "\"Skins\" = \"Скины\";\n");
    const struct {
        const char* lang;
        const char* text;
    } cases[] = {
        {"fr", "Costumes"}, {"fr_CA.UTF-8", "Costumes"}, {"ru", "Скины"}, {"nl", "Skins"}, {"zh", "Skins"}};
    for (const auto& c : cases) {
        setenv("KORVO_LANG", c.lang, 1);
        PurgeLocalizedStringCache();
        EXPECT_EQ(LocalizedString("Skins", ""), c.text) << c.lang;
    }
    // No German table was written in this folder, so the file name is chosen from the language
    // code alone, without looking whether the file exists.
    EXPECT_EQ(localized::tableFileForLanguage("de"), "res/languages/Localized_de");
    EXPECT_EQ(localized::tableFileForLanguage("pt"), "res/languages/Localized_en");

    // With the variable gone the language comes from the system, so the test asks only that some
    // code is returned. LC_ALL is cleared again to keep it from reaching later tests.
    unsetenv("KORVO_LANG");
    setenv("LC_ALL", "it_IT.UTF-8", 1);
    const std::string lang = localized::deviceLanguage();
    unsetenv("LC_ALL");
    EXPECT_FALSE(lang.empty());
}

TEST_F(LocalizedTest, TheGameStateLooksUpThroughTheTables) {
    setenv("KORVO_LANG", "de", 1);
    // Swaps the temporary folder for the game's own assets; the purge after it makes the next
    // lookup read from there.
    engine::FileUtils::getInstance()->setResourceRoot(gametest::sourceAssets());
    PurgeLocalizedStringCache();
    GameManager* gm = GameManager::shared();
    const std::string de = gm->getLocalizedString("Skins");
    EXPECT_FALSE(de.empty());
    EXPECT_EQ(gm->getLocalizedString("NoSuchKey"), "NoSuchKey");
    // Every table of the game defines the keys the screens use.
    for (const char* lang : {"en", "fr", "it", "de", "es", "ru"}) {
        // Parses the files directly, because a lookup would hide a missing key by returning the
        // key itself.
        const localized::Entries e = localized::parseTable(
            readRaw(gametest::sourceAssets() + "/" + localized::tableFileForLanguage(lang)));
        // The spellings must match the keys in the tables letter for letter, "LevelFailder"
        // included. An empty text would pass this check; only an absent key fails it.
        for (const char* key : {"Level", "LevelComplete", "LevelFailder", "NewSkin", "OpenNewWorld",
                                "ComingSoon", "Skins", "ShareText"}) {
            EXPECT_NE(textOf(e, key), "<absent>") << lang << " " << key;
        }
    }
}
