// The skin catalogue: merging new skins from the asset, ordering, opening and wearing skins.
#include "game/GameManager.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/GameFiles.h"
#include "game/PlayerFile.h"

using namespace engine;

namespace {

// Worn when no skin is stored, and also when the stored name is no longer in the catalogue.
const char* const kDefaultSkin = "hero1";

// The flag is compared as text, so only "true" in exactly that spelling counts.
bool isMarked(const Value& entry) {
    return entry.asValueMap().at("isBuySkins").asString() == "true";
}

} // namespace

// Null when there is no catalogue yet or its "skins" is not an array.
ValueVector* GameManager::skins() {
    if (!_skinsDict) return nullptr;
    Value* arr = _skinsDict->get().find("skins");
    return arr && arr->getType() == Value::Type::VECTOR ? &arr->asValueVector() : nullptr;
}

// Adds the asset's skins whose names the catalogue lacks and leaves known ones untouched, so an
// opened skin keeps its state. The additions stay in memory until saveSkinsDict is called. If the
// asset has no skin array, the stored list is left as it was.
void GameManager::checkNewSkins() {
    if (!_skinsDict) setSkinsDict(PlistDict::create());
    ValueMap asset = FileUtils::getInstance()->getValueMapFromFile(gamefiles::kSkinsAsset);
    const Value* assetSkins = asset.find("skins");
    if (!assetSkins || assetSkins->getType() != Value::Type::VECTOR) return;
    Value& stored = _skinsDict->get()["skins"];
    // Anything but an array is replaced by an empty one, which the loop below then fills from the
    // asset.
    if (stored.getType() != Value::Type::VECTOR) stored = Value(ValueVector());
    ValueVector& list = stored.asValueVector();
    for (const Value& a : assetSkins->asValueVector()) {
        if (a.getType() != Value::Type::MAP) continue;
        const std::string name = a.asValueMap().at("name").asString();
        bool known = false;
        // The search covers entries added earlier in this loop too, so a name that appears twice
        // in the asset goes in once.
        for (const Value& s : list) {
            if (s.asValueMap().at("name").asString() == name) {
                known = true;
                break;
            }
        }
        if (!known) {
            logf(LogLevel::Info, "skin catalogue: new skin %s added", name.c_str());
            list.push_back(a);
        }
    }
}

// Moves at most one marked skin per call up to the end of the leading marked run, and returns
// whether it did; a full sort takes calls until it answers false. Marks of yes, no, no, yes become
// yes, yes, no, no on the first call, and the second finds nothing to move. Unmarked skins keep
// their order.
bool GameManager::sortSkins() {
    ValueVector* list = skins();
    if (!list) return false;
    std::size_t run = 0;
    while (run < list->size() && isMarked((*list)[run]))
        ++run;
    // The skin at `run` is known to be unmarked, so the search starts one past it.
    for (std::size_t i = run + 1; i < list->size(); ++i) {
        if (!isMarked((*list)[i])) continue;
        // Taken out before the erase destroys its slot. Since i is greater than run, the erase
        // does not shift the insertion point.
        Value moved = std::move((*list)[i]);
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        list->insert(list->begin() + static_cast<std::ptrdiff_t>(run), std::move(moved));
        return true;
    }
    return false;
}

void GameManager::saveSkinsDict() {
    if (_skinsDict) playerfile::save(_skinsDict->get(), gamefiles::kSkinsFile);
}

bool GameManager::isOpenSkin(const std::string& name) const {
    const ValueMap* entry = getObjectForTypeAndName(_skinsDict ? &_skinsDict->get() : nullptr, "skins", name);
    return entry && entry->at("isOpen").asString() == "true";
}

// The catalogue is saved even when the name has no entry and nothing changed.
void GameManager::openSkin(const std::string& name) {
    if (ValueMap* entry = getObjectForTypeAndName(_skinsDict ? &_skinsDict->get() : nullptr, "skins", name)) {
        entry->insert("isOpen", Value("true"));
    }
    saveSkinsDict();
}

// The name is not checked against the catalogue; currentSkinEntry does that at the next lookup.
void GameManager::setSkin(const std::string& name) {
    _skinName = name;
    UserDefault::getInstance()->setStringForKey("currentSkin", name);
    UserDefault::getInstance()->flush();
}

// Goes by the stored setting, not by _skinName. This lookup can write: an unknown name is replaced
// in the settings by the default skin, so the warning is not repeated on later lookups. The result
// is still null when the default is missing too, so callers must check it.
const ValueMap* GameManager::currentSkinEntry() {
    const ValueMap* dict = _skinsDict ? &_skinsDict->get() : nullptr;
    std::string name = UserDefault::getInstance()->getStringForKey("currentSkin", kDefaultSkin);
    const ValueMap* entry = getObjectForTypeAndName(dict, "skins", name);
    if (!entry) {
        logf(LogLevel::Warning, "skin \"%s\" is not in the catalogue; wearing %s", name.c_str(),
             kDefaultSkin);
        setSkin(kDefaultSkin);
        entry = getObjectForTypeAndName(dict, "skins", kDefaultSkin);
    }
    return entry;
}

std::string GameManager::currentSkinString(const char* key) {
    const ValueMap* entry = currentSkinEntry();
    return entry ? entry->at(key).asString() : std::string();
}

std::string GameManager::getCurrentSkinFilename() {
    return currentSkinString("filename");
}
std::string GameManager::getCurrentSkinSpineFilename() {
    return currentSkinString("spineFilename");
}
std::string GameManager::getCurrentSkinType() {
    return currentSkinString("type");
}

Color3B GameManager::getCurrentSkinColor() {
    // Unlike the picture lookups this one does not switch to the default skin: a skin that is
    // gone simply bursts in white.
    const ValueMap* entry =
        getObjectForTypeAndName(_skinsDict ? &_skinsDict->get() : nullptr, "skins",
                                UserDefault::getInstance()->getStringForKey("currentSkin", kDefaultSkin));
    const Value* colour = entry ? entry->find("mainColor") : nullptr;
    if (!colour || colour->getType() != Value::Type::MAP) return Color3B::WHITE;
    const ValueMap& c = colour->asValueMap();
    // All three channels must be present before the dictionary is handed on; a partial colour
    // counts as none.
    if (!c.contains("r") || !c.contains("g") || !c.contains("b")) return Color3B::WHITE;
    return getColorFromDict(&c);
}
