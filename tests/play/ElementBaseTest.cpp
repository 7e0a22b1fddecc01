// What every element shares: the distance-faded sound, per-frame movement, its place in the
// play layer, and the floor line's level caption.
#include "support/PlayTestEnv.h"
#include "support/RecordedAudio.h"

#include "elements/ElementKinds.h"
#include "engine/render/Label.h"
#include "play/BlockNode.h"

using namespace engine;
using playtest::Rec;

namespace {

class ElementBaseTest : public playtest::PlayTest {
  protected:
    // Searches the direct children of the running level's block, so start() must have come first;
    // gives the first match, or null.
    Node* firstNamed(const std::string& name) {
        for (Node* c : playLayer()->getBlock()->getChildren())
            if (c->getName() == name) return c;
        return nullptr;
    }
    // The floor line's level caption, or null once it has gone.
    Label* caption() {
        Node* line = firstNamed("line");
        if (!line) return nullptr;
        for (Node* n : line->getChildren())
            if (auto* l = dynamic_cast<Label*>(n)) return l;
        return nullptr;
    }
    // Creates a rect through the element kind table and sets its points, but neither adds it to a
    // parent nor runs it.
    static BaseElementNode* makeRect(const Vec2& p1, const Vec2& p2) {
        BaseElementNode* rect = findElementKind(elementcode::kRect)->create();
        rect->initWithPoints(p1, p2);
        return rect;
    }

    playtest::RecordedAudio audio;
};

TEST_F(ElementBaseTest, VolumeFadesWithVerticalDistance) {
    struct Case {
        double heroY, elementY;
        float volume;
    };
    // The volume is 0.5 * (1 - distance / 600), the same above and below, and stays at 0 from 600
    // on: a distance of 150 gives 0.5 * 0.75 = 0.375.
    for (Case c : {Case{0, 0, 0.5f}, Case{250, 250, 0.5f}, Case{0, 300, 0.25f}, Case{300, 0, 0.25f},
                   Case{-100, 50, 0.375f}, Case{0, 599.4, 0.0005f}, Case{0, 600, 0.f}, Case{900, 0, 0.f}}) {
        EXPECT_NEAR(BaseElementNode::volumeForDistance(c.heroY, c.elementY), c.volume, 1e-6)
            << c.heroY << " / " << c.elementY;
    }
}

TEST_F(ElementBaseTest, AttachedSoundFollowsTheHeroAndStopsWithTheElement) {
    writeLevel({{"rect", 600, 300, 700, 320}, {"hero", 200, 0, 300, 0}});
    start();
    ASSERT_TRUE(settle());
    auto* rect = dynamic_cast<BaseElementNode*>(firstNamed("rect"));
    ASSERT_NE(rect, nullptr);
    const int id = SoundManager::shared()->fire(); // any looping effect
    ASSERT_GT(id, 0);
    // The element is given the sound manager's id, while the recorder names sounds by voice, so
    // the voice is taken from the effect just started.
    const int voice = audio.rec->callsOf(playtest::RecordedAudio::Op::StartEffect).back().voice;
    rect->initSound3DWithId(id);
    audio.clear();
    // Four frames at 60 a second last about 0.067 s, which is two refreshes at 30 Hz; the bounds
    // below leave one either way.
    h.step(4); // the volume is refreshed at 30 Hz
    auto volumes = audio.rec->callsOf(playtest::RecordedAudio::Op::SetVolume);
    ASSERT_GE(volumes.size(), 1u);
    EXPECT_LE(volumes.size(), 3u) << "at 30 Hz, not every frame";
    EXPECT_EQ(volumes.back().voice, voice);
    const float expected = BaseElementNode::volumeForDistance(hero()->getPositionY(), 300);
    EXPECT_NEAR(volumes.back().volume, expected, 0.01f);
    // The hero stands on the floor near y 0 and the rect starts at 300, half of the 600 range,
    // hence half of the full 0.5.
    EXPECT_NEAR(expected, 0.25f, 0.01f);

    audio.clear();
    // This destroys the element, so rect must not be used from here on.
    rect->removeFromParent();
    h.step(1);
    auto stops = audio.rec->callsOf(playtest::RecordedAudio::Op::StopVoice);
    ASSERT_EQ(stops.size(), 1u) << "a destroyed element stops its sound";
    EXPECT_EQ(stops[0].voice, voice);
}

TEST_F(ElementBaseTest, FirstFrameMovesNothingEvenAwayFromTheOrigin) {
    writeLevel({{"rect", 300, 200, 400, 260}, {"hero", 200, 0, 300, 0}});
    start();
    auto* rect = dynamic_cast<BaseElementNode*>(firstNamed("rect"));
    ASSERT_NE(rect, nullptr);
    h.step(1);
    // Had the movement been measured from the origin, the rect would report (300, 200) here.
    EXPECT_EQ(rect->getDelta(), Vec2::ZERO);
    EXPECT_EQ(hero()->getDelta(), Vec2::ZERO);
    rect->setPosition(rect->getPosition() + Vec2(5, -2));
    h.step(1);
    EXPECT_EQ(rect->getDelta(), Vec2(5, -2));
    // The movement covers a single frame, so it falls back to zero once the rect rests again.
    h.step(1);
    EXPECT_EQ(rect->getDelta(), Vec2::ZERO);
}

TEST_F(ElementBaseTest, PointsAreInThePlayLayerOnlyThroughABlock) {
    h.run(Scene::createWithPhysics());
    Node* plain = Node::create();
    plain->setPosition(Vec2(0, 500));
    BaseElementNode* loose = makeRect(Vec2(100, 100), Vec2(300, 160));
    plain->addChild(loose);
    // The plain parent's y of 500 does not count: the points come back as they were given.
    EXPECT_EQ(loose->getP1(), Vec2(100, 100));
    EXPECT_EQ(loose->getP2(), Vec2(300, 160));

    BlockNode* block = BlockNode::create();
    block->setPosition(Vec2(0, 500));
    BaseElementNode* inBlock = makeRect(Vec2(100, 100), Vec2(300, 160));
    block->addChild(inBlock);
    // A block's position is added to the points, 100 + 500 = 600 and 160 + 500 = 660, even before
    // the block itself has a parent.
    EXPECT_EQ(inBlock->getP1(), Vec2(100, 600));
    EXPECT_EQ(inBlock->getP2(), Vec2(300, 660));
    plain->addChild(block);
    h.runningScene()->addChild(plain);
}

TEST_F(ElementBaseTest, FloorCaptionShowsTheLevelNumberAtBuildTime) {
    struct Case {
        int world, level;
        const char* number;
    };
    // Levels are numbered through all worlds, ten to a world, with at least two digits: world 2,
    // level 4, both counted from 0, is 2 * 10 + 4 + 1 = 25.
    for (Case c : {Case{0, 0, " 01"}, Case{1, 0, " 11"}, Case{2, 4, " 25"}, Case{3, 9, " 40"}}) {
        // The level name counts world and level from 1, start() from 0; the two must agree for the
        // written level to be the one played.
        writeLevel({{"hero", 200, 0, 300, 0}}, GameManager::getLevelName(c.world + 1, c.level + 1));
        start(c.world, c.level);
        Node* line = firstNamed("line");
        ASSERT_NE(line, nullptr);
        Label* caption = nullptr;
        for (Node* n : line->getChildren())
            if (auto* l = dynamic_cast<Label*>(n)) caption = l;
        ASSERT_NE(caption, nullptr) << c.number;
        const std::string text = caption->getString();
        EXPECT_EQ(text, GameManager::shared()->getLocalizedString("Level") + c.number);
        EXPECT_EQ(caption->getPosition(), Vec2(480, -10));
        EXPECT_EQ(caption->getOpacity(), 50);
        h.step(91); // 1 s shown, 0.5 s fading, then gone
        // The children are searched again because the caption pointer may no longer be valid once
        // the fade has removed the label.
        bool still = false;
        for (Node* n : line->getChildren())
            still = still || dynamic_cast<Label*>(n) != nullptr;
        EXPECT_FALSE(still) << c.number;
    }
}

TEST_F(ElementBaseTest, PausedLevelHoldsItsAnimationsAndResumeCarriesOn) {
    writeLevel({{"hero", 200, 0, 300, 0}});
    start();
    Label* label = caption();
    ASSERT_NE(label, nullptr);
    // After 60 frames at full strength, 10 of the 30 fading frames have passed, so the opacity is
    // near 33 of 50.
    h.step(70); // a third into the caption's fade
    const uint8_t fading = label->getOpacity();
    EXPECT_LT(fading, 50);
    EXPECT_GT(fading, 0);
    playLayer()->pauseGame();
    // Only 20 frames of the fade are left, so a caption that ran on during these 60 would be gone.
    h.step(60);
    // Compared before label is read again, since a removed caption would leave the pointer
    // dangling.
    ASSERT_EQ(caption(), label);
    EXPECT_EQ(label->getOpacity(), fading);
    playLayer()->resumeGame();
    // Enough for the 20 remaining frames, but too few for a fade that started over with its full
    // second of waiting.
    h.step(25);
    EXPECT_EQ(caption(), nullptr) << "the fade finished after the resume";
}

} // namespace
