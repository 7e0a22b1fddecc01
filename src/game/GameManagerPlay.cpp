// The game state's calls into the play layers, which reach each other through it.
#include "game/GameManager.h"

#include "play/NewPlayInterfaceLayer.h"
#include "play/NewPlayLevelLayer.h"

void GameManager::showGameOver() {
    if (_newPlayLevelLayer) _newPlayLevelLayer->unscheduleUpdate();
    if (_newPlayInterfaceLayer) _newPlayInterfaceLayer->showGameOver();
}

void GameManager::shake() {
    // Only the endless test play registers this layer. Its view shake (three 0.05 s moves to
    // (0, -10) and back) belongs with that layer and is added together with it.
    if (!_playLevelLayer) return;
}
