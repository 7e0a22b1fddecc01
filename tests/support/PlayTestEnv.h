#pragma once
// The play tests' sandbox: the generated resource tree, a level dictionary written per test
// into its own folder at the front of the search paths, a fresh game state and a headless
// engine stepped frame by frame.
#include "engine/base/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/storage/FileUtils.h"
#include "game/GameManager.h"
#include "game/RunOutcome.h"
#include "platform/services/DesktopServiceClients.h"
#include "play/HeroNode.h"
#include "play/NewPlayInterfaceLayer.h"
#include "play/NewPlayLevelLayer.h"
#include "support/Harness.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace playtest {

struct Rec {
    const char* name;
    int x1, y1, x2, y2;
};

inline engine::ValueMap recordDict(const Rec& r) {
    engine::ValueMap m;
    m["name"] = engine::Value(r.name);
    m["x1"] = engine::Value(std::to_string(r.x1));
    m["y1"] = engine::Value(std::to_string(r.y1));
    m["x2"] = engine::Value(std::to_string(r.x2));
    m["y2"] = engine::Value(std::to_string(r.y2));
    return m;
}

inline engine::ValueVector records(const std::vector<Rec>& recs) {
    engine::ValueVector v;
    for (const Rec& r : recs)
        v.push_back(engine::Value(recordDict(r)));
    return v;
}

class PlayTest : public korvo::test::Sandbox {
  protected:
    // `dir` holds levels/ (searched first) and data/ (the writable folder).
    void SetUp() override {
        Sandbox::SetUp();
        platform::useDesktopServiceClients();
        std::filesystem::create_directories(dir + "levels/res/plists");
        std::filesystem::create_directories(dir + "data");
        auto* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(KORVO_TEST_RES_DIR);
        fu->setSearchPaths({dir + "levels", "", "res/ipad"});
        fu->setWritablePath(dir + "data/");
        takeRunOutcome();
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        Sandbox::TearDown();
    }
    void resetShared() override { GameManager::resetSharedForTests(); }

    // Writes the level "W01 L01" (or `name`) holding `recs` as the only block.
    void writeLevel(const std::vector<Rec>& recs, const std::string& name = "W01 L01") {
        engine::ValueMap block;
        block["name"] = engine::Value(name);
        block["elements"] = engine::Value(records(recs));
        engine::ValueVector blocks{engine::Value(block)};
        engine::ValueMap root;
        root["blocks"] = engine::Value(blocks);
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(
            root, dir + "levels/res/plists/skyLadder_levelDict.plist"));
    }

    NewPlayInterfaceLayer* start(int world = 0, int level = 0) {
        GameManager* gm = GameManager::shared();
        gm->setCurrentWorldIndex(world);
        gm->setCurrentLevelIndex(level);
        h.run(NewPlayInterfaceLayer::createScene());
        return gm->getNewPlayInterfaceLayer();
    }
    HeroNode* hero() { return GameManager::shared()->getHeroNode(); }
    NewPlayLevelLayer* playLayer() { return GameManager::shared()->getNewPlayLevelLayer(); }
    engine::Vec2 heroVelocity() { return hero()->getPhysicsBody()->getVelocity(); }
    // Steps until the hero stands on something (at most a second).
    bool settle() {
        return h.stepUntil([this] { return hero() && hero()->getGroundCount() > 0; }, 60);
    }

    korvo::test::Harness h;
};

} // namespace playtest
