#pragma once
// What the game asks of its host beyond the window: handing a text to the system's share
// function and opening a web address. The host implements both.
#include <string>

class ShareClient {
  public:
    virtual ~ShareClient() = default;
    // Offers `message` to the player; false when the host cannot share.
    virtual bool share(const std::string& message) = 0;
};

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // Opens a web address (http or https only); false when it did not open.
    virtual bool openURL(const std::string& url) = 0;
};
