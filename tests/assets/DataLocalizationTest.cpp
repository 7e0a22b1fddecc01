// Every localisation table defines every text the game looks up, read with the tables' line
// grammar exactly as the game reads it, and its format texts carry exactly the conversions
// the game fills in.
//
// The game's own reader is not linked here; the reader below follows the same rules, quirks
// included (the character before '=' is dropped, any line holding "//" or "/*" is a comment).
#include "DataFiles.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

using namespace assettest;

namespace {

const std::vector<std::string> kLanguages = {"en", "fr", "it", "de", "es", "ru"};

std::string trimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::map<std::string, std::string> readTable(const std::string& content) {
    std::map<std::string, std::string> table;
    if (content.empty()) return table;
    const std::string body = content.substr(0, content.size() - 1); // tables end with a line feed
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        const std::string line = body.substr(start, end - start);
        start = end + 1;
        if (line.find("/*") != std::string::npos || line.find("//") != std::string::npos) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trimBlanks(line.substr(0, eq == 0 ? 0 : eq - 1));
        std::string text = trimBlanks(line.substr(eq + 1));
        while (!key.empty() && key.front() == '"')
            key.erase(0, 1);
        while (!key.empty() && key.back() == '"')
            key.pop_back();
        while (!text.empty() && text.front() == '"')
            text.erase(0, 1);
        while (!text.empty() && text.back() == ';')
            text.pop_back();
        while (!text.empty() && text.back() == '"')
            text.pop_back();
        for (size_t p = text.find("\\n"); p != std::string::npos; p = text.find("\\n", p + 1))
            text.replace(p, 2, "\n");
        table.emplace(key, text); // the first definition wins
    }
    return table;
}

std::string tablePath(const std::string& lang) {
    return sourceAsset("res/languages/Localized_" + lang);
}

std::vector<std::string> worldTitles() {
    std::vector<std::string> titles;
    auto p = loadPlist(sourceAsset("res/plists/themes.plist"));
    plist_t themes = get(p.get(), "themes");
    for (uint32_t i = 0; i < count(themes); ++i)
        titles.push_back(strAt(at(themes, i), "title").value_or(""));
    return titles;
}

// The conversions of a printf-style text: "%02d" gives "d", "%s" gives "s", "%%" gives "%".
std::vector<char> conversions(const std::string& text) {
    std::vector<char> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        size_t j = i + 1;
        while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '-' ||
                                   text[j] == '+' || text[j] == ' ' || text[j] == '#' || text[j] == '.'))
            ++j;
        out.push_back(j < text.size() ? text[j] : '?');
        i = j;
    }
    return out;
}

} // namespace

TEST(DataLocalization, ReaderFollowsTheLineGrammar) {
    const auto t = readTable("// comment = ignored\n"
                             "  \"Plain\" = \"Text\";\n"
                             "\"Tight\"= \"lost quote\";\n"
                             "\"Link\" = \"see http://x\";\n"
                             "\"Two\" = \"a\\nb\";;\n"
                             "\"Plain\" = \"second\";\n"
                             "no equals sign\n"
                             "\"Last\" = \"x\";\n");
    EXPECT_EQ(t.at("Plain"), "Text");
    EXPECT_EQ(t.at("Tight"), "lost quote");
    EXPECT_EQ(t.count("Link"), 0u);
    EXPECT_EQ(t.at("Two"), "a\nb");
    EXPECT_EQ(t.at("Last"), "x");
    EXPECT_EQ(t.size(), 4u);
}

TEST(DataLocalization, EveryTableDefinesEveryTextTheGameShows) {
    std::vector<std::string> keys = {"Level",   "LevelComplete", "LevelFailder",
                                     "NewSkin", "OpenNewWorld",  "ComingSoon",
                                     "Skins",   "ShareText",     "SaveFailed"};
    const auto titles = worldTitles();
    ASSERT_EQ(titles.size(), 5u);
    keys.insert(keys.end(), titles.begin(), titles.end());

    for (const auto& lang : kLanguages) {
        SCOPED_TRACE("Localized_" + lang);
        auto content = readFile(tablePath(lang));
        ASSERT_TRUE(content.has_value()) << "missing";
        const auto table = readTable(*content);
        for (const auto& k : keys) {
            auto it = table.find(k);
            EXPECT_TRUE(it != table.end() && !it->second.empty()) << "no text for \"" << k << "\"";
        }
    }
}

TEST(DataLocalization, TablesAreCleanUtf8LinesInTheExpectedLayout) {
    for (const auto& lang : kLanguages) {
        SCOPED_TRACE("Localized_" + lang);
        auto content = readFile(tablePath(lang));
        ASSERT_TRUE(content.has_value());
        // The reader drops the last byte and would cut a text short without a final line feed;
        // a carriage return would stay glued to every text.
        ASSERT_FALSE(content->empty());
        EXPECT_EQ(content->back(), '\n');
        EXPECT_EQ(content->find('\r'), std::string::npos);
        size_t start = 0;
        int lineNo = 0;
        while (start < content->size()) {
            size_t end = content->find('\n', start);
            const std::string line = content->substr(start, end - start);
            start = end + 1;
            ++lineNo;
            if (line.empty() || line.starts_with("//")) continue;
            // "key" = "text"; with one blank each side of '=' (the reader drops the character
            // before '=', so a missing blank would eat the key's closing quote or a letter).
            const size_t eq = line.find(" = ");
            EXPECT_TRUE(line.front() == '"' && eq != std::string::npos && line[eq - 1] == '"' &&
                        line.substr(eq + 3, 1) == "\"" && line.ends_with("\";"))
                << "line " << lineNo << ": " << line;
        }
    }
}

TEST(DataLocalization, FormatTextsCarryExactlyTheConversionsTheGameFills) {
    struct Case {
        const char* key;
        std::vector<char> expected;
    };
    // "Level" gets " %02d" appended before it is used as a format; LevelComplete and
    // LevelFailder take the level number; ShareText takes the world's name.
    const std::vector<Case> cases = {
        {"Level", {}},   {"LevelComplete", {'d'}}, {"LevelFailder", {'d'}}, {"ShareText", {'s'}},
        {"NewSkin", {}}, {"OpenNewWorld", {}},     {"ComingSoon", {}},      {"Skins", {}},
    };
    for (const auto& lang : kLanguages) {
        auto content = readFile(tablePath(lang));
        ASSERT_TRUE(content.has_value()) << lang;
        const auto table = readTable(*content);
        for (const auto& c : cases) {
            auto it = table.find(c.key);
            if (it == table.end()) continue; // reported by the key test
            EXPECT_EQ(conversions(it->second), c.expected) << lang << " " << c.key << ": " << it->second;
        }
    }
}

TEST(DataLocalization, EveryLanguageDefinesTheSameKeys) {
    auto en = readFile(tablePath("en"));
    ASSERT_TRUE(en.has_value());
    const auto reference = readTable(*en);
    for (const auto& lang : kLanguages) {
        auto content = readFile(tablePath(lang));
        ASSERT_TRUE(content.has_value()) << lang;
        const auto table = readTable(*content);
        std::string extra, missing;
        for (const auto& [k, v] : table)
            if (!reference.count(k)) extra += " \"" + k + "\"";
        for (const auto& [k, v] : reference)
            if (!table.count(k)) missing += " \"" + k + "\"";
        EXPECT_TRUE(extra.empty() && missing.empty()) << lang << " extra:" << extra << " missing:" << missing;
    }
}
