// The game state's two calls into the sound manager.
#include "game/GameManager.h"

#include "services/SoundManager.h"

void GameManager::startSoundManager() {
    SoundManager::setCurrentWorldSource([] { return GameManager::shared()->getCurrentWorldIndex(); });
    SoundManager::shared();
}

void GameManager::restartGameMusic() {
    SoundManager::shared()->stopGameTheme();
    SoundManager::shared()->playGameTheme();
}
