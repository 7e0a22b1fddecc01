// The skin catalogue: merging skins new in the asset, the start-up sort, opening and wearing.
#include "support/GameTestEnv.h"

using namespace engine;
using gametest::GameTest;

namespace {

// Builds small skin catalogues, launches the game on them, and checks the merged and sorted list,
// which skins are open and which one is worn. A test hands launchWith an asset catalogue and, if
// it needs one, a stored player's copy; both are written before the relaunch that merges them.
// Other tests run on the shipped catalogue. A null isOpen leaves that key out of an entry, and
// isBuySkins is present only on marked ones. After a relaunch, tests take the manager again
// instead of keeping the old pointer.
Value skin(const std::string& name, const char* isOpen, bool marked = false) {
    ValueMap m;
    m.insert("name", Value(name));
    if (isOpen) m.insert("isOpen", Value(isOpen));
    m.insert("type", Value("circle"));
    m.insert("filename", Value(name + ".png"));
    if (marked) m.insert("isBuySkins", Value("true"));
    return Value(std::move(m));
}

ValueMap catalogue(ValueVector skins) {
    ValueMap m;
    m.insert("skins", Value(std::move(skins)));
    return m;
}

class SkinsTest : public GameTest {
  protected:
    // The asset catalogue is replaced by `asset`; the player's copy by `stored` when given.
    GameManager* launchWith(const ValueMap& asset, const ValueMap* stored = nullptr) {
        const std::string root = copyOfAssets();
        FileUtils::getInstance()->writeValueMapToFile(asset, root + "res/plists/skyLadder_skins.plist");
        if (stored) FileUtils::getInstance()->writeValueMapToFile(*stored, skinsPath());
        return relaunch();
    }
    // Keeps the catalogue's order, so comparing two results checks the order as well as the names.
    static std::vector<std::string> names(const ValueMap& dict) {
        std::vector<std::string> out;
        for (const Value& s : dict.at("skins").asValueVector())
            out.push_back(s.asValueMap().at("name").asString());
        return out;
    }
};

} // namespace

TEST_F(SkinsTest, SkinsNewInTheAssetAreAppendedAndOpenedOnesStayOpen) {
    ValueMap stored = catalogue({skin("hero1", "true"), skin("hero2", "true")});
    // The asset says hero2 is closed while the player has opened it, so the merge must not copy
    // isOpen over a skin that is already stored. hero3 and hero4 exist just in the asset and go to
    // the end.
    ValueMap asset = catalogue(
        {skin("hero1", "true"), skin("hero2", "false"), skin("hero3", "false"), skin("hero4", "true")});
    GameManager* gm = launchWith(asset, &stored);
    EXPECT_EQ(names(gm->getSkinsDict()->get()),
              (std::vector<std::string>{"hero1", "hero2", "hero3", "hero4"}));
    EXPECT_TRUE(gm->isOpenSkin("hero2")) << "the player's opened skin stays open";
    EXPECT_FALSE(gm->isOpenSkin("hero3"));
    EXPECT_TRUE(gm->isOpenSkin("hero4")) << "a new skin carries the asset's isOpen";
    EXPECT_EQ(readPlist(skinsPath()), gm->getSkinsDict()->get()) << "the merge is written at start";
}

TEST_F(SkinsTest, TheStartUpSortPutsMarkedSkinsFirstKeepingBothOrders) {
    // Marked and unmarked skins alternate: hero1, hero21, hero2, hero22. A stable sort brings
    // hero21 and hero22 to the front in that order, and hero1 stays before hero2.
    ValueMap stored = catalogue({skin("hero1", "true"), skin("hero21", "true", true), skin("hero2", "false"),
                                 skin("hero22", "true", true)});
    // The same catalogue serves as asset and stored copy, so the merge adds nothing and a changed
    // order comes from the sort.
    GameManager* gm = launchWith(stored, &stored);
    EXPECT_EQ(names(gm->getSkinsDict()->get()),
              (std::vector<std::string>{"hero21", "hero22", "hero1", "hero2"}));
    EXPECT_EQ(names(readPlist(skinsPath())), names(gm->getSkinsDict()->get()));
    EXPECT_FALSE(gm->sortSkins()) << "nothing left to move";
}

TEST_F(SkinsTest, OpeningASkinIsSavedEvenWhenTheNameIsUnknown) {
    GameManager* gm = GameManager::shared();
    EXPECT_FALSE(gm->isOpenSkin("hero5"));
    gm->openSkin("hero5");
    EXPECT_TRUE(gm->isOpenSkin("hero5"));
    EXPECT_TRUE(relaunch()->isOpenSkin("hero5"));

    // The relaunch above built a new manager, so the pointer is fetched again before it is used.
    gm = GameManager::shared();
    const ValueMap before = gm->getSkinsDict()->get();
    // The file is removed so that its return shows that openSkin wrote it, although no entry
    // matched.
    std::filesystem::remove(skinsPath());
    gm->openSkin("no-such-skin");
    EXPECT_TRUE(exists(skinsPath()));
    // The unknown name must not have added an entry or changed one.
    EXPECT_EQ(gm->getSkinsDict()->get(), before);
}

TEST_F(SkinsTest, ASkinWithoutIsOpenIsClosed) {
    ValueMap asset = catalogue({skin("hero1", "true"), skin("hero2", nullptr)});
    GameManager* gm = launchWith(asset);
    EXPECT_FALSE(gm->isOpenSkin("hero2"));
    EXPECT_FALSE(gm->isOpenSkin("nobody"));
}

TEST_F(SkinsTest, TheWornSkinPersistsAndFallsBackToTheFirstSkin) {
    GameManager* gm = GameManager::shared();
    EXPECT_EQ(gm->getSkinName(), "hero1");
    gm->setSkin("hero21");
    EXPECT_EQ(relaunch()->getSkinName(), "hero21") << "setSkin flushes the settings at once";

    gm = GameManager::shared();
    gm->setSkin("gone-skin");
    // The order of these lookups matters. The colour is asked for first, because the filename
    // lookup below replaces an unknown current skin with the first one in the settings.
    EXPECT_EQ(gm->getCurrentSkinColor(), Color3B::WHITE) << "the colour lookup does not reset";
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("currentSkin"), "gone-skin");
    const std::string file = gm->getCurrentSkinFilename();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("currentSkin"), "hero1");
    EXPECT_EQ(gm->getSkinName(), "hero1");
    const ValueMap* hero1 =
        GameManager::getObjectForTypeAndName(&gm->getSkinsDict()->get(), "skins", "hero1");
    // Stops the test here if the entry is missing, before the pointer is used.
    ASSERT_NE(hero1, nullptr);
    EXPECT_EQ(file, hero1->at("filename").asString());
    EXPECT_EQ(gm->getCurrentSkinType(), hero1->at("type").asString());
}

TEST_F(SkinsTest, MissingPicturesAndColoursHaveTheirFallbacks) {
    ValueMap red;
    // 511 is 0x1FF, and its low 8 bits are 0xFF, so red reads as 255. Green 0 and blue 1 fit and
    // stay as they are.
    red.insert("r", Value("511"));
    red.insert("g", Value("0"));
    red.insert("b", Value("1"));
    Value coloured = skin("hero2", "true");
    coloured.asValueMap().insert("mainColor", Value(red));
    Value halfColour = skin("hero3", "true");
    // A copy of the same colour without blue. The two components that remain must not be used on
    // their own, so the result is white.
    ValueMap noBlue = red;
    noBlue.erase("b");
    halfColour.asValueMap().insert("mainColor", Value(noBlue));
    GameManager* gm = launchWith(catalogue({skin("hero1", "true"), coloured, halfColour}));

    gm->setSkin("hero1");
    EXPECT_EQ(gm->getCurrentSkinColor(), Color3B::WHITE) << "no mainColor";
    EXPECT_EQ(gm->getCurrentSkinSpineFilename(), "");
    gm->setSkin("hero2");
    EXPECT_EQ(gm->getCurrentSkinColor(), Color3B(255, 0, 1)) << "511 truncated to 8 bits";
    gm->setSkin("hero3");
    EXPECT_EQ(gm->getCurrentSkinColor(), Color3B::WHITE) << "a missing component";
}

TEST_F(SkinsTest, TheShippedCatalogueStartsWithTheAnimatedGroupOpen) {
    GameManager* gm = GameManager::shared();
    const ValueVector& list = gm->getSkinsDict()->get().at("skins").asValueVector();
    ASSERT_EQ(list.size(), 25u);
    // Stays true while the entries seen so far are marked. The first unmarked skin turns it false
    // for good, so a marked skin after that, as in marked, unmarked, marked, fails the check.
    bool inMarkedRun = true;
    for (const Value& s : list) {
        const bool marked = s.asValueMap().at("isBuySkins").asString() == "true";
        EXPECT_FALSE(marked && !inMarkedRun)
            << s.asValueMap().at("name").asString() << " is out of the leading run";
        inMarkedRun = inMarkedRun && marked;
    }
    for (const char* open : {"hero1", "hero21", "hero22", "hero23", "hero24", "hero25"})
        EXPECT_TRUE(gm->isOpenSkin(open));
    EXPECT_FALSE(gm->isOpenSkin("hero2"));
    // No skin has been set in this test, so the filename is that of the default one, hero1.
    EXPECT_FALSE(gm->getCurrentSkinFilename().empty()) << "hero1 is a still skin";
}
