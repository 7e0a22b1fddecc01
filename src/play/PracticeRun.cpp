/*
 * Records the player's input by simulation frame and, after a death, rebuilds the play scene and
 * steps it unseen through that input to the last checkpoint. The one run lives in a static slot,
 * so it survives the scene change. While sRestoring is set, new scenes, heard inputs and the
 * checkpoint search leave the run's records alone. heroDied schedules restore, and restorePending
 * holds off input, checkpoints by hand and further deaths until it is done. The random state and
 * shared counters must be put back before the scene is built, or the replay would drift from the
 * first pass.
 */
#include "play/PracticeRun.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nodes/Scene.h"
#include "game/GameManager.h"
#include "game/RunOutcome.h"
#include "play/HeroNode.h"
#include "play/NewPlayInterfaceLayer.h"
#include "play/NewPlayLevelLayer.h"
#include "play/PracticeMarker.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <memory>

using namespace engine;

bool PracticeRun::sRestoring = false;

namespace {
std::unique_ptr<PracticeRun>& slot() {
    static std::unique_ptr<PracticeRun> run;
    return run;
}
// A level replayed this much longer than the checkpoint asks for has gone wrong; the loop
// gives up rather than hang the game.
constexpr uint64_t kReplaySlack = 600;
} // namespace

PracticeRun* PracticeRun::current() {
    return slot().get();
}

void PracticeRun::sceneStarting(bool practice) {
    // A restore builds its scene while the run's own method is executing; resetting the slot here
    // would destroy that run under it.
    if (sRestoring) return;
    if (!practice) {
        end();
        return;
    }
    slot().reset(new PracticeRun());
    // The note looks the run up each time it is asked, so it holds no pointer to a run that has
    // since been replaced.
    setRunOutcomeNote([] {
        const PracticeRun* run = current();
        return run ? "practice deaths: " + std::to_string(run->getDeaths()) + " " : std::string();
    });
}

void PracticeRun::end() {
    slot().reset();
    setRunOutcomeNote({});
}

PracticeRun::PracticeRun() {
    startFrame = Director::getInstance()->getTotalFrames();
    // Every pass starts from the same draws and counters, so even the dust falls alike.
    HeroNode::resetSharedCounters();
    NewPlayLevelLayer::resetSharedCounters();
    randomState = engine::randomState();
    checkpoints.push_back({0, Vec2::ZERO, false}); // the start
}

void PracticeRun::heard(Input input) {
    if (sRestoring || restorePending) return;
    // Stamped with the frames already run: input heard after 12 frames gets 12, and the replay
    // feeds it in just before the thirteenth.
    inputs.push_back({frames, input});
}

void PracticeRun::frameDone(HeroNode* hero) {
    ++frames;
    if (sRestoring || !hero) return;
    // The constructor has no hero to ask, so the start's position is filled in after the first
    // frame.
    if (frames == 1) checkpoints.front().at = hero->getPosition();
    if (hero->getIsDead() || hero->getGroundCount() < 1) {
        groundFrames = 0;
        return;
    }
    if (++groundFrames < kGroundFramesForCheckpoint) return;
    // Checkpoints taken by hand count towards the highest too. With the highest at y 100, standing
    // at 120 is not enough, but 121 is.
    float highest = checkpoints.front().at.y;
    for (const Checkpoint& c : checkpoints)
        highest = std::max(highest, c.at.y);
    if (hero->getPositionY() > highest + kRiseForCheckpoint) addCheckpoint(hero->getPosition(), false);
}

bool PracticeRun::takeCheckpointByHand(NewPlayLevelLayer* layer) {
    HeroNode* hero = layer ? layer->getHero() : nullptr;
    if (sRestoring || restorePending || !hero || hero->getIsDead() || layer->getIsEnd() ||
        layer->getIsPause())
        return false;
    // The same frame would only give the same state twice. This also refuses a checkpoint before
    // the first frame, since the start already holds frame 0.
    if (checkpoints.back().frame == frames) return false;
    addCheckpoint(hero->getPosition(), true);
    return true;
}

void PracticeRun::addCheckpoint(const Vec2& at, bool byHand) {
    checkpoints.push_back({frames, at, byHand});
    groundFrames = 0;
    showMarker();
}

void PracticeRun::showMarker() {
    NewPlayLevelLayer* layer = GameManager::shared()->getNewPlayLevelLayer();
    if (!layer) return;
    PracticeMarker* marker = PracticeMarker::find(layer);
    if (!marker) {
        marker = PracticeMarker::create();
        if (!marker) return;
        layer->addChild(marker, 9);
    }
    marker->placeAt(checkpoints.back().at, checkpoints.size() > 1);
}

void PracticeRun::heroDied(NewPlayInterfaceLayer* ui) {
    if (restorePending || !ui) return;
    ++deaths;
    restorePending = true;
    // A checkpoint that killed the hero straight away is dropped; the start always stays.
    if (restoredOnce && frames - restoredAt < uint64_t(kDoomedCheckpointFrames) && checkpoints.size() > 1) {
        // With the last restore at frame 900, a death at 959 gets here and one at 960 does not.
        log(LogLevel::Info, "practice: the hero died just after its checkpoint; going back one further");
        checkpoints.pop_back();
    }
    // The delay runs out inside a frame, and the scene must not be replaced there, so the restore
    // is passed on to runAfterFrame. The run is looked up again at that point because the attempt
    // may have ended meanwhile.
    ui->runAction(Sequence::create(DelayTime::create(kRestoreDelay), CallFunc::create([] {
                                       Director::getInstance()->runAfterFrame([] {
                                           if (PracticeRun* run = PracticeRun::current()) run->restore();
                                       });
                                   })));
}

void PracticeRun::restore() {
    const Checkpoint target = checkpoints.back();
    // What came after the checkpoint never happened; a tap held there is let go, since the
    // player's finger has moved on since.
    std::erase_if(inputs, [&](const Heard& h) { return h.frame >= target.frame; });
    // Ends up true when the remaining inputs leave the tap down: with a checkpoint at 300, a press
    // at 290 stays and its release at 310 has been erased.
    bool held = false;
    for (const Heard& h : inputs) {
        if (h.input == Input::Press) held = true;
        if (h.input == Input::Release) held = false;
    }

    Director* director = Director::getInstance();
    sRestoring = true;
    SoundManager::shared()->setQuiet(true);
    engine::setRandomState(randomState);
    HeroNode::resetSharedCounters();
    NewPlayLevelLayer::resetSharedCounters();
    frames = 0;
    director->replaceScene(NewPlayInterfaceLayer::createScene());
    NewPlayInterfaceLayer* ui = GameManager::shared()->getNewPlayInterfaceLayer();
    NewPlayLevelLayer* layer = ui ? ui->getPlayLayer() : nullptr;
    bool ok = layer != nullptr;
    if (ok && fadedIn) {
        layer->followCamera();
        layer->tryAddTexture();
    }
    std::size_t next = 0;
    uint64_t steps = 0;
    while (ok && frames < target.frame) {
        for (; next < inputs.size() && inputs[next].frame <= frames; ++next) {
            switch (inputs[next].input) {
            case Input::Press:
                layer->onKeyPressed(KeyCode::KEY_W, nullptr);
                break;
            case Input::Release:
                layer->onKeyReleased(KeyCode::KEY_W, nullptr);
                break;
            case Input::Pause:
                layer->pauseGame();
                break;
            case Input::Resume:
                layer->resumeGame();
                break;
            }
        }
        director->stepUnseenFrame();
        HeroNode* hero = layer->getHero();
        // steps counts every call, while frames moves only when the layer's update reports to
        // frameDone. A replay whose layer stops updating therefore still ends: for frame 300,
        // after more than 900 steps.
        if (++steps > target.frame + kReplaySlack || !hero || hero->getIsDead()) ok = false;
    }
    if (!ok) {
        // Cannot happen while the simulation is deterministic; should it, the player still gets a
        // fair level instead of a stuck one: the level from its start.
        logf(LogLevel::Error,
             "practice: replaying to frame %llu went wrong after %llu steps; back to the start",
             static_cast<unsigned long long>(target.frame), static_cast<unsigned long long>(steps));
        // Only the start is kept, so the next death does not repeat the replay that failed.
        inputs.clear();
        checkpoints.resize(1);
        frames = 0;
        director->replaceScene(NewPlayInterfaceLayer::createScene());
    }
    SoundManager::shared()->setQuiet(false);
    sRestoring = false;
    restorePending = false;
    // Comes after both flags are cleared, since heard ignores input while either is set and the
    // release would be missing from later replays.
    if (ok && held) layer->onKeyReleased(KeyCode::KEY_W, nullptr);
    restoredAt = frames;
    restoredOnce = true;
    groundFrames = 0;
    showMarker();
}
