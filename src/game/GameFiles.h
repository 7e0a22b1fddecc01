#pragma once
// The data files of the game state. "res/..." names are read-only assets found through the
// search paths; bare names live in the writable directory.
namespace gamefiles {

inline constexpr const char* kConfigAsset = "res/plists/config.plist";
inline constexpr const char* kThemesAsset = "res/plists/themes.plist";
inline constexpr const char* kIceAsset = "res/plists/ice.plist";
inline constexpr const char* kSkinsAsset = "res/plists/skyLadder_skins.plist";
inline constexpr const char* kSkinsFile = "skyLadder_skins.plist";
inline constexpr const char* kLevelDictAsset = "res/plists/skyLadder_levelDict.plist";
inline constexpr const char* kLevelDictFile = "skyLadder_levelDict.plist";
inline constexpr const char* kLevelsSaveAsset = "res/plists/KorvoLevelsSave.plist";
inline constexpr const char* kLevelsSaveFile = "KorvoLevelsSave.plist";

} // namespace gamefiles
