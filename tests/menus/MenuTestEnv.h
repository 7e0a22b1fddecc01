#pragma once
// The menus as a player meets them: the generated resources, a fresh save and settings in a
// sandbox, recorded sound, a headless engine at 960 x 540, and tapes played into the real
// screens frame by frame.
#include "engine/base/Director.h"
#include "engine/events/InputQueue.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionScene.h"
#include "engine/storage/FileUtils.h"
#include "platform/InputTape.h"
#include "platform/services/DesktopHostServices.h"
#include "support/Harness.h"
#include "support/ServicesTestEnv.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace menustest {

class MenuTest : public servicestest::ServicesTest {
  protected:
    static constexpr float kW = 960, kH = 540;

    void SetUp() override {
        ServicesTest::SetUp();
        auto* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(KORVO_TEST_RES_DIR);
        fu->setSearchPaths({"", "res/ipad"});
        harness.emplace(engine::Size(kW, kH));
    }
    void TearDown() override {
        harness.reset(); // the scenes go before the managers they use
        ServicesTest::TearDown();
    }

    // The layer of type T that the running scene holds (after any fade), or null.
    template <class T> T* screen() const {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        if (!s || dynamic_cast<engine::TransitionScene*>(s)) return nullptr;
        for (engine::Node* child : s->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    template <class T> bool stepUntilScreen(int maxFrames = 120) {
        return harness->stepUntil([this] { return screen<T>() != nullptr; }, maxFrames);
    }

    // Plays `text` from the next frame on: tape frame 0 is the next step.
    void play(const std::string& text, uint64_t frames) {
        std::string error;
        auto tape = platform::InputTape::parse(text, &error);
        ASSERT_TRUE(tape) << error;
        const engine::Vec2 tapPoint(kW * 0.5f, kH * 0.4f);
        std::size_t next = 0;
        for (uint64_t f = 0; f < frames; ++f) {
            while (next < tape->events.size() && tape->events[next].frame <= f)
                platform::queueTapeEvent(tape->events[next++],
                                         engine::Director::getInstance()->getInputQueue(), tapPoint);
            harness->step();
        }
    }

    // The lines the service stand-ins wrote, without their time stamps.
    std::vector<std::string> servicesLog() const {
        std::vector<std::string> lines;
        std::istringstream in(readRaw(dir + platform::kServicesLogFile));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.substr(line.find('\t') + 1));
        return lines;
    }

    std::optional<korvo::test::Harness> harness;
};

} // namespace menustest
