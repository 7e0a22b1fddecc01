// A snapshot taken in the middle of a level, then a stretch played with other taps, then the
// restore: the level must go on to the very result line and final state the tape alone gives.
// Run for every shipped tape at a few frames each, and once with the restore broken on purpose
// (the page of the hero's body, or of a contact the physics library keeps for the next
// step, left out), which
// must show.
#include "HeadlessRunEnv.h"

#include "engine/base/MemoryCheckpoint.h"
#include "engine/events/InputQueue.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/RunOutcome.h"
#include "play/HeroNode.h"
#include "play/PlaySnapshot.h"

#include <chipmunk/chipmunk_private.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint64_t kTriedFrames = 90; // the stretch played with other taps before the restore

// What to leave out of the restore, looked up when the snapshot is taken.
enum class Breakage { None, HeroBody, CachedContact };

struct Ending {
    std::string outcome, state;
    int restoresFailed = 0;
    int stretchesThatMatched = 0; // tried stretches that ended where the tape's own run is
};

class PlaySnapshotTest : public apptest::HeadlessRun {
  protected:
    void SetUp() override {
        engine::MemoryCheckpoint::prepare();
        HeadlessRun::SetUp();
    }
    void TearDown() override {
        PlaySnapshot::drop();
        engine::MemoryCheckpoint::leaveOutOfRestoreForTesting(nullptr);
        HeadlessRun::TearDown();
    }

    // Leaves the page of `breakage` out of every restore; false when there is none to leave
    // out this frame (the hero touches nothing).
    static bool leaveOut(Breakage breakage) {
        using engine::MemoryCheckpoint;
        MemoryCheckpoint::leaveOutOfRestoreForTesting(nullptr);
        const cpBody* hero = GameManager::shared()->getHeroNode()->getPhysicsBody()->getCPBody();
        if (breakage == Breakage::HeroBody) MemoryCheckpoint::leaveOutOfRestoreForTesting(hero);
        if (breakage != Breakage::CachedContact) return true;
        // The hero's contacts the physics library keeps to start the next step's solve from.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        const cpArray* contacts = scene->getPhysicsWorld()->getCPSpace()->arbiters;
        bool any = false;
        for (int i = 0; i < contacts->num; ++i) {
            const auto* contact = static_cast<const cpArbiter*>(contacts->arr[i]);
            if (contact->body_a != hero && contact->body_b != hero) continue;
            MemoryCheckpoint::leaveOutOfRestoreForTesting(contact);
            MemoryCheckpoint::leaveOutOfRestoreForTesting(contact->contacts);
            any = true;
        }
        return any;
    }

    // The tape's level started afresh, with what the tape holds down on each frame.
    struct TapeRun {
        uint64_t maxFrames = 0;
        std::vector<char> down;
        engine::Vec2 point;
        bool held = false;
        void step(bool press) {
            engine::Director* director = engine::Director::getInstance();
            if (press != held) {
                held = press;
                if (press) {
                    director->getInputQueue().touchBegan(0, point);
                } else {
                    director->getInputQueue().touchEnded(0, point);
                }
            }
            director->stepFrame();
        }
    };

    TapeRun startTape(const apptest::ShippedTape& t) {
        freshStart(t.tape.seed());
        GameManager* gm = GameManager::shared();
        gm->setCurrentWorldIndex(t.world);
        gm->setCurrentLevelIndex(t.level);
        engine::Director::getInstance()->runWithScene(NewPlayInterfaceLayer::createScene());
        TapeRun run;
        run.maxFrames = t.tape.lastFrame() + platform::kReplayGraceFrames;
        run.down.assign(run.maxFrames + 1, 0);
        for (std::size_t i = 0; i < t.tape.events.size(); ++i) {
            const uint64_t end = i + 1 < t.tape.events.size()
                                     ? std::min(t.tape.events[i + 1].frame, run.maxFrames)
                                     : run.maxFrames;
            for (uint64_t f = t.tape.events[i].frame; f < end && f <= run.maxFrames; ++f)
                run.down[f] = t.tape.events[i].down;
        }
        run.point = tapePoint();
        return run;
    }

    // Plays the tape from a fresh start; at each of `at` a snapshot is taken, kTriedFrames are
    // played with taps of their own, and the snapshot is restored before the tape goes on.
    // Everything this keeps across a restore is on the stack or was made before the first
    // snapshot, since the heap goes back with the play state.
    Ending playWithTries(const apptest::ShippedTape& t, const std::vector<uint64_t>& at, Breakage breakage) {
        TapeRun run = startTape(t);
        const uint64_t maxFrames = run.maxFrames;
        const std::vector<char>& tapeDown = run.down;
        bool& held = run.held;
        auto stepWith = [&run](bool down) { run.step(down); };
        Ending ending;
        std::string outcome(256, ' '); // room made before any snapshot
        outcome.clear();
        takeRunOutcome();
        std::size_t nextTry = 0;
        for (uint64_t f = 0; f < maxFrames && outcome.empty();) {
            if (nextTry < at.size() && at[nextTry] <= f && leaveOut(breakage)) {
                ++nextTry;
                const bool heldThen = held;
                if (!PlaySnapshot::take()) {
                    ++ending.restoresFailed;
                    continue;
                }
                // Other taps: one long press soon, and a short one later, whatever the tape does.
                uint64_t steps = 0;
                while (steps < kTriedFrames) {
                    stepWith((steps >= 4 && steps < 16) || (steps >= 50 && steps < 53));
                    ++steps;
                    if (takeRunOutcome()) break;
                }
                const uint64_t triedState = runStateHash();
                if (!PlaySnapshot::restore()) ++ending.restoresFailed;
                held = heldThen;
                // The tape's own run over the same frames, to see the stretch tried went elsewhere.
                for (uint64_t i = 0; i < steps && f < maxFrames && outcome.empty(); ++i, ++f) {
                    stepWith(tapeDown[f]);
                    if (auto line = takeRunOutcome()) outcome = *line;
                }
                if (runStateHash() == triedState) ++ending.stretchesThatMatched;
                continue;
            }
            stepWith(tapeDown[f]);
            if (auto line = takeRunOutcome()) outcome = *line;
            ++f;
        }
        ending.outcome = outcome.empty() ? unfinishedRunOutcome(maxFrames) : outcome;
        ending.state = runStateLine();
        PlaySnapshot::drop();
        return ending;
    }

    // Plays the tape and keeps its state at frame `a` (A) and later at `b` (B); plays other taps,
    // then brings back B, A, B and A again, each time checking the state is the one kept and
    // playing other taps after it; from A the tape then goes on to its end.
    Ending playWithKeptStates(const apptest::ShippedTape& t, uint64_t a, uint64_t b) {
        TapeRun run = startTape(t);
        Ending ending;
        std::string outcome(256, ' '); // room made before any state is kept
        outcome.clear();
        takeRunOutcome();
        uint64_t f = 0;
        auto playTapeTo = [&](uint64_t until) {
            for (; f < until && f < run.maxFrames && outcome.empty(); ++f) {
                run.step(run.down[f]);
                if (auto line = takeRunOutcome()) outcome = *line;
            }
        };
        auto playOtherTaps = [&](uint64_t frames) {
            for (uint64_t i = 0; i < frames; ++i)
                run.step((i >= 4 && i < 16) || (i >= 50 && i < 53));
            takeRunOutcome();
        };
        PlaySnapshot::setKeepBudget(std::size_t(64) << 20);
        playTapeTo(a);
        const bool heldAtA = run.held;
        const uint64_t stateA = runStateHash();
        if (!PlaySnapshot::keep(1, 1)) ++ending.restoresFailed;
        playTapeTo(b);
        const bool heldAtB = run.held;
        const uint64_t stateB = runStateHash();
        if (!PlaySnapshot::keep(2, 2)) ++ending.restoresFailed;
        playOtherTaps(kTriedFrames);
        int round = 0;
        for (const uint64_t tag : {2, 1, 2, 1}) {
            if (!PlaySnapshot::restoreKept(tag)) ++ending.restoresFailed;
            run.held = tag == 1 ? heldAtA : heldAtB;
            if (runStateHash() != (tag == 1 ? stateA : stateB)) ++ending.restoresFailed;
            if (++round < 4) playOtherTaps(kTriedFrames / 3);
        }
        f = a;
        playTapeTo(run.maxFrames);
        ending.outcome = outcome.empty() ? unfinishedRunOutcome(run.maxFrames) : outcome;
        ending.state = runStateLine();
        PlaySnapshot::drop();
        return ending;
    }
};

} // namespace

TEST_F(PlaySnapshotTest, EveryTapeEndsAsItsOwnRunAfterTriesAreTakenBack) {
    if (!PlaySnapshot::available()) GTEST_SKIP() << "this build keeps no snapshots";
    const auto tapes = shippedTapes();
    ASSERT_FALSE(tapes.empty());
    for (const apptest::ShippedTape& t : tapes) {
        SCOPED_TRACE(t.name);
        const auto straight = replay(t);
        const uint64_t last = t.tape.lastFrame();
        // A snapshot before the first frame, some in the level's course, one just before its end.
        const std::vector<uint64_t> at = {0, 1, last / 5, last / 2 + 7, last * 4 / 5 + 1, last - 30};
        const Ending tried = playWithTries(t, at, Breakage::None);
        EXPECT_EQ(tried.restoresFailed, 0);
        EXPECT_EQ(tried.outcome, straight.first);
        EXPECT_EQ(tried.state, straight.second);
        // The stretches tried really went elsewhere (a tap the hero cannot use may leave one
        // where the tape's run is).
        EXPECT_LE(tried.stretchesThatMatched, 1);
    }
}

TEST_F(PlaySnapshotTest, KeptStatesComeBackInAnyOrderAndTheTapeEndsAsItsOwnRun) {
    if (!PlaySnapshot::available()) GTEST_SKIP() << "this build keeps no snapshots";
    const auto tapes = shippedTapes();
    ASSERT_FALSE(tapes.empty());
    for (std::size_t i = 0; i < tapes.size(); i += 4) {
        const apptest::ShippedTape& t = tapes[i];
        SCOPED_TRACE(t.name);
        const auto straight = replay(t);
        const uint64_t last = t.tape.lastFrame();
        const Ending kept = playWithKeptStates(t, last / 3, last * 2 / 3);
        EXPECT_EQ(kept.restoresFailed, 0);
        EXPECT_EQ(kept.outcome, straight.first);
        EXPECT_EQ(kept.state, straight.second);
    }
}

TEST_F(PlaySnapshotTest, ARestoreThatLeavesStateOutIsSeen) {
    if (!PlaySnapshot::available()) GTEST_SKIP() << "this build keeps no snapshots";
    const auto tapes = shippedTapes();
    ASSERT_FALSE(tapes.empty());
    const apptest::ShippedTape& t = tapes.front();
    const auto straight = replay(t);
    const uint64_t last = t.tape.lastFrame();
    for (Breakage breakage : {Breakage::HeroBody, Breakage::CachedContact}) {
        SCOPED_TRACE(int(breakage));
        // A broken restore may as well wreck the heap, so it runs in a child of its own.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(120); // a wrecked state may as well never end
            const Ending tried =
                playWithTries(t, {last / 5, last * 2 / 5, last * 3 / 5, last * 4 / 5}, breakage);
            _exit(tried.outcome == straight.first && tried.state == straight.second ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the broken restore went unseen";
    }
}
