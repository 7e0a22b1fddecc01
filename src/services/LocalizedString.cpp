/*
 * Finds the language, reads its table into a cache and answers lookups from that cache. The first
 * lookup runs loadCache(), which goes from deviceLanguage() through tableFileForLanguage() to
 * parseTable(). An empty cache is the sign that the table must be read, so purging is enough to
 * make a language change take effect.
 */
#include "services/LocalizedString.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

namespace {

constexpr const char* kChosenLanguageKey = "language";

// Ordered by plain byte comparison.
std::map<std::string, std::string> g_cache;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A string of blanks only gives an empty one: the first loop stops at e and the second has nothing
// left to trim.
std::string trimBlanks(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// "fr_FR.UTF-8", "fr-CA", "FR" -> "fr".
std::string languageCode(const char* locale) {
    std::string code;
    // Stops at the first character that is not a letter, so region and encoding fall away. The
    // cast matters because std::isalpha is undefined for negative char values.
    for (const char* p = locale; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p) {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return code;
}

bool isCommentOrBlank(const std::string& line) {
    // The same test as in parseLine(), so a line refused there as a comment is not counted as
    // unread.
    if (line.find("/*") != std::string::npos || line.find("//") != std::string::npos) return true;
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

bool parseLine(const std::string& line, std::string& key, std::string& text) {
    if (line.find("/*") != std::string::npos || line.find("//") != std::string::npos) return false;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    // The character just before "=" is a blank in the expected layout and is dropped.
    key = trimBlanks(line.substr(0, eq == 0 ? 0 : eq - 1));
    text = trimBlanks(line.substr(eq + 1));
    // Strips whole runs of quotes from both ends. In "Play"="Go" the drop above takes the closing
    // quote instead of a blank, and the key still comes out as Play.
    std::size_t b = 0, e = key.size();
    while (b < e && key[b] == '"')
        ++b;
    while (e > b && key[e - 1] == '"')
        --e;
    key = key.substr(b, e - b);

    b = 0;
    while (b < text.size() && text[b] == '"')
        ++b;
    e = text.size();
    // Semicolons go before the closing quotes because they stand outside them: "Go"; becomes "Go"
    // and then Go.
    while (e > b && text[e - 1] == ';')
        --e;
    while (e > b && text[e - 1] == '"')
        --e;
    std::string raw = text.substr(b, e - b);
    text.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Only backslash followed by n is translated; other backslashes, and one at the very end,
        // are copied as they are.
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += raw[i];
        }
    }
    return true;
}

void loadCache() {
    const std::string language = localized::deviceLanguage();
    const std::string file = localized::tableFileForLanguage(language);
    const std::string contents = engine::FileUtils::getInstance()->getStringFromFile(file);
    int unread = 0;
    // The entries come from a temporary list that lives until the loop ends, so their strings can
    // be moved out.
    for (auto& [key, text] : localized::parseTable(contents, &unread))
        g_cache.emplace(std::move(key), std::move(text));
    if (unread > 0) {
        engine::logf(engine::LogLevel::Warning, "%s: %d line%s not \"key\" = \"text\"; skipped", file.c_str(),
                     unread, unread == 1 ? " is" : "s are");
    }
    if (g_cache.empty()) {
        // An empty table is read again on every lookup; say so once, not on every word.
        static std::set<std::string> reported;
        if (reported.insert(file).second) {
            engine::logf(engine::LogLevel::Warning,
                         "no texts in %s (language \"%s\"); keys are shown instead", file.c_str(),
                         language.c_str());
        }
    }
}

} // namespace

namespace localized {

std::string chosenLanguage() {
    return languageCode(engine::UserDefault::getInstance()->getStringForKey(kChosenLanguageKey).c_str());
}

void setChosenLanguage(const std::string& code) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (code.empty())
        settings->deleteValueForKey(kChosenLanguageKey);
    else
        settings->setStringForKey(kChosenLanguageKey, code);
    settings->flush();
    // The cached texts belong to the previous language, so they must go for the new choice to
    // show.
    PurgeLocalizedStringCache();
}

const std::vector<std::string>& languagesWithTables() {
    // Each code is also the ending of a table's file name, so adding one here needs a file to
    // match.
    static const std::vector<std::string> codes = {"de", "en", "es", "fr", "it", "ru"};
    return codes;
}

std::string deviceLanguage() {
    // A forced value wins even if it has no leading letters: "12" gives an empty code, for which
    // tableFileForLanguage() picks English.
    if (const char* forced = std::getenv("KORVO_LANG"); forced && *forced) return languageCode(forced);
    if (std::string chosen = chosenLanguage(); !chosen.empty()) return chosen;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the first preferred locale is looked at. Its code is copied before the list is
        // freed.
        std::string code = locales[0].language ? languageCode(locales[0].language) : std::string();
        SDL_free(locales);
        if (!code.empty()) return code;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            std::string code = languageCode(v);
            // "C.UTF-8" is reduced to "c" and "POSIX" to "posix"; neither names a language, so the
            // next variable is tried.
            if (!code.empty() && code != "c" && code != "posix") return code;
        }
    }
    return "en";
}

std::string tableFileForLanguage(const std::string& language) {
    for (const std::string& t : languagesWithTables()) {
        if (language == t) return "res/languages/Localized_" + t;
    }
    return "res/languages/Localized_en";
}

Entries parseTable(const std::string& fileContents, int* unreadLines) {
    Entries entries;
    if (unreadLines) *unreadLines = 0;
    if (fileContents.empty()) return entries;
    // Takes off the final newline, which would otherwise yield one more, empty line.
    const std::string content = fileContents.substr(0, fileContents.size() - 1);
    std::set<std::string> seen;
    std::size_t start = 0;
    // With content of 2 bytes and no newline, the only line ends at 2, start becomes 3 and the
    // loop stops.
    while (start <= content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string key, text;
        const std::string line = content.substr(start, end - start);
        if (parseLine(line, key, text)) {
            // The key is copied into the set before it is moved into the list. A repeated key is
            // dropped but does not count as unread.
            if (seen.insert(key).second) entries.emplace_back(std::move(key), std::move(text));
        } else if (unreadLines && !isCommentOrBlank(line)) {
            ++*unreadLines;
        }
        start = end + 1;
    }
    return entries;
}

} // namespace localized

std::string LocalizedString(const std::string& key, const std::string& /*comment*/) {
    if (g_cache.empty()) loadCache();
    auto it = g_cache.find(key);
    // An empty text counts as missing, so an untranslated entry shows its key.
    return it != g_cache.end() && !it->second.empty() ? it->second : key;
}

void PurgeLocalizedStringCache() {
    g_cache.clear();
}
