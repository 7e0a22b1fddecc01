// The game-state object: construction from the data files, themes and colours, configuration,
// the registry of live objects and the owning setters.
#include "support/GameTestEnv.h"

using namespace engine;
using gametest::GameTest;

namespace {
// Drives the one shared game-state object through its public calls and checks it against the data
// files, the log and the count of refreshColor events. The fixture drops the shared object and
// gives a fresh writable folder before each test, so the first GameManager::shared() in a test
// constructs it anew. A test that damages a data file first calls copyOfAssets(), which moves the
// resource root to a copy in a temporary folder. World and level indexes count from 0, while level
// names such as W01 L01 count from 1.
class GameManagerTest : public GameTest {};
} // namespace

TEST_F(GameManagerTest, FirstLaunchCreatesBothWritableCopiesAndASecondLaunchReadsOnlyThem) {
    const std::string root = copyOfAssets();
    // Checked before shared() is called, so a save found afterwards can only have come from
    // construction.
    ASSERT_FALSE(exists(savePath()));
    GameManager* gm = GameManager::shared();
    ASSERT_TRUE(exists(savePath()));
    ASSERT_TRUE(exists(skinsPath()));
    EXPECT_EQ(readPlist(savePath()), readPlist(root + "res/plists/KorvoLevelsSave.plist"));
    EXPECT_EQ(gm->getLevelsProgressMap().at("levels").asValueVector().size(), 40u);

    // No save call follows these changes, so the relaunch finds them only if they reached the
    // writable files without one.
    gm->setStatusForLevel("W01 L01", "complete", 2);
    gm->openSkin("hero5");
    // Without the asset save the second launch must still find the player's progress.
    std::filesystem::remove(root + "res/plists/KorvoLevelsSave.plist");
    gm = relaunch();
    EXPECT_EQ(gm->getStatusForLevel("W01 L01"), "complete");
    EXPECT_EQ(gm->getValueFromLevel("W01 L01"), 2);
    EXPECT_TRUE(gm->isOpenSkin("hero5"));
}

TEST_F(GameManagerTest, TheDefaultSaveStartsInTheFourthWorldWithItsColours) {
    GameManager* gm = GameManager::shared();
    EXPECT_EQ(gm->getCurrentWorldIndex(), 3);
    EXPECT_EQ(gm->getCurrentLevelIndex(), 0);
    EXPECT_EQ(gm->getCurrentEditorMode(), 30);
    // Asked through a const reference, so a const member answers. It gives an empty name here,
    // while the call through the plain pointer in the themes-file test gives W01 L01.
    EXPECT_EQ(static_cast<const GameManager&>(*gm).getCurrentLevelName(), "")
        << "no block open in the editor";
    // The fixture registers its listener before the object exists, so an event posted during
    // construction is counted.
    EXPECT_EQ(refreshCount, 1) << "construction posts refreshColor once";

    ValueMap themes = FileUtils::getInstance()->getValueMapFromFile("res/plists/themes.plist");
    const ValueMap& select =
        themes.at("themes").asValueVector().at(3).asValueMap().at("selectWorld").asValueMap();
    EXPECT_EQ(gm->getColorTheme1(), GameManager::getColorFromDict(select.at("colorBottom")));
    EXPECT_EQ(gm->getColorTheme2(), GameManager::getColorFromDict(select.at("colorText2")));
    // getColorFromDict answers black for an incomplete entry, so two unreadable colours would also
    // compare equal above.
    EXPECT_NE(gm->getColorTheme1(), Color3B::BLACK);
    EXPECT_EQ(gm->getCurrentWorldName(),
              themes.at("themes").asValueVector().at(3).asValueMap().at("title").asString());
}

TEST_F(GameManagerTest, AWorldOutsideTheThemesChangesNothingButStillRefreshes) {
    GameManager* gm = GameManager::shared();
    gm->setCurrentWorldIndex(1);
    const Color3B c1 = gm->getColorTheme1(), c2 = gm->getColorTheme2();
    ValueMap themes = FileUtils::getInstance()->getValueMapFromFile("res/plists/themes.plist");
    const int count = static_cast<int>(themes.at("themes").asValueVector().size());
    // With count themes the valid indexes are 0 to count - 1, so these are the nearest ones
    // outside, one at each end.
    for (int bad : {-1, count}) {
        const int before = refreshCount;
        gm->setCurrentWorldIndex(bad);
        EXPECT_EQ(gm->getCurrentWorldIndex(), 1) << bad;
        EXPECT_EQ(gm->getColorTheme1(), c1) << bad;
        EXPECT_EQ(gm->getColorTheme2(), c2) << bad;
        EXPECT_EQ(refreshCount, before + 1) << bad;
    }
}

// A missing or broken themes file must not keep the old world: a level started by its world
// and number would otherwise be another world's.
TEST_F(GameManagerTest, WithoutAUsableThemesFileTheWorldStillChangesInItsOldColours) {
    GameManager* gm = GameManager::shared();
    gm->setCurrentWorldIndex(1);
    const Color3B c1 = gm->getColorTheme1();
    copyOfAssets();
    // Resolved after copyOfAssets() has moved the resource root. Resolved before it, the path
    // would name the real asset, and the steps below would delete or overwrite that.
    const std::string themes = FileUtils::getInstance()->fullPathForFilename("res/plists/themes.plist");
    for (const char* damage : {"missing", "garbage"}) {
        SCOPED_TRACE(damage);
        if (std::string(damage) == "missing") {
            std::filesystem::remove(themes);
        } else {
            writeRaw(themes, "not a property list");
        }
        // The first pass ends in world 0, so the second needs this to have a real change to test.
        // The log is emptied only after this call, so the message looked for must come from the
        // change to world 0.
        gm->setCurrentWorldIndex(1);
        logText.clear();
        gm->setCurrentWorldIndex(0);
        EXPECT_EQ(gm->getCurrentWorldIndex(), 0);
        EXPECT_EQ(gm->getCurrentLevelName(), "W01 L01");
        EXPECT_EQ(gm->getColorTheme1(), c1);
        EXPECT_EQ(gm->getCurrentWorldName(), "");
        EXPECT_NE(logText.find("res/plists/themes.plist has no \"themes\" array"), std::string::npos)
            << logText;
        for (int bad : {-1, 5}) {
            gm->setCurrentWorldIndex(bad);
            EXPECT_EQ(gm->getCurrentWorldIndex(), 0) << bad;
        }
    }
}

TEST_F(GameManagerTest, ColoursFromDictionariesAreTruncatedAndMissingOnesAreBlack) {
    auto dict = [](Value r, Value g, Value b) {
        ValueMap m;
        if (!r.isNull()) m.insert("r", r);
        if (!g.isNull()) m.insert("g", g);
        if (!b.isNull()) m.insert("b", b);
        return m;
    };
    // Components may be strings or integers. 300 does not fit in a byte and keeps its low eight
    // bits, 300 - 256 = 44. One missing component turns the whole colour black: 12 and 3 are
    // dropped along with the absent g.
    const struct {
        ValueMap m;
        Color3B expected;
    } cases[] = {
        {dict(Value("300"), Value("0"), Value("255")), {44, 0, 255}},
        {dict(Value(10), Value(20), Value(30)), {10, 20, 30}},
        {dict(Value("12"), Value(), Value("3")), Color3B::BLACK},
        {ValueMap(), Color3B::BLACK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::getColorFromDict(&c.m), c.expected);
    // The cast selects the form that takes a map pointer; the next line uses the one that takes a
    // Value.
    EXPECT_EQ(GameManager::getColorFromDict(static_cast<const ValueMap*>(nullptr)), Color3B::BLACK);
    EXPECT_EQ(GameManager::getColorFromDict(Value("not a dictionary")), Color3B::BLACK);
}

TEST_F(GameManagerTest, ThemedPathsConfigurationAndBackgroundOpacity) {
    GameManager* gm = GameManager::shared();
    gm->setCurrentWorldIndex(2);
    EXPECT_EQ(gm->getFilenameForTheme("bg.png"), "newThemes/gamma_02/bg.png");
    gm->setCurrentWorldIndex(0);
    EXPECT_EQ(gm->getFilenameForTheme("wall.png"), "newThemes/gamma_00/wall.png");
    // The kept names follow the world, however it changes.
    EXPECT_EQ(gm->getKeptFilenameForTheme("wall.png"), "newThemes/gamma_00/wall.png");
    gm->setCurrentWorldIndex(3);
    EXPECT_EQ(gm->getKeptFilenameForTheme("wall.png"), "newThemes/gamma_03/wall.png");
    EXPECT_EQ(gm->getKeptFilenameForTheme("a_name_longer_than_a_short_string.png"),
              "newThemes/gamma_03/a_name_longer_than_a_short_string.png");
    gm->setCurrentWorldIndex(0);
    EXPECT_EQ(gm->getKeptFilenameForTheme("wall.png"), "newThemes/gamma_00/wall.png");

    EXPECT_GT(gm->getValueFromConfig("escalator", "speedMove"), 0);
    // An absent key or section reads as 0, so a caller cannot tell it from a stored 0.
    EXPECT_EQ(gm->getValueFromConfig("escalator", "noSuchKey"), 0);
    EXPECT_EQ(gm->getValueFromConfig("noSuchSection", "speedMove"), 0);

    const struct {
        const char* skin;
        int opacity;
    } cases[] = {{"skin1", 100}, {"skin2", 30}, {"skin3", 150}, {"hero1", 255}, {"hero21", 255}};
    for (const auto& c : cases) {
        gm->setSkin(c.skin);
        EXPECT_EQ(gm->getOpacityBkg(), c.opacity) << c.skin;
    }
    EXPECT_EQ(GameManager::getSkinColorUp(), Color4B(171, 213, 207, 255));
    EXPECT_EQ(GameManager::getSkinColorDown(), Color4B(50, 171, 183, 255));
}

TEST_F(GameManagerTest, ARegistrationIsClearedOnlyByTheObjectItNames) {
    GameManager* gm = GameManager::shared();
    int oldOne = 0, newOne = 0; // stand-ins: the registry never looks inside
    // Only the addresses matter. Nothing may be called through these pointers, so a setter that
    // began to retain its argument could not be tested this way.
    auto* oldHero = reinterpret_cast<HeroNode*>(&oldOne);
    auto* newHero = reinterpret_cast<HeroNode*>(&newOne);
    gm->setHeroNode(oldHero);
    gm->setHeroNode(newHero); // the new scene's hero is built first
    // The old scene's hero goes away after the new one has registered, and its late call must not
    // wipe the newer entry.
    gm->unsetHeroNode(oldHero);
    EXPECT_EQ(gm->getHeroNode(), newHero);
    gm->unsetHeroNode(newHero);
    EXPECT_EQ(gm->getHeroNode(), nullptr);

    auto* oldLayer = reinterpret_cast<NewPlayInterfaceLayer*>(&oldOne);
    auto* newLayer = reinterpret_cast<NewPlayInterfaceLayer*>(&newOne);
    gm->setNewPlayInterfaceLayer(oldLayer);
    gm->setNewPlayInterfaceLayer(newLayer);
    gm->unsetNewPlayInterfaceLayer(oldLayer);
    EXPECT_EQ(gm->getNewPlayInterfaceLayer(), newLayer);
}

TEST_F(GameManagerTest, OwningSettersRetainTheNewObjectAndReleaseTheOld) {
    GameManager* gm = GameManager::shared();
    PlistDict* a = PlistDict::create();
    PlistDict* b = PlistDict::create();
    const unsigned a0 = a->getReferenceCount(), b0 = b->getReferenceCount();
    gm->setDataDict(a);
    EXPECT_EQ(a->getReferenceCount(), a0 + 1);
    gm->setDataDict(a);
    EXPECT_EQ(a->getReferenceCount(), a0 + 1) << "setting the same object again does nothing";
    gm->setDataDict(b);
    EXPECT_EQ(a->getReferenceCount(), a0);
    EXPECT_EQ(b->getReferenceCount(), b0 + 1);
    gm->setDataDict(nullptr);
    EXPECT_EQ(b->getReferenceCount(), b0);
    EXPECT_EQ(gm->getDataDict(), nullptr);
}

TEST_F(GameManagerTest, TheEditorsLevelDictionaryIsSavedToTheWritableFolderOnly) {
    const std::string root = copyOfAssets();
    // Compared as raw bytes, so even a rewrite with equal content but other formatting would show.
    const std::string asset = readRaw(root + "res/plists/skyLadder_levelDict.plist");
    GameManager* gm = GameManager::shared();
    // Makes the dictionary differ from the asset, so a file merely copied from it would not pass.
    gm->getDataDict()->get()["blocks"].asValueVector().push_back(Value("marker"));
    gm->saveDataDict();
    EXPECT_EQ(readPlist(dir + "skyLadder_levelDict.plist"), gm->getDataDict()->get());
    EXPECT_EQ(readRaw(root + "res/plists/skyLadder_levelDict.plist"), asset);
}
