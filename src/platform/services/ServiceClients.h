#pragma once
// The service clients in use. Each is made on first use with the desktop implementation;
// a phone host, or a test, installs its own before the managers are first used.
#include "platform/services/AnalyticsClients.h"
#include "platform/services/GameServicesClient.h"
#include "platform/services/HostServices.h"

#include <memory>

namespace platform {

class ServiceClients {
  public:
    static GameServicesClient& gameServices();
    static WebAnalyticsClient& webAnalytics();
    static EventAnalyticsClient& eventAnalytics();
    static ShareClient& share();
    static UrlOpener& urlOpener();

    static void setGameServices(std::unique_ptr<GameServicesClient> client);
    static void setWebAnalytics(std::unique_ptr<WebAnalyticsClient> client);
    static void setEventAnalytics(std::unique_ptr<EventAnalyticsClient> client);
    static void setShare(std::unique_ptr<ShareClient> client);
    static void setUrlOpener(std::unique_ptr<UrlOpener> opener);
    // Back to the desktop clients, made afresh on next use (tests).
    static void reset();
};

} // namespace platform
