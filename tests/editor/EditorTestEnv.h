#pragma once
// The block editor as a developer meets it: the real editor scene, headless at 960 x 640 (the
// surface at scale 1), a level dictionary written per test, and tapes of touches and keys
// played into it. The view opens at its bottom, 64 units under the block's floor line, so a
// block point (x, y) is on screen at (x, y + 64).
#include "editor/EditorInterfaceLayer.h"
#include "editor/LevelLayer.h"
#include "platform/InputTape.h"
#include "support/PlayTestEnv.h"

#include <cstdio>
#include <string>
#include <vector>

namespace editortest {

using playtest::Rec;

// A block of `recs` named `name`, as the level dictionary stores it.
inline engine::Value blockValue(const std::string& name, const std::vector<Rec>& recs) {
    engine::ValueMap block;
    block["name"] = engine::Value(name);
    block["elements"] = engine::Value(playtest::records(recs));
    return engine::Value(block);
}

class EditorTest : public playtest::PlayTest {
  protected:
    static constexpr float kViewOffset = 64;

    // The editor on a dictionary holding `blocks`, with block `open` opened.
    void startEditor(const std::vector<engine::Value>& blocks, const std::string& open) {
        engine::ValueMap root;
        root["blocks"] = engine::Value(engine::ValueVector(blocks.begin(), blocks.end()));
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(
            root, dir + "levels/res/plists/skyLadder_levelDict.plist"));
        gm = GameManager::shared();
        h.run(EditorInterfaceLayer::createScene());
        editor = gm->getEditorInterfaceLayer();
        surface = gm->getLevelLayer();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(surface, nullptr);
        if (!open.empty()) gm->openBlock(open.c_str());
        h.step();
    }
    void startEditor(const std::vector<Rec>& recs) { startEditor({blockValue(kBlock, recs)}, kBlock); }

    // Plays `text` from the next frame (tape frame 0) and steps a few frames past its end.
    void play(const std::string& text) {
        std::string error;
        auto tape = platform::InputTape::parse(text, &error);
        ASSERT_TRUE(tape) << error;
        const uint64_t base = h.frame() + 1;
        for (const platform::TapeEvent& e : tape->events)
            h.at(base + e.frame, [e] {
                platform::queueTapeEvent(e, engine::Director::getInstance()->getInputQueue(), {480, 320});
            });
        h.step(int(tape->events.empty() ? 1 : tape->events.back().frame + 3));
    }
    // A drag on the surface between two block points, in `steps` moves.
    static std::string drag(float x1, float y1, float x2, float y2, int steps = 3) {
        std::string out = "0 down " + num(x1) + " " + num(y1 + kViewOffset) + "\n";
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            out += std::to_string(i) + " move " + num(x1 + (x2 - x1) * t) + " " +
                   num(y1 + (y2 - y1) * t + kViewOffset) + "\n";
        }
        return out + std::to_string(steps + 1) + " up " + num(x2) + " " + num(y2 + kViewOffset) + "\n";
    }
    static std::string num(float v) {
        char s[32];
        std::snprintf(s, sizeof s, "%g", double(v));
        return s;
    }
    // The listed elements as "name x1 y1 x2 y2".
    static std::vector<std::string> records() {
        std::vector<std::string> out;
        for (const BlockRecord& r : LevelLayer::currentRecords())
            out.push_back(r.name + " " + num(r.p1.x) + " " + num(r.p1.y) + " " + num(r.p2.x) + " " +
                          num(r.p2.y));
        return out;
    }
    void useTool(int tool) {
        gm->setCurrentEditorMode(tool);
        h.step();
    }

    static constexpr const char* kBlock = "edit me";
    GameManager* gm = nullptr;
    EditorInterfaceLayer* editor = nullptr;
    LevelLayer* surface = nullptr;
};

} // namespace editortest
