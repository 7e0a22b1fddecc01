// Sharing and the more-games page: the message, its failure cases and the address settings.
#include "platform/services/DesktopHostServices.h"
#include "support/ServicesTestEnv.h"

#include <filesystem>
#include <fstream>

using servicestest::ServicesTest;

namespace {

// Keeps a pointer to the fixture's list because the fake is handed over to ServiceClients as a
// unique_ptr; the test then reads what was sent without reaching the fake again.
struct FakeShare : ShareClient {
    std::vector<std::string>* out;
    explicit FakeShare(std::vector<std::string>* o) : out(o) {}
    bool share(const std::string& m) override {
        out->push_back(m);
        return true;
    }
};
struct FakeOpener : UrlOpener {
    std::vector<std::string>* out;
    explicit FakeOpener(std::vector<std::string>* o) : out(o) {}
    bool openURL(const std::string& u) override {
        out->push_back(u);
        return true;
    }
};

// Puts both fakes in place after the base set-up and before a test body runs, so each message or
// address ends up in `shared` or `opened` instead of leaving the process.
class OtherManagerTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ServiceClients::setShare(std::make_unique<FakeShare>(&shared));
        ServiceClients::setUrlOpener(std::make_unique<FakeOpener>(&opened));
    }
    // A resource root with the real data, where a test may change a file.
    std::string copyOfAssets() {
        // `dir` is joined without a separator, so it has to end with one. The "res" folder is kept
        // below the new root, which lets relative names such as "res/plists/themes.plist" resolve
        // to the copy once the root is switched.
        std::string root = dir + "assets/";
        std::filesystem::create_directories(root);
        std::filesystem::copy(std::string(KORVO_SOURCE_DIR) + "/assets/res", root + "res",
                              std::filesystem::copy_options::recursive);
        engine::FileUtils::getInstance()->setResourceRoot(root);
        return root;
    }
    std::vector<std::string> shared, opened;
};

TEST_F(OtherManagerTest, ShareSendsTheWorldTitleInTheShareTextAndTheStoreLink) {
    GameManager::shared()->setCurrentWorldIndex(1);
    OtherManager::shared()->share();
    ASSERT_EQ(shared.size(), 1u);
    std::string store = OtherManager::getLink("store");
    EXPECT_NE(store.find("utm_source"), std::string::npos);
    // World index 1 gives "Sunset Hills" and index 0 gives "Green Dawn" in the last share test, so
    // indexes count from zero. The link follows after a single newline.
    EXPECT_EQ(shared[0], "I'm climbing the world Sunset Hills in Korvo! Can you climb higher?\n" + store);
}

TEST_F(OtherManagerTest, NothingIsSharedWithoutTheCurrentWorldsTheme) {
    GameManager::shared()->setCurrentWorldIndex(3);
    std::string root = copyOfAssets();
    // Themes cut down to one world: index 3 is past the end.
    engine::ValueMap themes =
        engine::FileUtils::getInstance()->getValueMapFromFile("res/plists/themes.plist");
    // A reference into `themes`, so the resize changes the map that is written back below.
    engine::ValueVector& list = themes["themes"].asValueVector();
    list.resize(1);
    engine::FileUtils::getInstance()->writeValueMapToFile(themes, root + "res/plists/themes.plist");
    OtherManager::shared()->share();
    // The second failure case: no themes file at all. The one check at the end covers both calls,
    // since either of them would have added a message.
    std::filesystem::remove(root + "res/plists/themes.plist");
    OtherManager::shared()->share();
    EXPECT_TRUE(shared.empty());
}

TEST_F(OtherManagerTest, MoreGamesOpensTheConfiguredAddress) {
    OtherManager::shared()->moreGames();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("moregames/?"), std::string::npos);
    EXPECT_NE(opened[0].find("c=KORVO"), std::string::npos);
    EXPECT_NE(opened[0].find("os=and"), std::string::npos);
    // rfind with position 0 can only match at the start, so this is a "starts with" test.
    for (const char* key : {"vk", "facebook", "twitter"})
        EXPECT_EQ(OtherManager::getLink(key).rfind("https://", 0), 0u);

    std::string root = copyOfAssets();
    std::filesystem::remove(root + "res/plists/links.plist");
    OtherManager::shared()->moreGames();
    // Still the one address from the first call: without the links file nothing more is opened.
    EXPECT_EQ(opened.size(), 1u);
    GameManager::shared()->setCurrentWorldIndex(0);
    OtherManager::shared()->share();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], "I'm climbing the world Green Dawn in Korvo! Can you climb higher?")
        << "without a store link the text is shared alone";
}

TEST_F(OtherManagerTest, DesktopShareLogsTheTextEvenWithoutAClipboard) {
    platform::ClipboardShareClient clipboard;
    // The conversions must come out in the log unchanged, which shows that the shared text is
    // treated as data and not as a format.
    clipboard.share("hello %s %n");
    EXPECT_TRUE(logged("share: hello %s %n"));
}

} // namespace
