/*
 * Builds the share message from the themes file, the localised "ShareText" and the store address,
 * and hands it to the host's share client. Web addresses come from the links file through
 * getLink(), and an empty string stands for "nothing to do" all the way: share() and openPage()
 * both stop on it.
 */
#include "services/OtherManager.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "game/GameFiles.h"
#include "game/GameManager.h"
#include "services/SafeFormat.h"
#include "services/ServiceClients.h"

using namespace engine;

namespace {
OtherManager* g_instance = nullptr;
} // namespace

OtherManager* OtherManager::shared() {
    if (!g_instance) g_instance = new OtherManager();
    return g_instance;
}

void OtherManager::resetSharedForTests() {
    if (!g_instance) return;
    OtherManager* old = g_instance;
    // Cleared before the release, so that shared() cannot return the old object while it is being
    // destroyed.
    g_instance = nullptr;
    old->release();
}

OtherManager::OtherManager() = default;

std::string OtherManager::getLink(const std::string& key) {
    ValueMap links = FileUtils::getInstance()->getValueMapFromFile(kLinksFile);
    const Value* v = links.find(key);
    // An entry that is absent, not a string or empty is treated the same way. The pointer leads
    // into the local map, so the address is returned by value.
    if (!v || v->getType() != Value::Type::STRING || v->asString().empty()) {
        logf(LogLevel::Warning, "OtherManager: no '%s' address in %s", key.c_str(), kLinksFile);
        return "";
    }
    return v->asString();
}

std::string OtherManager::buildShareMessage() const {
    ValueMap themesFile = FileUtils::getInstance()->getValueMapFromFile(gamefiles::kThemesAsset);
    const Value* themes = themesFile.find("themes");
    if (!themes || themes->getType() != Value::Type::VECTOR) return "";
    int index = GameManager::shared()->getCurrentWorldIndex();
    const ValueVector& list = themes->asValueVector();
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= static_cast<int>(list.size())) return "";
    const Value& theme = list[static_cast<size_t>(index)];
    std::string title;
    // A theme without a title does not stop the message; an empty title is filled in.
    if (theme.getType() == Value::Type::MAP) {
        const Value* t = theme.asValueMap().find("title");
        if (t) title = t->asString();
    }
    // The table's text is a format from a data file: only its one %s is filled in.
    std::string text = safeformat::withText(GameManager::shared()->getLocalizedString("ShareText"), title);
    std::string store = getLink("store");
    // Without a store address the text is shared alone, with no line break after it.
    return store.empty() ? text : text + "\n" + store;
}

void OtherManager::share() {
    std::string message = buildShareMessage();
    if (!message.empty()) ServiceClients::share().share(message);
}

void OtherManager::moreGames() {
    std::string url = getLink("moreGames");
    openPage(url);
}

void OtherManager::openPage(const std::string& url) {
    if (!url.empty()) ServiceClients::urlOpener().openURL(url);
}
