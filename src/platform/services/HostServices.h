#pragma once
// What the game asks of its host beyond the window: handing a text to the system's share
// function and opening a web address. The desktop shares through the clipboard.
#include <string>

namespace platform {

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

// Where the desktop's service stand-ins write down what they were asked, one line a call,
// in the data folder ("services.log"), so a scripted run can check what a button reached.
const char* const kServicesLogFile = "services.log";

// Copies the message to the clipboard and logs it.
class ClipboardShareClient : public ShareClient {
  public:
    bool share(const std::string& message) override;
};

// Opens addresses through the application object (the system browser); without a window
// (headless runs, tests) it only writes the address down.
class ApplicationUrlOpener : public UrlOpener {
  public:
    bool openURL(const std::string& url) override;
};

} // namespace platform
