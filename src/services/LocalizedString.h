#pragma once
// Every visible word of the game, looked up by key in the table of the device language
// ("res/languages/Localized_<lang>", English for languages without a table). The whole table
// is read on the first lookup and kept until PurgeLocalizedStringCache().
//
// Table lines read as: "key" = "text"; -- a line holding "//" or "/*" anywhere is a comment,
// one without "=" is ignored, the first definition of a key wins and \n in a text is a line
// break. The grammar is lenient on purpose, and its quirks are relied on by the tables.
#include <string>
#include <utility>
#include <vector>

// The text for `key`, or `key` itself when the table has no (or an empty) text for it.
// Returned by value: a caller can never be left holding a text the cache has dropped.
std::string LocalizedString(const std::string& key, const std::string& comment);
// Forgets the table, so the next lookup reads the file again in the language current then.
void PurgeLocalizedStringCache();

namespace localized {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The language of the texts as a lower-case code ("fr", "en"): KORVO_LANG when set, else the
// one the player chose, else SDL's preferred locales, else LC_ALL / LC_MESSAGES / LANG; "en"
// when none says.
std::string deviceLanguage();
// The language the player chose (kept in the settings under "language"), or "" for none.
std::string chosenLanguage();
// Keeps `code` as the player's choice, or forgets the choice when it is empty; the settings
// are flushed and the next lookup reads the table of the language in force then.
void setChosenLanguage(const std::string& code);
// The codes that have a table of their own, English included.
const std::vector<std::string>& languagesWithTables();
// The table file for a language code; English for any language without its own table.
std::string tableFileForLanguage(const std::string& language);
// The entries of a table file's whole contents as the game reads them, in first-definition
// order, later definitions of a key dropped. The file's last byte is not part of the table.
// `unreadLines`, when given, counts the lines that are neither blank, a comment nor an entry.
Entries parseTable(const std::string& fileContents, int* unreadLines = nullptr);

} // namespace localized
