#pragma once
// The desktop's share and web-address services: sharing copies the text to the clipboard.
#include "services/HostServices.h"

#include <string>

namespace platform {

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
