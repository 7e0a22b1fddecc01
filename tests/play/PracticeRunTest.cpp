// Practice: a death brings the level back at the last checkpoint by playing the attempt's own
// inputs again unseen, so the level must come back exactly as it was, nothing may reach the
// save, and the run still finishes.
#include "support/PlayTestEnv.h"

#include "app/TapePlayer.h"
#include "engine/base/Random.h"
#include "engine/events/InputQueue.h"
#include "engine/render/TransitionFade.h"
#include "game/PlayOptions.h"
#include "platform/InputTape.h"
#include "play/BlockNode.h"
#include "play/PlayStateHash.h"
#include "play/PracticeHud.h"
#include "play/PracticeMarker.h"
#include "play/PracticeRun.h"
#include "screens/PauseLayer.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using engine::Director;

namespace {

constexpr uint32_t kSeed = 11;
constexpr uint64_t kMaxFrames = 20000;

platform::InputTape shippedTape(const std::string& name) {
    std::string error;
    auto tape =
        platform::InputTape::load((fs::path(KORVO_SOURCE_DIR) / "tapes" / (name + ".tape")).string(), &error);
    EXPECT_TRUE(tape) << error;
    return tape ? *tape : platform::InputTape{};
}

std::map<std::string, std::string> contentsOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}

// A player who knows the level: after every return to a checkpoint they press and release as
// the level's tape does on each frame of the level, except that the presses numbered in
// `fumbles` are missed the first time round (the hero dies for it).
struct PracticePlayer {
    PracticePlayer(const platform::InputTape& t, std::set<std::size_t> missedOnce)
        : tape(t), fumbles(std::move(missedOnce)) {}
    const platform::InputTape& tape;
    std::set<std::size_t> fumbles;
    std::function<void(uint64_t levelFrame)> onNewFrame = [](uint64_t) {};

    platform::InputTape played;                          // what the player did, by frame of the run
    std::map<uint64_t, uint64_t> firstPass;              // checkpoint frame -> state when it was taken
    std::vector<std::pair<uint64_t, uint64_t>> restored; // frame -> state just after coming back
    std::string outcome;
    uint64_t finalState = 0;

    static uint64_t state() {
        NewPlayLevelLayer* layer = GameManager::shared()->getNewPlayLevelLayer();
        return playStateHash(layer ? layer->getBlock() : nullptr);
    }

    void play() {
        Director* d = Director::getInstance();
        const uint64_t start = d->getTotalFrames();
        std::set<std::size_t> missed;
        std::optional<uint64_t> last;
        for (uint64_t f = 0; f < kMaxFrames; ++f) {
            PracticeRun* run = PracticeRun::current();
            ASSERT_NE(run, nullptr);
            const uint64_t level = run->getFrames();
            if (level != last) {
                last = level;
                onNewFrame(level);
                for (std::size_t i = 0; i < tape.events.size(); ++i) {
                    const auto& e = tape.events[i];
                    if (e.frame != level) continue;
                    if (e.down && fumbles.count(i) && missed.insert(i).second) continue;
                    if (e.down) {
                        d->getInputQueue().touchBegan(0, tapePoint());
                    } else {
                        d->getInputQueue().touchEnded(0, tapePoint());
                    }
                    played.events.push_back({d->getTotalFrames() - start, e.down});
                }
            }
            const std::size_t checkpoints = run->getCheckpoints().size();
            d->stepFrame();
            run = PracticeRun::current();
            ASSERT_NE(run, nullptr);
            if (run->getFrames() < level) {
                restored.push_back({run->getFrames(), state()});
            } else if (run->getCheckpoints().size() > checkpoints) {
                firstPass[run->lastCheckpoint().frame] = state();
            }
            if (auto line = takeRunOutcome()) {
                outcome = *line;
                finalState = state();
                return;
            }
        }
    }
};

class Practice : public playtest::PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        playoptions::forcePractice(true);
        freshDraws();
    }
    void TearDown() override {
        playoptions::forcePractice(std::nullopt);
        PracticeRun::end();
        PlayTest::TearDown();
    }
    static void freshDraws() {
        engine::seedRandom(kSeed);
        HeroNode::resetSharedCounters();
        NewPlayLevelLayer::resetSharedCounters();
    }
    // W01 L03 entered as from the level grid, under the fade.
    void startUnderFade() {
        GameManager::shared()->setCurrentWorldIndex(0);
        GameManager::shared()->setCurrentLevelIndex(2);
        h.run(engine::Scene::create());
        Director::getInstance()->replaceScene(
            engine::TransitionFade::create(0.3f, NewPlayInterfaceLayer::createScene()));
    }
};

TEST_F(Practice, TwoDeathsComeBackAtTheirCheckpointsExactlyAndTheRunFinishesWithoutTouchingTheSave) {
    const platform::InputTape tape = shippedTape("W01L03");
    start(0, 2);
    const auto saveBefore = contentsOf(dir + "data");
    PracticePlayer player{tape, {16, 38}};
    player.play();

    const PracticeRun* run = PracticeRun::current();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(player.outcome.rfind("result: finish practice deaths: 2 frames: ", 0), 0u) << player.outcome;
    ASSERT_EQ(player.restored.size(), 2u);
    for (const auto& [frame, hash] : player.restored) {
        SCOPED_TRACE("checkpoint at frame " + std::to_string(frame));
        EXPECT_GT(frame, 0u) << "the deaths come after the first checkpoint";
        ASSERT_TRUE(player.firstPass.count(frame));
        EXPECT_EQ(hash, player.firstPass[frame]) << "the level came back other than it was";
    }
    // The practice screen shows and leaves the save as it was: no level completed, none opened.
    h.step(120);
    EXPECT_EQ(contentsOf(dir + "data"), saveBefore);
    EXPECT_EQ(GameManager::shared()->getAttemptsForLevel("W01 L03"), 0);

    // The same inputs played straight, as a level played for real, end in the same state.
    const std::vector<PracticeRun::Heard> heard = run->getHeard();
    platform::InputTape straight;
    for (const PracticeRun::Heard& e : heard) {
        ASSERT_TRUE(e.input == PracticeRun::Input::Press || e.input == PracticeRun::Input::Release);
        straight.events.push_back({e.frame, e.input == PracticeRun::Input::Press});
    }
    const uint64_t practiceState = player.finalState;
    Director::getInstance()->reset();
    playoptions::forcePractice(false);
    freshDraws();
    start(0, 2);
    EXPECT_EQ(PracticeRun::current(), nullptr);
    uint64_t finishState = 0;
    const TapeRunResult result = playTape(straight, kMaxFrames);
    finishState = PracticePlayer::state();
    EXPECT_EQ(result.outcome.rfind("result: finish diamonds: ", 0), 0u) << result.outcome;
    EXPECT_EQ(finishState, practiceState);

    // The run's own tape replays the practice to the same line.
    Director::getInstance()->reset();
    playoptions::forcePractice(true);
    freshDraws();
    start(0, 2);
    EXPECT_EQ(playTape(player.played, kMaxFrames).outcome, player.outcome);
}

TEST_F(Practice, AFadeInAPauseAndACheckpointByHandComeBackExactlyToo) {
    // The fade and the pause move the hero's update behind the others; the replay must too.
    const platform::InputTape tape = shippedTape("W01L03");
    startUnderFade();
    std::set<uint64_t> done;
    uint64_t byHandAt = 0;
    PracticePlayer player{tape, {16}};
    player.onNewFrame = [&](uint64_t level) {
        if (level == 200 && done.insert(level).second) {
            NewPlayInterfaceLayer* ui = GameManager::shared()->getNewPlayInterfaceLayer();
            ui->clickPause(nullptr);
            h.step(30);
            ui->getPauseLayer()->clickPlay(nullptr);
        }
        if (level == 500 && done.insert(level).second) {
            byHandAt = level;
            h.keyPress(engine::KeyCode::KEY_C);
        }
    };
    player.play();
    EXPECT_EQ(player.outcome.rfind("result: finish practice deaths: 1 ", 0), 0u) << player.outcome;
    ASSERT_NE(byHandAt, 0u);
    const PracticeRun* run = PracticeRun::current();
    ASSERT_NE(run, nullptr);
    const auto& checkpoints = run->getCheckpoints();
    EXPECT_TRUE(std::any_of(checkpoints.begin(), checkpoints.end(), [](const auto& c) { return c.byHand; }));
    ASSERT_EQ(player.restored.size(), 1u);
    const auto [frame, hash] = player.restored.front();
    ASSERT_TRUE(player.firstPass.count(frame)) << frame;
    EXPECT_EQ(hash, player.firstPass[frame]);
    // The marker stands at the checkpoint the level came back to.
    PracticeMarker* marker = PracticeMarker::find(GameManager::shared()->getNewPlayLevelLayer());
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible());
}

TEST_F(Practice, ADeathRightAfterComingBackDropsThatCheckpoint) {
    start(0, 2);
    ASSERT_TRUE(settle());
    h.step(10);
    NewPlayInterfaceLayer* ui = GameManager::shared()->getNewPlayInterfaceLayer();
    ASSERT_TRUE(ui->getPracticeHud());
    ui->getPracticeHud()->clickCheckpoint();
    PracticeRun* run = PracticeRun::current();
    ASSERT_EQ(run->getCheckpoints().size(), 2u);
    const uint64_t at = run->lastCheckpoint().frame;
    // Killed at once, twice: the first death returns to the checkpoint, the second (within a
    // second of it) gives that checkpoint up and returns to the start.
    for (uint64_t expected : {at, uint64_t(0)}) {
        hero()->dead(kDeathSpikes);
        ASSERT_TRUE(h.stepUntil(
            [&] { return PracticeRun::current()->getFrames() == expected && !playLayer()->getIsEnd(); },
            120));
        EXPECT_EQ(PracticeRun::current()->getFrames(), expected);
        h.step(5);
    }
    EXPECT_EQ(PracticeRun::current()->getDeaths(), 2);
    EXPECT_EQ(PracticeRun::current()->getCheckpoints().size(), 1u);
}

} // namespace
