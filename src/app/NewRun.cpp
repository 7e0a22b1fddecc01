/*
 * Resets the shared state in a fixed sequence: the director first, then the managers, settings,
 * sound, counters and any waiting outcome, and the random seed last.
 */
#include "app/NewRun.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/storage/UserDefault.h"
#include "game/GameManager.h"
#include "game/RunOutcome.h"
#include "play/HeroNode.h"
#include "play/NewPlayLevelLayer.h"
#include "play/PracticeRun.h"
#include "services/LeaderboardManager.h"
#include "services/OtherManager.h"
#include "services/SoundManager.h"
#include "services/StatisticManager.h"

#include <memory>

void resetForNewRun(engine::View* view, std::optional<uint32_t> seed) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setView(view);
    GameManager::resetSharedForTests();
    SoundManager::resetSharedForTests();
    LeaderboardManager::resetSharedForTests();
    StatisticManager::resetSharedForTests();
    OtherManager::resetSharedForTests();
    engine::UserDefault::getInstance()->reload();
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    HeroNode::resetSharedCounters();
    NewPlayLevelLayer::resetSharedCounters();
    PracticeRun::end();
    // Taken and thrown away, so a line left by the previous run cannot be read as the outcome of
    // the next one.
    takeRunOutcome();
    // Asks whether a seed was given, not what it is, so a seed of 0 is applied too.
    if (seed) engine::seedRandom(*seed);
}
