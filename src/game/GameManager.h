#pragma once
// The one game-state object: every data file the game reads at start, the current world and
// level with its theme colours, the registry of the live hero and layers, and the small
// presentation helpers every screen shares.
//
// It is a node only to reach the event dispatcher; it is never added to a scene. Created by
// the first shared() call, it lives until the process ends.
#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"
#include "engine/render/Label.h"
#include "game/BlockFormat.h"
#include "game/LevelEntryIndex.h"
#include "game/RefBox.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class HeroNode;
class LevelLayer;
class EditorInterfaceLayer;
class PlayLevelLayer;
class PlayInterfaceLayer;
class NewPlayLevelLayer;
class NewPlayInterfaceLayer;

class GameManager : public engine::Node {
  public:
    static GameManager* shared();
    // The game state is never torn down while the game runs.
    void destroy() {}
    // Drops the instance so that the next shared() builds a new one from the files on disk,
    // as a new launch would. Registered layers are forgotten. Tests and tools only.
    static void resetSharedForTests();

    // ---- owned lists and dictionaries (setters retain the new one, release the old) ----
    ElementArray* getElements() const { return _elements; }
    void setElements(ElementArray* elements);
    ElementArray* getTestElements() const { return _testElements; }
    void setTestElements(ElementArray* elements);
    ElementArray* getMoveElementsAr() const { return _moveElementsAr; }
    void setMoveElementsAr(ElementArray* elements);
    PlistDict* getSkinsDict() const { return _skinsDict; }
    void setSkinsDict(PlistDict* dict);
    // The level dictionary the editor and the endless play change; read from the shipped
    // file when first asked for (a level played needs only its own block, which the play
    // layer reads itself).
    PlistDict* getDataDict() const;
    void setDataDict(PlistDict* dict);

    // ---- registry of live objects (not owned) ----
    // Each object registers itself when built. Its destructor calls the matching unset...,
    // which clears the registration only if it still names that object: during a scene change
    // the new scene's layers register before the old ones are destroyed.
    HeroNode* getHeroNode() const { return _heroNode; }
    void setHeroNode(HeroNode* node) { _heroNode = node; }
    void unsetHeroNode(const HeroNode* node) { clearIfSame(_heroNode, node); }
    LevelLayer* getLevelLayer() const { return _levelLayer; }
    void setLevelLayer(LevelLayer* layer) { _levelLayer = layer; }
    void unsetLevelLayer(const LevelLayer* layer) { clearIfSame(_levelLayer, layer); }
    EditorInterfaceLayer* getEditorInterfaceLayer() const { return _editorInterfaceLayer; }
    void setEditorInterfaceLayer(EditorInterfaceLayer* layer) { _editorInterfaceLayer = layer; }
    void unsetEditorInterfaceLayer(const EditorInterfaceLayer* layer) {
        clearIfSame(_editorInterfaceLayer, layer);
    }
    PlayLevelLayer* getPlayLevelLayer() const { return _playLevelLayer; }
    void setPlayLevelLayer(PlayLevelLayer* layer) { _playLevelLayer = layer; }
    void unsetPlayLevelLayer(const PlayLevelLayer* layer) { clearIfSame(_playLevelLayer, layer); }
    PlayInterfaceLayer* getPlayInterfaceLayer() const { return _playInterfaceLayer; }
    void setPlayInterfaceLayer(PlayInterfaceLayer* layer) { _playInterfaceLayer = layer; }
    void unsetPlayInterfaceLayer(const PlayInterfaceLayer* layer) { clearIfSame(_playInterfaceLayer, layer); }
    NewPlayLevelLayer* getNewPlayLevelLayer() const { return _newPlayLevelLayer; }
    void setNewPlayLevelLayer(NewPlayLevelLayer* layer) { _newPlayLevelLayer = layer; }
    void unsetNewPlayLevelLayer(const NewPlayLevelLayer* layer) { clearIfSame(_newPlayLevelLayer, layer); }
    NewPlayInterfaceLayer* getNewPlayInterfaceLayer() const { return _newPlayInterfaceLayer; }
    void setNewPlayInterfaceLayer(NewPlayInterfaceLayer* layer) { _newPlayInterfaceLayer = layer; }
    void unsetNewPlayInterfaceLayer(const NewPlayInterfaceLayer* layer) {
        clearIfSame(_newPlayInterfaceLayer, layer);
    }

    // ---- plain state ----
    int getCurrentEditorMode() const { return _currentEditorMode; }
    void setCurrentEditorMode(int mode) { _currentEditorMode = mode; }
    // The const accessor is the editor's open block name ("" when none); the non-const
    // getCurrentLevelName() below is the formatted name of the level being played.
    const std::string& getCurrentLevelName() const { return _currentLevelName; }
    void setCurrentLevelName(const std::string& name) { _currentLevelName = name; }
    // Four playable worlds and the coming-soon place after them.
    static constexpr int kLastWorldIndex = 4;
    int getCurrentWorldIndex() const { return _currentWorldIndex; } // 0..kLastWorldIndex
    int getCurrentLevelIndex() const { return _currentLevelIndex; } // 0..9
    void setCurrentLevelIndex(int index) { _currentLevelIndex = index; }
    engine::Color3B getColorTheme1() const { return _colorTheme1; }
    void setColorTheme1(const engine::Color3B& c) { _colorTheme1 = c; }
    engine::Color3B getColorTheme2() const { return _colorTheme2; }
    void setColorTheme2(const engine::Color3B& c) { _colorTheme2 = c; }

    // ---- configuration and data ----
    const engine::ValueMap& getConfig() const { return _config; }
    const engine::ValueMap& getIceMap() const { return _iceMap; }
    engine::ValueMap& getLevelsProgressMap() { return _levelsProgressMap; }
    // config[section][key] as a float; 0 when either is missing.
    float getValueFromConfig(const std::string& section, const std::string& key) const;
    // Writes the level dictionary to the writable "skyLadder_levelDict.plist".
    // False (and logged) when the file could not be written.
    bool saveDataDict();

    // ---- themes and colours ----
    // Loads the themes file afresh; an index inside its "themes" array becomes the current
    // world and sets both theme colours. "refreshColor" is dispatched in every case.
    void setCurrentWorldIndex(int index);
    // The current theme's "title" (a localisation key); "" when anything is missing.
    std::string getCurrentWorldName() const;
    // "r", "g", "b" read as integers truncated to 8 bits; black when the dictionary or any
    // channel is missing.
    static engine::Color3B getColorFromDict(const engine::ValueMap* dict);
    static engine::Color3B getColorFromDict(const engine::Value& dict);
    // "newThemes/gamma_0<world index>/<name>".
    std::string getFilenameForTheme(const std::string& name) const;
    // The same name, kept while the world stays the same (valid until the world changes): the
    // thousands of elements of a level ask for a few pictures, each by a name of its own.
    const std::string& getKeptFilenameForTheme(std::string_view name) const;
    static engine::Color4B getSkinColorUp() { return {171, 213, 207, 255}; }
    static engine::Color4B getSkinColorDown() { return {50, 171, 183, 255}; }
    // Opacity 0..255 of the play background tiles for the worn skin.
    int getOpacityBkg() const;

    // ---- presentation ----
    // A text label in a TrueType font file (size in design units); a plain forward to the
    // engine's label factory. Autoreleased.
    engine::Label* getLabelTTF(const std::string& text, const std::string& fontFile, float fontSize,
                               const engine::Size& dimensions = engine::Size::ZERO,
                               engine::TextHAlignment hAlignment = engine::TextHAlignment::LEFT,
                               engine::TextVAlignment vAlignment = engine::TextVAlignment::TOP) const;
    // The text for `key` in the device language, or `key` when the table has none.
    std::string getLocalizedString(const std::string& key) const;

    // ---- level progress ----
    void saveLevelsProgressMap();
    // "closed", "open", "complete", or "unknown" for a level the save does not have.
    std::string getStatusForLevel(const std::string& name) const;
    // "complete" always wins, "open" only opens a closed level; the value only grows, at most
    // 3. Saves, even when nothing matched; an empty name does nothing at all.
    void setStatusForLevel(const std::string& name, const std::string& status, int value);
    float getValueFromLevel(const std::string& name) const;
    // Attempts at a level (its save entry's "attempts"); 0 for one never tried or not in the save.
    int getAttemptsForLevel(const std::string& name) const;
    // One more attempt at `name`, written to the save at once unless `save` is false (then the
    // next save carries it); the new count (0 when the save has no such level).
    int addAttemptForLevel(const std::string& name, bool save = true);
    int getSumValues() const;
    int getCountAllDiamondsInWorld(int worldNumber) const { return 30; }
    int getCountCollectDiamondsInWorld(int worldNumber) const; // worldNumber is 1-based
    bool isWorldComplete(int worldNumber) const;
    bool isAllLevelsIsComplete(bool withAllDiamonds) const;
    // The last world of the unbroken run, from the first, whose first level is reachable.
    int getIndexLastWorldOpen() const;
    // "W%02d L%02d" with 1-based numbers: the level's key in the save and its block's name.
    static std::string getLevelName(int worldNumber, int levelNumber);
    // The "elements" of the block `name` in the game state's level dictionary; null when
    // there is none. How a level name finds its block, for everyone but the play layer, which
    // reads the file afresh and looks the same name up with blockformat::findBlockElements.
    const engine::ValueVector* getLevelBlock(const std::string& name) const;
    std::string getCurrentLevelName();
    // The level after the current one, or "" past world 5.
    std::string getNextLevelName() const;
    // Next level; after level 10 the next world (at most index 4) with its colours and music.
    void goNextLevelIndex();
    // Developer facility: every level "open", diamonds kept.
    void unlockAllLevels();

    // ---- skins ----
    void checkNewSkins();
    // Moves the first "isBuySkins" entry found after the leading run of them to the end of
    // that run; false when there was none to move.
    bool sortSkins();
    void saveSkinsDict();
    bool isOpenSkin(const std::string& name) const;
    void openSkin(const std::string& name);
    // Wears `name` (no check that it exists or is open) and flushes the settings at once.
    void setSkin(const std::string& name);
    const std::string& getSkinName() const { return _skinName; }
    std::string getCurrentSkinFilename();
    std::string getCurrentSkinSpineFilename();
    std::string getCurrentSkinType();
    // The worn skin's "mainColor"; white when anything is missing.
    engine::Color3B getCurrentSkinColor();

    // ---- level and block format ----
    // Null when `dict` is null or lacks the key / the index / a dictionary of that name.
    static const engine::Value* getObjectForType(const engine::ValueMap* dict, const std::string& key);
    static const engine::Value* getObjectForTypeAndIndex(const engine::ValueMap* dict, const std::string& key,
                                                         int index);
    static const engine::ValueMap* getObjectForTypeAndName(const engine::ValueMap* dict,
                                                           const std::string& key, const std::string& name);
    static engine::ValueMap* getObjectForTypeAndName(engine::ValueMap* dict, const std::string& key,
                                                     const std::string& name);
    // The editor's floor pieces ("rect" or "line") with the lowest / highest top edge; the
    // first one wins ties; null when there is none.
    engine::Node* getMinElement() const;
    engine::Node* getMaxElement() const;
    // "left", "right", "error" (touches neither wall) or "unknown" (no element).
    static std::string getTypeBorderBlock(const engine::Node* element);
    // Stores `records` as the block `name` (replacing its elements in place when the block
    // exists, appending it otherwise) with border types from the editor's element list, then
    // saves the dictionary. Nothing happens for an empty name. False when nothing was written.
    bool saveBlockRecords(const std::string& name, const std::vector<BlockRecord>& records);
    // The writer for the editor: each element of the editor's list as a record (its kind name
    // and its own getP1()/getP2()), then saveBlockRecords.
    bool saveBlock(const char* name);
    // Removes every test element from its parent and empties the list.
    void delTestElements();
    // Editor only. With a name and both editor layers registered, the editor interface shows the
    // name, the level layer opens that block and it becomes the current level name.
    void openBlock(const char* name);
    // Editor only. With the editor's level layer registered, its floor and walls
    // (editorblock::addTestElements) are added to it.
    void addTestElements();
    // Editor only: a drag on a side wall strip. The first call after stopMoveAll collects every
    // element of the list whose y is at least `anchorY` into the move list; each call moves
    // them up by `dy`.
    void moveAllTo(float anchorY, float dy);
    // Snaps the y of every moved element to the editor's grid and empties the move list.
    void stopMoveAll();
    // The level dictionary a level is played from: the shipped asset, unless a developer named
    // another file (a block saved by the editor, say) with setPlayLevelDictFile.
    const std::string& getPlayLevelDictFile() const;
    void setPlayLevelDictFile(const std::string& path) { _playLevelDictFile = path; }

    // ---- play ----
    // The hero died: the level-play layer stops its per-frame update and the play interface
    // shows the game-over screen; either may be absent.
    void showGameOver();
    // Shakes the endless test play's view; nothing in normal play (that layer is not
    // registered there).
    void shake();

  private:
    GameManager();
    ~GameManager() override;
    void load();
    // The sound manager is built during loading (it applies the stored switches) and
    // restarted when the world changes, so the new world's soundtrack plays.
    void startSoundManager();
    void restartGameMusic();
    template <class T> static void clearIfSame(T*& slot, const T* node) {
        if (slot == node) slot = nullptr;
    }
    engine::ValueVector* levels();
    const engine::ValueVector* levels() const;
    // The save's entry for the level `name`, or null.
    const engine::Value* levelEntry(const std::string& name) const;
    engine::Value* levelEntry(const std::string& name);
    engine::ValueVector* skins();
    const engine::ValueMap* currentSkinEntry();
    std::string currentSkinString(const char* key);
    engine::Node* floorPieceWithTop(bool lowest) const;

    std::string _skinName;
    engine::ValueMap _iceMap;
    engine::ValueMap _config;
    engine::ValueMap _levelsProgressMap;
    LevelEntryIndex _levelEntries; // where each level's entry sits in the save's "levels"
    ElementArray* _elements = nullptr;
    ElementArray* _testElements = nullptr;
    HeroNode* _heroNode = nullptr;
    LevelLayer* _levelLayer = nullptr;
    EditorInterfaceLayer* _editorInterfaceLayer = nullptr;
    PlayLevelLayer* _playLevelLayer = nullptr;
    PlayInterfaceLayer* _playInterfaceLayer = nullptr;
    NewPlayLevelLayer* _newPlayLevelLayer = nullptr;
    NewPlayInterfaceLayer* _newPlayInterfaceLayer = nullptr;
    int _currentEditorMode = 30;
    PlistDict* _skinsDict = nullptr;
    mutable PlistDict* _dataDict = nullptr;
    mutable bool _dataDictRead = false; // set once read or set, so a dictionary set to null stays so
    std::string _currentLevelName;
    ElementArray* _moveElementsAr = nullptr;
    std::string _playLevelDictFile;
    int _currentWorldIndex = 0;
    int _currentLevelIndex = 0;
    engine::Color3B _colorTheme1 = engine::Color3B::BLACK;
    engine::Color3B _colorTheme2 = engine::Color3B::BLACK;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    mutable std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> _themedFiles;
    mutable int _themedFilesWorld = -1; // the world _themedFiles belong to
};
