/*
 * Keeps one shared set of service clients and hands out references to them. A getter fills its
 * slot with the desktop client if the slot is empty; a setter moves the caller's client in and
 * destroys the one held before. The slots keep ownership, so a reference from a getter must not be
 * used after that slot is set again or after a reset.
 */
#include "platform/services/ServiceClients.h"

#include "platform/services/LocalAnalyticsClients.h"
#include "platform/services/LocalGameServicesClient.h"

namespace platform {
namespace {

struct Clients {
    std::unique_ptr<GameServicesClient> gameServices;
    std::unique_ptr<WebAnalyticsClient> webAnalytics;
    std::unique_ptr<EventAnalyticsClient> eventAnalytics;
    std::unique_ptr<ShareClient> share;
    std::unique_ptr<UrlOpener> urlOpener;
};

Clients& clients() {
    // Built on the first call, so the slots exist even if a static initialiser elsewhere asks for
    // a client.
    static Clients c;
    return c;
}

// Default is built only when the slot is null, so a client installed earlier keeps it from being
// made; installing null brings it back on the next get.
template <class Interface, class Default> Interface& orDefault(std::unique_ptr<Interface>& slot) {
    if (!slot) slot = std::make_unique<Default>();
    return *slot;
}

} // namespace

GameServicesClient& ServiceClients::gameServices() {
    return orDefault<GameServicesClient, LocalGameServicesClient>(clients().gameServices);
}
WebAnalyticsClient& ServiceClients::webAnalytics() {
    return orDefault<WebAnalyticsClient, LocalWebAnalyticsClient>(clients().webAnalytics);
}
EventAnalyticsClient& ServiceClients::eventAnalytics() {
    return orDefault<EventAnalyticsClient, LocalEventAnalyticsClient>(clients().eventAnalytics);
}
ShareClient& ServiceClients::share() {
    return orDefault<ShareClient, ClipboardShareClient>(clients().share);
}
UrlOpener& ServiceClients::urlOpener() {
    return orDefault<UrlOpener, ApplicationUrlOpener>(clients().urlOpener);
}

void ServiceClients::setGameServices(std::unique_ptr<GameServicesClient> client) {
    clients().gameServices = std::move(client);
}
void ServiceClients::setWebAnalytics(std::unique_ptr<WebAnalyticsClient> client) {
    clients().webAnalytics = std::move(client);
}
void ServiceClients::setEventAnalytics(std::unique_ptr<EventAnalyticsClient> client) {
    clients().eventAnalytics = std::move(client);
}
void ServiceClients::setShare(std::unique_ptr<ShareClient> client) {
    clients().share = std::move(client);
}
void ServiceClients::setUrlOpener(std::unique_ptr<UrlOpener> opener) {
    clients().urlOpener = std::move(opener);
}

void ServiceClients::reset() {
    // Assigning empty slots destroys the clients held.
    clients() = Clients{};
}

} // namespace platform
