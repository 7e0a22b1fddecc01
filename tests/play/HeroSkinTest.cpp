// The hero wears the chosen skin (still, animated or, when its files are missing, a plain
// stand-in) and plays the same with any of them.
#include "support/PlayTestEnv.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "play/HeroDeadParticleNode.h"

using namespace engine;

namespace {

// Everything is stored as text, numbers and flags included. fileKey decides the kind of skin:
// "filename" names a still picture, "spineFilename" an animation.
ValueMap skinEntry(const std::string& name, const std::string& type, const std::string& fileKey,
                   const std::string& file) {
    ValueMap color;
    color["r"] = Value("10");
    color["g"] = Value("200");
    color["b"] = Value("30");
    ValueMap m;
    m["name"] = Value(name);
    m["isOpen"] = Value("true");
    m["type"] = Value(type);
    m[fileKey] = Value(file);
    m["mainColor"] = Value(color);
    return m;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length check must come first: the sizes are unsigned, and a tail longer than s would
    // make the start position wrap round. For "a/hero_burning.png" the 16-letter tail is compared
    // from position 2.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class HeroSkinTest : public playtest::PlayTest {
  protected:
    // The shipped catalogue plus two skins whose pictures do not exist.
    void SetUp() override {
        // The base goes first because the path written below is built on its dir.
        PlayTest::SetUp();
        ValueMap shipped = FileUtils::getInstance()->getValueMapFromFile("res/plists/skyLadder_skins.plist");
        ValueVector skins = shipped.at("skins").asValueVector();
        skins.push_back(Value(skinEntry("lostCube", "square", "filename", "no_such_hero.png")));
        skins.push_back(Value(skinEntry("lostDisc", "circle", "spineFilename", "noSuchAnim")));
        ValueMap root;
        root["skins"] = Value(skins);
        // The extended catalogue goes into the test's own folder under the same relative path, so
        // the shipped file stays untouched.
        ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(
            root, dir + "levels/res/plists/skyLadder_skins.plist"));
    }
};

// One level is played through per skin: first the look, then the burn overlay, then running,
// jumping and dying, with the same numbers for all six.
TEST_F(HeroSkinTest, EverySkinKindIsWornAndPlayable) {
    enum class Look { Still, Animated, StandIn };
    struct Case {
        const char* skin;
        Look look;
        bool square;
    };
    // Each look appears once as a square and once as a disc, because the shape also picks the burn
    // overlay.
    const Case cases[] = {
        {"hero1", Look::Still, true},      {"hero2", Look::Still, false},
        {"hero21", Look::Animated, true},  {"hero22", Look::Animated, false},
        {"lostCube", Look::StandIn, true}, {"lostDisc", Look::StandIn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        GameManager::shared()->setSkin(c.skin);
        // Without this the complaint logged for lostCube could satisfy the check for lostDisc.
        h.clearLog();
        writeLevel({{"hero", 200, 0, 300, 0}});
        start();
        ASSERT_NE(hero(), nullptr);
        EXPECT_EQ(hero()->getIsSquare(), c.square);
        Node* skin = hero()->getHeroSprite();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->getParent(), hero());
        EXPECT_TRUE(skin->isVisible());
        EXPECT_GT(skin->getContentSize().width, 0);
        switch (c.look) {
        case Look::Still:
            ASSERT_NE(dynamic_cast<Sprite*>(skin), nullptr);
            // The position is the picture's centre, so half its height puts the lower edge at 0.
            // The animated skin follows the same rule: a height of 40 gives 20.
            EXPECT_EQ(skin->getPosition(), Vec2(15, skin->getContentSize().height / 2))
                << "standing on the hero's bottom";
            break;
        case Look::Animated:
            ASSERT_NE(dynamic_cast<SkeletonAnimation*>(skin), nullptr);
            EXPECT_EQ(skin->getContentSize(), Size(40, 40));
            EXPECT_EQ(skin->getPosition(), Vec2(15, 20));
            break;
        case Look::StandIn:
            EXPECT_TRUE(h.logged("the worn skin has no pictures"));
            EXPECT_EQ(skin->getPosition(), Vec2(15, 15));
            break;
        }
        // The burn overlay sits on the skin, round for a disc, unseen until a fire heats it.
        Sprite* burn = nullptr;
        // The overlay is recognised by its texture's file name, as the skin may have other
        // children. Sprites without a texture are passed over before the path is read.
        for (Node* n : skin->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(n);
                s && s->getTexture() &&
                endsWith(s->getTexture()->getPath(),
                         c.square ? "hero_burning.png" : "hero_burning_rounded.png"))
                burn = s;
        ASSERT_NE(burn, nullptr);
        EXPECT_EQ(burn->getOpacity(), 0);
        EXPECT_EQ(burn->getPosition(),
                  Vec2(skin->getContentSize().width / 2, skin->getContentSize().height / 2));
        // Tried while the hero lives, so that the refusal after death below is known to come from
        // the death.
        hero()->setBurn(180);
        EXPECT_EQ(burn->getOpacity(), 180);

        ASSERT_TRUE(settle());
        const float x0 = hero()->getPositionX();
        h.step(20);
        // 20 frames at 6 units each, whatever the skin's size.
        EXPECT_NEAR(hero()->getPositionX() - x0, 120, 8);
        hero()->resetIsJumpAfterCallJumpFunc();
        hero()->jump(HeroNode::kJumpImpulse);
        h.step(10);
        // Ten frames after a take-off at 725 the hero should be roughly 90 units up, so 60 leaves
        // a margin.
        EXPECT_GT(hero()->getPositionY(), 60);

        hero()->dead(kDeathSpikes);
        EXPECT_EQ(burn->getOpacity(), 0) << "death puts the fire out";
        hero()->setBurn(200);
        EXPECT_EQ(burn->getOpacity(), 0) << "and nothing relights it";
        int fragments = 0;
        for (Node* n : hero()->getParent()->getChildren())
            fragments += dynamic_cast<HeroDeadParticleNode*>(n) ? 1 : 0;
        // The level is new for each skin, so pieces from the previous death are not counted.
        EXPECT_EQ(fragments, 12);
        EXPECT_FALSE(skin->isVisible());
    }
}

} // namespace
