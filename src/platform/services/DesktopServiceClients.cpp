/*
 * Registers a maker function for each desktop service client. No client is built here: that
 * happens when a maker is called.
 */
#include "platform/services/DesktopServiceClients.h"

#include "platform/services/DesktopHostServices.h"
#include "platform/services/LocalAnalyticsClients.h"
#include "platform/services/LocalGameServicesClient.h"
#include "services/ServiceClients.h"

namespace platform {

void useDesktopServiceClients() {
    ServiceClients::Makers m;
    m.gameServices = [] { return std::make_unique<LocalGameServicesClient>(); };
    m.webAnalytics = [] { return std::make_unique<LocalWebAnalyticsClient>(); };
    m.eventAnalytics = [] { return std::make_unique<LocalEventAnalyticsClient>(); };
    m.share = [] { return std::make_unique<ClipboardShareClient>(); };
    m.urlOpener = [] { return std::make_unique<ApplicationUrlOpener>(); };
    // The makers are handed over together and m is moved from, so a new one must be set above
    // this.
    ServiceClients::setMakers(std::move(m));
}

} // namespace platform
