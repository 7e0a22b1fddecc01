// Racing the best run: a finished level keeps its run when it is the best, the run's taps are
// a tape that plays it again exactly (whatever fade or pause the player met), the ghost is
// where that run's hero was at every frame, and a damaged run file costs only the ghost.
#include "support/PlayTestEnv.h"

#include "app/TapePlayer.h"
#include "engine/base/View.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/BestRun.h"
#include "game/GhostSetting.h"
#include "menus/NewSelectLevelLayer.h"
#include "platform/InputTape.h"
#include "play/BlockNode.h"
#include "play/GhostNode.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/LevelCompleteLayer.h"
#include "screens/PauseLayer.h"
#include "screens/RunTimesNode.h"

#include <array>
#include <cstdlib>

using namespace engine;

namespace {

constexpr uint64_t kLongEnough = 6000;

class BestRunPlayTest : public playtest::PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        std::string error;
        auto loaded = platform::InputTape::load(std::string(KORVO_SOURCE_DIR) + "/tapes/W01L01.tape", &error);
        ASSERT_TRUE(loaded) << error;
        tape = *loaded;
    }

    // The shipped tape's result, "result: finish diamonds: 3 frames: 2639".
    static std::string resultOf(const BestRun& run) {
        return "result: finish diamonds: " + std::to_string(run.diamonds) +
               " frames: " + std::to_string(run.frames);
    }
    static platform::InputTape tapeOf(const BestRun& run) {
        platform::InputTape t;
        for (std::size_t i = 0; i < run.taps.size(); ++i)
            t.events.emplace_back(run.taps[i], i % 2 == 0);
        return t;
    }
    std::string playStraight(const platform::InputTape& t) {
        start();
        return playTape(t, kLongEnough).outcome;
    }
    RunTimesNode* shownTimes() {
        NewPlayInterfaceLayer* ui = GameManager::shared()->getNewPlayInterfaceLayer();
        for (Node* c : ui->getChildren())
            if (auto* popup = dynamic_cast<LevelCompleteLayer*>(c)) return popup->getRunTimes();
        return nullptr;
    }
    // Queues the tape's events of frame `played` of play, from `next` on.
    void feedTape(uint32_t played, std::size_t& next) {
        for (; next < tape.events.size() && tape.events[next].frame == played; ++next) {
            if (tape.events[next].down) {
                h.touchDown(tapePoint());
            } else {
                h.touchUp(tapePoint());
            }
        }
    }
    GhostNode* ghost() { return playLayer() ? playLayer()->getGhost() : nullptr; }

    platform::InputTape tape;
};

TEST_F(BestRunPlayTest, ARunAfterAFadeAndAPauseIsKeptAsTheTapeThatPlaysIt) {
    GameManager::shared()->setCurrentWorldIndex(0);
    h.run(NewSelectLevelLayer::createScene());
    auto* grid = dynamic_cast<NewSelectLevelLayer*>(h.runningScene()->getChildren().front());
    ASSERT_NE(grid, nullptr);
    grid->clickLevel(grid->getPlate(1));
    ASSERT_TRUE(h.stepUntil(
        [] {
            auto* ui = GameManager::shared()->getNewPlayInterfaceLayer();
            return ui && ui->getIsStarted();
        },
        120));

    // The player's taps land on the frames of play the tape gives, a pause comes in between
    // and lasts a second, and the level finishes.
    std::size_t next = 0;
    bool paused = false;
    std::optional<std::string> outcome;
    for (int guard = 0; guard < 8000 && !outcome; ++guard) {
        const uint32_t played = playLayer()->getRecorder().getFrames();
        NewPlayInterfaceLayer* ui = GameManager::shared()->getNewPlayInterfaceLayer();
        if (!paused && played == 1000) {
            ui->clickPause(nullptr);
            paused = true;
            h.step(60);
            ui->getPauseLayer()->clickPlay(nullptr);
            continue;
        }
        feedTape(played, next);
        h.step();
        outcome = takeRunOutcome();
    }
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->rfind("result: finish diamonds: 3 ", 0), 0u) << *outcome;

    auto stored = bestrun::load("W01 L01");
    ASSERT_TRUE(stored);
    EXPECT_EQ(resultOf(*stored), "result: finish diamonds: 3 frames: " + std::to_string(2639))
        << "neither the fade nor the pause is part of the run";
    EXPECT_EQ(tapeOf(*stored).events, tape.events);
    EXPECT_EQ(stored->path.size(), std::size_t(stored->frames) + 1);

    // Started straight in the level, the kept tape ends as the run did.
    EXPECT_EQ(playStraight(tapeOf(*stored)), resultOf(*stored));
}

TEST_F(BestRunPlayTest, FinishingAgainKeepsTheBetterRunAndShowsBothTimes) {
    BestRun worse;
    worse.key = "W01 L01";
    worse.diamonds = 2;
    worse.frames = 100;
    worse.skin = "hero1";
    worse.path.assign(101, ghostpath::Sample{});
    ASSERT_TRUE(bestrun::offer(worse));

    struct Pass {
        const char* what;
        int storedDiamonds, storedFrames; // put in place before the pass; 0: leave it
        const char *runText, *bestText;
        int keptFrames;
    } passes[] = {
        {"more diamonds beat a quicker run", 0, 0, "Time 00:43.98", "New best 00:43.98", 2639},
        {"the same run again is not better", 0, 0, "Time 00:43.98", "Best 00:43.98", 2639},
        {"a quicker stored run stays", 3, 2000, "Time 00:43.98", "Best 00:33.33", 2000},
    };
    for (const Pass& p : passes) {
        SCOPED_TRACE(p.what);
        if (p.storedFrames) {
            BestRun quick = worse;
            quick.diamonds = p.storedDiamonds;
            quick.frames = p.storedFrames;
            quick.path.assign(std::size_t(p.storedFrames) + 1, ghostpath::Sample{});
            ASSERT_TRUE(bestrun::offer(quick));
        }
        EXPECT_EQ(playStraight(tape), "result: finish diamonds: 3 frames: 2639");
        RunTimesNode* times = shownTimes();
        ASSERT_NE(times, nullptr);
        EXPECT_EQ(times->getRunLabel()->getString(), p.runText);
        EXPECT_EQ(times->getBestLabel()->getString(), p.bestText);
        auto stored = bestrun::load("W01 L01");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->frames, p.keptFrames);
        EXPECT_EQ(stored->diamonds, 3);
    }
}

TEST_F(BestRunPlayTest, TheGhostIsWhereTheBestRunsHeroWasAtEveryFrame) {
    ASSERT_EQ(playStraight(tape), "result: finish diamonds: 3 frames: 2639");
    const BestRun best = *bestrun::load("W01 L01");

    start();
    ASSERT_NE(ghost(), nullptr);
    HeroNode* runner = hero();
    EXPECT_EQ(ghost()->getParent(), runner->getParent());
    EXPECT_LT(ghost()->getLocalZOrder(), runner->getLocalZOrder()) << "drawn behind the hero";
    EXPECT_EQ(ghost()->getPhysicsBody(), nullptr) << "it touches nothing";
    EXPECT_EQ(ghost()->getOpacity(), GhostNode::kOpacity);
    EXPECT_EQ(ghost()->getLook()->getDisplayedOpacity(), GhostNode::kOpacity);
    EXPECT_TRUE(ghost()->isVisible());

    // The same taps again: frame by frame the ghost is where the stored path says, and that is
    // where this hero is now.
    std::size_t next = 0;
    for (uint32_t k = 0; k <= uint32_t(best.frames); ++k) {
        feedTape(k, next);
        h.step();
        const ghostpath::Sample& s = best.path[k];
        ASSERT_EQ(ghost()->getPosition(), Vec2(s.x, s.y)) << "frame " << k;
        ASSERT_EQ(ghost()->getLook()->getRotation(), s.rotation) << "frame " << k;
        ASSERT_EQ(ghost()->getLook()->isVisible(), s.visible) << "frame " << k;
        ASSERT_EQ(playLayer()->getRecorder().getPath()[k], s) << "frame " << k;
    }

    // G hides it and the choice is remembered for the next level.
    h.keyTap(KeyCode::KEY_G);
    h.step();
    EXPECT_FALSE(ghost()->isVisible());
    EXPECT_FALSE(ghostsetting::shown());
    reloadSettings();
    start();
    ASSERT_NE(ghost(), nullptr);
    EXPECT_FALSE(ghost()->isVisible());
    h.keyTap(KeyCode::KEY_G);
    h.step();
    EXPECT_TRUE(ghost()->isVisible());
}

// What the player sees of it, drawn in software: the same scene with the ghost hidden, shown
// and made opaque, probed where the ghost is.
TEST_F(BestRunPlayTest, OnScreenTheGhostIsSeeThroughAndBehindTheHero) {
    ASSERT_EQ(playStraight(tape), "result: finish diamonds: 3 frames: 2639");
    start();
    ASSERT_NE(ghost(), nullptr);
    View* view = Director::getInstance()->getView();
    const Size frame = view->getFrameSize();
    const int w = int(frame.width), hgt = int(frame.height);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, hgt, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(sdl);
    {
        Renderer renderer(sdl);
        // The colour drawn at the centre of `node`'s picture.
        auto probe = [&](Node* node) {
            renderer.setProjectionFromView(*view);
            renderer.beginFrame();
            Director::getInstance()->drawScene(renderer);
            renderer.endFrame();
            const Vec2 at = node->convertToWorldSpace(Vec2(15, 15));
            const float sx = frame.width / Director::getInstance()->getWinSize().width;
            const int px = int(at.x * sx), py = hgt - 1 - int(at.y * sx);
            Uint8 r, g, b, a;
            SDL_GetRGBA(static_cast<Uint32*>(target->pixels)[py * w + px], target->format, &r, &g, &b, &a);
            return std::array<int, 3>{r, g, b};
        };
        // On the first frame the ghost stands where the hero does, and the hero covers it (it is
        // tinted here, so that a ghost drawn over the hero would change the colour).
        h.step();
        ghost()->setVisible(false);
        const auto heroAlone = probe(hero());
        ghost()->setVisible(true);
        ghost()->getLook()->setColor(Color3B(255, 0, 0));
        EXPECT_EQ(probe(hero()), heroAlone) << "the hero is drawn over its ghost";
        ghost()->getLook()->setColor(Color3B::WHITE);

        // Without taps this hero stays below while the ghost climbs away from it.
        h.step(200);
        ASSERT_GT(ghost()->getPositionY(), hero()->getPositionY() + 60);
        ghost()->setVisible(false);
        const auto behind = probe(ghost());
        ghost()->setVisible(true);
        const auto shown = probe(ghost());
        ghost()->setOpacity(255);
        const auto opaque = probe(ghost());
        ghost()->setOpacity(GhostNode::kOpacity);
        int channel = 0;
        for (int c = 1; c < 3; ++c)
            if (std::abs(opaque[c] - behind[c]) > std::abs(opaque[channel] - behind[channel])) channel = c;
        ASSERT_GT(std::abs(opaque[channel] - behind[channel]), 40) << "the hero's picture stands out here";
        const double share =
            double(shown[channel] - behind[channel]) / double(opaque[channel] - behind[channel]);
        EXPECT_GT(share, 0.3) << "the ghost is seen";
        EXPECT_LT(share, 0.65) << "and the level shows through it";
    }
    Texture::releaseDeviceTextures(sdl);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

TEST_F(BestRunPlayTest, ADamagedRunFileCostsOnlyTheGhost) {
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "<?xml version=\"1.0\"?><plist><dict><key>version</key>"},
        {"truncated path", ""}, // filled below from a real run
    };
    ASSERT_EQ(playStraight(tape), "result: finish diamonds: 3 frames: 2639");
    std::string real = readRaw(bestrun::pathFor("W01 L01"));
    const std::size_t dataAt = real.find("<data>");
    ASSERT_NE(dataAt, std::string::npos);
    std::string truncated = real;
    truncated.erase(dataAt + 6, 40); // the path loses its first bytes, the plist still parses

    for (const auto& [what, given] : cases) {
        SCOPED_TRACE(what);
        const std::string bytes = given.empty() ? truncated : given;
        std::filesystem::remove_all(dir + "data/runs");
        std::filesystem::create_directories(dir + "data/runs");
        writeRaw(bestrun::pathFor("W01 L01"), bytes);
        recordLog();
        start();
        EXPECT_EQ(ghost(), nullptr);
        EXPECT_TRUE(exists(bestrun::pathFor("W01 L01") + ".corrupt"));
        EXPECT_NE(logText.find("W01L01.plist"), std::string::npos) << logText;
        EXPECT_EQ(playTape(tape, kLongEnough).outcome, "result: finish diamonds: 3 frames: 2639")
            << "the level plays as ever";
        EXPECT_TRUE(bestrun::load("W01 L01")) << "and its finish is kept afresh";
    }
}

} // namespace
