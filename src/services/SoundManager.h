#pragma once
// The one object through which the game plays sound: one operation per game event, each
// bound to its file, the menu soundtrack and one soundtrack per world, and the two switches
// kept in the settings ("enabledSounds", "enabledMusic", both default on).
//
// Effect operations return the audio id of the sound started, or -1 when effects are off or
// the file could not be played; loops run until stopSound(id).
#include "engine/nodes/Node.h"

#include <functional>
#include <string>

class SoundManager : public engine::Node {
  public:
    static SoundManager* shared();
    // The sound manager lives as long as the process.
    void destroy() {}
    // Drops the instance so the next shared() builds a new one, as a new launch would.
    // Tests only.
    static void resetSharedForTests();

    virtual bool getEnabledSound() const { return _enabledSound; }
    virtual bool getEnabledMusic() const { return _enabledMusic; }
    // Stores and flushes the switch when it changes; playing effects carry on.
    void setEnabledSound(bool enabled);
    // Stores and flushes the switch when it changes, then starts or stops the menu soundtrack
    // (the switch sits on a menu screen).
    void setEnabledMusic(bool enabled);

    // While quiet no one-off effect starts (a level being played again unseen); loops do, so
    // their elements keep them. The switch stays.
    void setQuiet(bool quiet) { _quiet = quiet; }

    // ---- effects ----
    int playSoundButton();
    int heroDeath();
    int tramplin();
    int teleportIn();
    int electric();  // loop, one of five variants at random
    int escalator(); // loop
    int gum();
    int ice();    // one of three variants at random
    int rocket(); // loop
    int fire();   // loop
    int water();  // loop
    int wall();
    int ground();
    int button();
    int woosh();
    int diamond();
    int finish();
    int finalDiamond1();
    int finalDiamond2();
    int finalDiamond3();
    int gift();
    int newWorld();
    int rocketExplosion();
    int deadElectro();
    int deadWater();
    // The jump and the way out of a teleport are silent; -1.
    int jump() { return -1; }
    int teleportOut() { return -1; }

    void stopSound(int id);
    void setSoundVolume(int id, float volume); // 0..1

    // ---- music ----
    void playMenuTheme();
    void stopMenuTheme();
    // The soundtrack of the current world (worlds 0..3; any other index plays nothing).
    void playGameTheme();
    // Where playGameTheme learns the current world: the game state says so when it starts
    // (the sound manager knows no game state). Without it the first world's music plays.
    static void setCurrentWorldSource(std::function<int()> source);
    void playGameThemeForWorld(int worldIndex);
    void stopGameTheme();
    bool getMenuThemePlaying() const { return _menuThemePlaying; }
    bool getGameThemePlaying() const { return _gameThemePlaying; }

    // The window lost the focus: effects pause and the music plays on, lower. Back in focus,
    // both are as they were. Calling either twice is the same as once.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return _inBackground; }
    // The music's volume while the game is in the background (1 is its normal volume).
    static constexpr float kBackgroundMusicVolume = 0.3f;

    SoundManager();

  protected:
    ~SoundManager() override = default;

  private:
    int play(const char* file, bool loop, float volume = 1.0f);

    bool _enabledSound = true;
    bool _quiet = false;
    bool _enabledMusic = true;
    bool _menuThemePlaying = false;
    bool _gameThemePlaying = false;
    bool _inBackground = false;
};
