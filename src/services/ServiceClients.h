#pragma once
// The service clients in use. The host says how to make each (a phone host its platform's
// clients, the desktop its local stand-ins) and each is made on first use; a test installs
// its own before the managers first use them. A client the host does not provide does
// nothing, so the game runs where a service is missing.
#include "services/AnalyticsClients.h"
#include "services/GameServicesClient.h"
#include "services/HostServices.h"

#include <functional>
#include <memory>

class ServiceClients {
  public:
    template <class Client> using Maker = std::function<std::unique_ptr<Client>()>;
    struct Makers {
        Maker<GameServicesClient> gameServices;
        Maker<WebAnalyticsClient> webAnalytics;
        Maker<EventAnalyticsClient> eventAnalytics;
        Maker<ShareClient> share;
        Maker<UrlOpener> urlOpener;
    };
    // How the host makes its clients. Clients already made are kept.
    static void setMakers(Makers makers);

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
    // Forgets the clients made or set; the next use makes them afresh with the host's makers
    // (tests).
    static void reset();
};
