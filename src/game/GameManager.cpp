/*
 * Holds the state the whole game shares: skins, level progress, configuration, the current world
 * and its colours. The first shared() creates the instance and runs load(), which reads nearly
 * everything at once; the level dictionary waits for the first getDataDict(). Changing the world
 * goes through setCurrentWorldIndex(), which picks the colours and tells listeners with a
 * "refreshColor" event. The element arrays and dictionaries are reference-counted and replaced
 * through setters that share setRetained().
 */
#include "game/GameManager.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/GameFiles.h"
#include "game/PlayerFile.h"
#include "services/LocalizedString.h"

using namespace engine;

namespace {
GameManager* g_instance = nullptr;
} // namespace

GameManager* GameManager::shared() {
    if (!g_instance) {
        // Published before loading so that anything the loading reaches (the sound manager)
        // finds this instance instead of building a second one.
        g_instance = new GameManager();
        g_instance->load();
    }
    return g_instance;
}

void GameManager::resetSharedForTests() {
    playerfile::forgetPending(); // process memory: a new launch has none
    if (!g_instance) return;
    GameManager* old = g_instance;
    // Cleared before the release, so shared() cannot hand out the object while it is being torn
    // down.
    g_instance = nullptr;
    old->release();
}

GameManager::GameManager() {
    // Step 1 of construction: empty containers, black colours, no registrations.
    _elements = ElementArray::create();
    // Keeps the array alive after this constructor; the reference is given up when the setter puts
    // another array, or the destructor null, in its place.
    _elements->retain();
    _testElements = ElementArray::create();
    _testElements->retain();
    _moveElementsAr = ElementArray::create();
    _moveElementsAr->retain();
}

GameManager::~GameManager() {
    setElements(nullptr);
    setTestElements(nullptr);
    setMoveElementsAr(nullptr);
    setSkinsDict(nullptr);
    setDataDict(nullptr);
}

// The order matters: skins and progress are both in memory before the skins are checked, sorted
// and saved, and the world is chosen last.
void GameManager::load() {
    FileUtils* files = FileUtils::getInstance();
    // "hero1" is worn until a skin has been stored under this key.
    _skinName = UserDefault::getInstance()->getStringForKey("currentSkin", "hero1");

    setSkinsDict(
        PlistDict::create(playerfile::loadOrCreate(gamefiles::kSkinsFile, gamefiles::kSkinsAsset, "skins")));
    _iceMap = files->getValueMapFromFile(gamefiles::kIceAsset);
    _config = files->getValueMapFromFile(gamefiles::kConfigAsset);
    startSoundManager();
    _levelsProgressMap =
        playerfile::loadOrCreate(gamefiles::kLevelsSaveFile, gamefiles::kLevelsSaveAsset, "levels");

    checkNewSkins();
    // Repeats until sortSkins() returns false, so it must do so once nothing is left to sort, or
    // start-up would never end. The save comes after the last pass, so the sorted order is what
    // gets written.
    while (sortSkins()) {
    }
    saveSkinsDict();

    // Assigned directly as well, because setCurrentWorldIndex() leaves the member alone when it
    // refuses an index. The call then adds the colours and the event.
    _currentWorldIndex = getIndexLastWorldOpen();
    setCurrentWorldIndex(_currentWorldIndex);
}

void GameManager::setElements(ElementArray* elements) {
    setRetained(_elements, elements);
}
void GameManager::setTestElements(ElementArray* elements) {
    setRetained(_testElements, elements);
}
void GameManager::setMoveElementsAr(ElementArray* elements) {
    setRetained(_moveElementsAr, elements);
}
void GameManager::setSkinsDict(PlistDict* dict) {
    setRetained(_skinsDict, dict);
}
PlistDict* GameManager::getDataDict() const {
    // A flag rather than a null test, so a dictionary set to null on purpose stays null instead of
    // being read from the asset again.
    if (!_dataDictRead) {
        _dataDictRead = true;
        setRetained(_dataDict, PlistDict::create(FileUtils::getInstance()->getValueMapFromFile(
                                   gamefiles::kLevelDictAsset)));
    }
    return _dataDict;
}

void GameManager::setDataDict(PlistDict* dict) {
    // Set for null too: a dictionary handed in before the first getDataDict() must not be replaced
    // by the asset.
    _dataDictRead = true;
    setRetained(_dataDict, dict);
}

// A missing section, a section that is not a dictionary and a missing key all give 0, which a
// caller cannot tell from a stored 0.
float GameManager::getValueFromConfig(const std::string& section, const std::string& key) const {
    const Value* s = _config.find(section);
    if (!s || s->getType() != Value::Type::MAP) return 0;
    const Value* v = s->asValueMap().find(key);
    return v ? v->asFloat() : 0;
}

bool GameManager::saveDataDict() {
    // Called for the reading it may trigger as well as for the test: a save before any other use
    // writes what the asset holds, not nothing.
    if (!getDataDict()) return false;
    if (playerfile::save(_dataDict->get(), gamefiles::kLevelDictFile)) return true;
    engine::logf(engine::LogLevel::Error, "could not write the level dictionary to %s",
                 playerfile::pathFor(gamefiles::kLevelDictFile).c_str());
    return false;
}

// An index inside the themes array changes the world and its colours. With no array at all, an
// index up to kLastWorldIndex changes the world only. Any other index leaves both as they were.
// The themes file is read again on each call.
void GameManager::setCurrentWorldIndex(int index) {
    ValueMap themesFile = FileUtils::getInstance()->getValueMapFromFile(gamefiles::kThemesAsset);
    const Value* themes = themesFile.find("themes");
    if (themes && themes->getType() == Value::Type::VECTOR && index >= 0 &&
        index < static_cast<int>(themes->asValueVector().size())) {
        // Taken before the colours are looked up, so a theme without a "selectWorld" dictionary
        // still changes the world and keeps the former colours.
        _currentWorldIndex = index;
        const ValueMap& theme = themes->asValueVector()[static_cast<std::size_t>(index)].asValueMap();
        const Value* select = theme.find("selectWorld");
        if (select && select->getType() == Value::Type::MAP) {
            _colorTheme1 = getColorFromDict(select->asValueMap().at("colorBottom"));
            _colorTheme2 = getColorFromDict(select->asValueMap().at("colorText2"));
        }
    } else if (!(themes && themes->getType() == Value::Type::VECTOR) && index >= 0 &&
               index <= kLastWorldIndex) {
        // Without a usable themes file the world still changes, in the colours it had: keeping
        // the old world would start a level of that world instead of the one asked for.
        _currentWorldIndex = index;
        logf(LogLevel::Warning, "%s has no \"themes\" array; world %d keeps the colours it had",
             gamefiles::kThemesAsset, index + 1);
    } else {
        logf(LogLevel::Warning, "world index %d is not in the themes file; the world stays %d", index,
             _currentWorldIndex);
    }
    // Sent in all cases, a refused index included, so listeners must cope with colours that have
    // not changed.
    getEventDispatcher().dispatchCustomEvent("refreshColor");
}

std::string GameManager::getCurrentWorldName() const {
    ValueMap themesFile = FileUtils::getInstance()->getValueMapFromFile(gamefiles::kThemesAsset);
    const Value* entry = getObjectForTypeAndIndex(&themesFile, "themes", _currentWorldIndex);
    // No entry for the current world, or an entry without a title, gives an empty name.
    if (!entry) return {};
    const Value* title = entry->asValueMap().find("title");
    return title ? title->asString() : std::string();
}

// One missing channel makes the whole colour black, not just that channel 0. Values outside 0 to
// 255 wrap: a stored 300 is read as 44.
Color3B GameManager::getColorFromDict(const ValueMap* dict) {
    if (!dict) return Color3B::BLACK;
    const Value* r = dict->find("r");
    const Value* g = dict->find("g");
    const Value* b = dict->find("b");
    if (!r || !g || !b) return Color3B::BLACK;
    // Truncation to the low 8 bits, as the colour files have always been read.
    return {static_cast<uint8_t>(r->asInt()), static_cast<uint8_t>(g->asInt()),
            static_cast<uint8_t>(b->asInt())};
}

Color3B GameManager::getColorFromDict(const Value& dict) {
    return dict.getType() == Value::Type::MAP ? getColorFromDict(&dict.asValueMap()) : Color3B::BLACK;
}

std::string GameManager::getFilenameForTheme(const std::string& name) const {
    // Asked for by every element of a level: one allocation, not one per piece joined.
    const std::string world = std::to_string(_currentWorldIndex);
    // The zero is part of the folder name and the index counts from 0: "a.png" in world index 3 is
    // "newThemes/gamma_03/a.png".
    static constexpr std::string_view kFolder = "newThemes/gamma_0";
    std::string file;
    file.reserve(kFolder.size() + world.size() + 1 + name.size());
    file.append(kFolder).append(world).append(1, '/').append(name);
    return file;
}

// The reference points into the map of kept names, so it must not be held across a change of
// world: the next call after one empties the map.
const std::string& GameManager::getKeptFilenameForTheme(std::string_view name) const {
    // The same name means a different file in each world, so names kept for the former world have
    // to go before the lookup.
    if (_themedFilesWorld != _currentWorldIndex) {
        _themedFiles.clear();
        _themedFilesWorld = _currentWorldIndex;
    }
    // Looked up as the view it came in; a string key is built only for a name not kept yet.
    if (auto it = _themedFiles.find(name); it != _themedFiles.end()) return it->second;
    std::string key(name);
    // Built in its own statement, before `key` is moved from below.
    std::string file = getFilenameForTheme(key);
    return _themedFiles.emplace(std::move(key), std::move(file)).first->second;
}

int GameManager::getOpacityBkg() const {
    if (_skinName == "skin1") return 100;
    if (_skinName == "skin2") return 30;
    if (_skinName == "skin3") return 150;
    // Every other skin gets this, the default "hero1" included.
    return 255;
}

Label* GameManager::getLabelTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions, TextHAlignment hAlignment,
                                TextVAlignment vAlignment) const {
    return Label::createWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

std::string GameManager::getLocalizedString(const std::string& key) const {
    return LocalizedString(key, "");
}
