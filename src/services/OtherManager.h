#pragma once
// Sharing a line about the game through the host, and the maker's more-games page. The web
// addresses are settings in "res/plists/links.plist", never part of the code.
#include "engine/nodes/Node.h"

#include <string>

class OtherManager : public engine::Node {
  public:
    static constexpr const char* kLinksFile = "res/plists/links.plist";

    static OtherManager* shared();
    void destroy() {}
    static void resetSharedForTests();

    // Hands "<ShareText with the current world's title>\n<store link>" to the host's share.
    // Nothing is shared when the themes file, its array or the current world's entry is
    // missing.
    void share();
    // Opens the more-games address ("moreGames" in the links file).
    void moreGames();
    // Opens a web address of the maker's (a social skin's page) in the player's browser.
    void openPage(const std::string& url);

    // The message share() would hand over; empty when it would share nothing.
    std::string buildShareMessage() const;
    // A web address from the links file ("moreGames", "store", "vk", "facebook", "twitter");
    // empty, with a log line, when it is not there.
    static std::string getLink(const std::string& key);

    OtherManager();

  protected:
    ~OtherManager() override = default;
};
