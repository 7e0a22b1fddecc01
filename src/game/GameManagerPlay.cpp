// The game state's calls into the play layers, which reach each other through it.
#include "game/GameManager.h"

#include "editor/PlayLevelLayer.h"
#include "play/NewPlayInterfaceLayer.h"
#include "play/NewPlayLevelLayer.h"

void GameManager::showGameOver() {
    if (_newPlayLevelLayer) _newPlayLevelLayer->unscheduleUpdate();
    if (_newPlayInterfaceLayer) _newPlayInterfaceLayer->showGameOver();
}

void GameManager::shake() {
    // The view shakes only in the endless test play, whose layer shakes itself; normal play
    // registers no such layer, so a death there moves nothing.
    if (_playLevelLayer) _playLevelLayer->shake();
}
