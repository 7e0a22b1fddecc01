/*
 * Turns game events into calls on the audio engine. The event methods hand a path, fixed or drawn
 * at random, to play(), which checks the sound switch and the quiet flag and returns the id that
 * stopSound and setSoundVolume take. The menu theme and the world themes go through the same
 * background music calls, with one flag each to remember what was started. Neither start clears
 * the other's flag, so callers stop one theme before they start the other. The constructor reads
 * both switches from the settings, and the setters write them back.
 */
#include "services/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/storage/UserDefault.h"

#include <iterator>

using engine::AudioEngine;
using engine::UserDefault;

namespace {

// Holds the reference that `new` gives; resetSharedForTests gives it back with release().
SoundManager* g_instance = nullptr;

constexpr const char* kKeySounds = "enabledSounds";
constexpr const char* kKeyMusic = "enabledMusic";
constexpr const char* kMenuTheme = "res/sounds/new/korvo_main_soundtrack.mp3";
// Indexed by the 0-based world index, so the order matters: world 2 plays korvo_music_level_3. The
// array's length is also the upper bound in playGameThemeForWorld.
constexpr const char* kWorldThemes[] = {
    "res/sounds/new/bkg/korvo_music_level_1.mp3",
    "res/sounds/new/bkg/korvo_music_level_2.mp3",
    "res/sounds/new/bkg/korvo_music_level_3.mp3",
    "res/sounds/new/bkg/korvo_music_level_4.mp3",
};
constexpr const char* kElectric[] = {
    "res/sounds/new/electric_a.mp3", "res/sounds/new/electric_b.mp3", "res/sounds/new/electric_c.mp3",
    "res/sounds/new/electric_d.mp3", "res/sounds/new/electric_e.mp3",
};
constexpr const char* kIce[] = {
    "res/sounds/new/ice_fall_a.mp3",
    "res/sounds/new/ice_fall_b.mp3",
    "res/sounds/new/ice_fall_c.mp3",
};

// N comes from the array itself, so a variant added to a table joins the draw with no other
// change. With five variants a draw of 13 gives 13 % 5 = 3, the fourth file.
template <size_t N> const char* pick(const char* const (&variants)[N]) {
    return variants[engine::random() % N];
}

} // namespace

SoundManager* SoundManager::shared() {
    if (!g_instance) g_instance = new SoundManager();
    return g_instance;
}

void SoundManager::resetSharedForTests() {
    if (!g_instance) return;
    SoundManager* old = g_instance;
    // Cleared before the release, so a shared() call made during the teardown cannot return the
    // dying object.
    g_instance = nullptr;
    old->release();
}

SoundManager::SoundManager() {
    AudioEngine::getInstance()->getBackend(); // opens the device now rather than at the first sound
    // Both flags have to be false before setEnabledMusic runs below, because playMenuTheme returns
    // early when it believes the theme is on.
    _menuThemePlaying = false;
    _gameThemePlaying = false;
    UserDefault* settings = UserDefault::getInstance();
    // The second argument is the value for a missing key, so a first launch has both switches on.
    bool sound = settings->getBoolForKey(kKeySounds, true);
    bool music = settings->getBoolForKey(kKeyMusic, true);
    // Start from the opposite so both setters run in full: the keys are written back and the
    // menu soundtrack starts when music is on.
    _enabledSound = !sound;
    _enabledMusic = !music;
    setEnabledSound(sound);
    setEnabledMusic(music);
}

void SoundManager::setEnabledSound(bool enabled) {
    if (enabled == _enabledSound) return;
    _enabledSound = enabled;
    UserDefault::getInstance()->setBoolForKey(kKeySounds, enabled);
    UserDefault::getInstance()->flush();
}

void SoundManager::setEnabledMusic(bool enabled) {
    if (enabled == _enabledMusic) return;
    // Set before playMenuTheme is called, which checks this very switch and would otherwise refuse
    // to start.
    _enabledMusic = enabled;
    UserDefault::getInstance()->setBoolForKey(kKeyMusic, enabled);
    UserDefault::getInstance()->flush();
    if (enabled)
        playMenuTheme();
    else
        stopMenuTheme();
}

// The one gate for effects. With the switch off nothing starts; while quiet, a call with loop
// false gets INVALID_AUDIO_ID and one with loop true still plays.
int SoundManager::play(const char* file, bool loop, float volume) {
    // Loops still start while quiet: the element that owns one turns its volume up and down
    // and stops it, and would stay silent after the unseen stretch without it.
    if (!_enabledSound || (_quiet && !loop)) return AudioEngine::INVALID_AUDIO_ID;
    return AudioEngine::getInstance()->playEffect(file, loop, volume);
}

int SoundManager::playSoundButton() {
    return play("res/sounds/miniButton.wav", false);
}
int SoundManager::heroDeath() {
    return play("res/sounds/new/death.mp3", false);
}
int SoundManager::tramplin() {
    return play("res/sounds/cartoon019.mp3", false);
}
// Asked for at 3.0; the engine plays it at full volume.
int SoundManager::teleportIn() {
    return play("res/sounds/newTeleport.wav", false, 3.0f);
}
int SoundManager::electric() {
    // The variant is drawn before play() looks at the switch, so the random sequence advances
    // equally with sound on or off. The same holds for ice().
    return play(pick(kElectric), true);
}
int SoundManager::escalator() {
    return play("res/sounds/new2/transfer_loop.wav", true);
}
int SoundManager::gum() {
    return play("res/sounds/new/box_landing_slime.mp3", false);
}
int SoundManager::ice() {
    return play(pick(kIce), false);
}
int SoundManager::rocket() {
    return play("res/sounds/new2/rocket_loop.wav", true);
}
int SoundManager::fire() {
    return play("res/sounds/new/heat.mp3", true);
}
int SoundManager::water() {
    return play("res/sounds/new/water_loop.mp3", true);
}
int SoundManager::wall() {
    return play("res/sounds/new2/box_hit.mp3", false);
}
int SoundManager::ground() {
    return play("res/sounds/new/box_landing.mp3", false);
}
int SoundManager::button() {
    return play("res/sounds/new/tap.mp3", false);
}
int SoundManager::woosh() {
    return play("res/sounds/new/woosh.mp3", false);
}
int SoundManager::diamond() {
    return play("res/sounds/new/crystal_get.mp3", false);
}
int SoundManager::finish() {
    return play("res/sounds/new/win.mp3", false);
}
int SoundManager::finalDiamond1() {
    return play("res/sounds/new/final_crystal_1.mp3", false);
}
int SoundManager::finalDiamond2() {
    return play("res/sounds/new/final_crystal_2.mp3", false);
}
int SoundManager::finalDiamond3() {
    return play("res/sounds/new/final_crystal_3.mp3", false);
}
int SoundManager::gift() {
    return play("res/sounds/new/gift.mp3", false);
}
int SoundManager::newWorld() {
    return play("res/sounds/new2/new_world.mp3", false);
}
int SoundManager::rocketExplosion() {
    return play("res/sounds/new2/rocket_explosion.mp3", false);
}
int SoundManager::deadElectro() {
    return play("res/sounds/Sputter.wav", false);
}
int SoundManager::deadWater() {
    return play("res/sounds/new2/death_water.mp3", false);
}

// Does not look at the sound switch, so a loop started earlier can still be stopped after effects
// are turned off.
void SoundManager::stopSound(int id) {
    AudioEngine::getInstance()->stopEffect(id);
}

void SoundManager::setSoundVolume(int id, float volume) {
    AudioEngine::getInstance()->setEffectVolume(id, volume);
}

void SoundManager::playMenuTheme() {
    // A repeated call leaves the running track alone instead of starting it again.
    if (!_enabledMusic || _menuThemePlaying) return;
    AudioEngine::getInstance()->playBackgroundMusic(kMenuTheme, true);
    _menuThemePlaying = true;
}

void SoundManager::stopMenuTheme() {
    // stopBackgroundMusic names no track, so without this check a call here could cut off a
    // world's theme.
    if (!_menuThemePlaying) return;
    AudioEngine::getInstance()->stopBackgroundMusic();
    _menuThemePlaying = false;
}

namespace {
// A function-local static is built on first use, so a source can be set before any SoundManager
// exists.
std::function<int()>& currentWorldSource() {
    static std::function<int()> source;
    return source;
}
} // namespace

void SoundManager::setCurrentWorldSource(std::function<int()> source) {
    currentWorldSource() = std::move(source);
}

void SoundManager::playGameTheme() {
    // The source is asked on each call, so the theme follows the world current at that moment. An
    // empty function counts as no source and gives world 0.
    playGameThemeForWorld(currentWorldSource() ? currentWorldSource()() : 0);
}

void SoundManager::playGameThemeForWorld(int worldIndex) {
    // A world theme already playing is kept even if worldIndex differs; moving from world 0 to
    // world 1 needs stopGameTheme first.
    if (!_enabledMusic || _gameThemePlaying) return;
    // The size is cast to int to keep the comparison signed. Index 4 or -1 returns here with the
    // flag and any current music untouched.
    if (worldIndex < 0 || worldIndex >= static_cast<int>(std::size(kWorldThemes))) return;
    AudioEngine::getInstance()->playBackgroundMusic(kWorldThemes[worldIndex], true);
    _gameThemePlaying = true;
}

void SoundManager::stopGameTheme() {
    if (!_gameThemePlaying) return;
    AudioEngine::getInstance()->stopBackgroundMusic();
    _gameThemePlaying = false;
}

void SoundManager::enterBackground() {
    if (_inBackground) return;
    _inBackground = true;
    AudioEngine::getInstance()->pauseAllEffects();
    AudioEngine::getInstance()->setMusicVolume(kBackgroundMusicVolume);
}

void SoundManager::enterForeground() {
    // Without an earlier enterBackground this changes neither the effects nor the music volume.
    if (!_inBackground) return;
    _inBackground = false;
    AudioEngine::getInstance()->resumeAllEffects();
    // A fixed 1 is enough to restore the volume, since the background level is the only other one
    // this class sets.
    AudioEngine::getInstance()->setMusicVolume(1);
}
