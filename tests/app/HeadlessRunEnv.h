#pragma once
// The game as the desktop host starts it for a replay, in the test's own data folder: the
// window shape the tapes were recorded in, a fresh start for every replay, the shipped tapes.
#include "support/Sandbox.h"

#include "app/NewRun.h"
#include "app/ScreenSetup.h"
#include "app/TapePlayer.h"
#include "engine/base/Director.h"
#include "engine/base/View.h"
#include "engine/storage/FileUtils.h"
#include "game/GameManager.h"
#include "game/RunStateHash.h"
#include "platform/HostOptions.h"
#include "platform/InputTape.h"
#include "platform/services/DesktopServiceClients.h"
#include "play/NewPlayInterfaceLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace apptest {

struct ShippedTape {
    std::string name; // W01L02
    platform::InputTape tape;
    int world, level; // 0-based
};

class HeadlessRun : public korvo::test::Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        platform::useDesktopServiceClients();
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(KORVO_TEST_RES_DIR);
        const engine::Size frame(1136, 640);
        const ScreenSetup setup = chooseScreenSetup(frame);
        engine::Director::getInstance()->setView(view.get());
        view->setFrameSize(frame.width, frame.height);
        view->setDesignResolutionSize(setup.designSize.width, setup.designSize.height,
                                      engine::ResolutionPolicy::EXACT_FIT);
        files->setSearchPaths({"", setup.searchPath});
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setView(nullptr);
        Sandbox::TearDown();
    }
    void resetShared() override { GameManager::resetSharedForTests(); }

    static std::vector<ShippedTape> shippedTapes() {
        namespace fs = std::filesystem;
        std::vector<fs::path> paths;
        for (const auto& entry : fs::directory_iterator(fs::path(KORVO_SOURCE_DIR) / "tapes"))
            if (entry.path().extension() == ".tape") paths.push_back(entry.path());
        std::sort(paths.begin(), paths.end());
        std::vector<ShippedTape> tapes;
        for (const fs::path& p : paths) {
            std::string error;
            auto tape = platform::InputTape::load(p.string(), &error);
            EXPECT_TRUE(tape) << error;
            if (!tape) continue;
            const std::string name = p.stem().string();
            tapes.push_back(
                {name, std::move(*tape), std::stoi(name.substr(1, 2)) - 1, std::stoi(name.substr(4, 2)) - 1});
        }
        return tapes;
    }

    // A fresh start, as a new process makes: an empty data folder, new game objects, the
    // tape's seed.
    void freshStart(std::optional<uint32_t> seed) {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            std::filesystem::remove_all(entry.path());
        resetForNewRun(view.get(), seed);
    }

    // One replay of a shipped tape from a fresh start.
    TapeRunResult play(const ShippedTape& t) {
        freshStart(t.tape.seed());
        GameManager* gm = GameManager::shared();
        gm->setCurrentWorldIndex(t.world);
        gm->setCurrentLevelIndex(t.level);
        engine::Director::getInstance()->runWithScene(NewPlayInterfaceLayer::createScene());
        return playTape(t.tape, t.tape.lastFrame() + platform::kReplayGraceFrames);
    }
    // Its result line and the fingerprint of its final state.
    std::pair<std::string, std::string> replay(const ShippedTape& t) {
        const std::string outcome = play(t).outcome;
        return {outcome, runStateLine()};
    }

    // The host's own view, as the desktop host and the tools keep one.
    std::unique_ptr<engine::View> view = std::make_unique<engine::View>();
};

} // namespace apptest
