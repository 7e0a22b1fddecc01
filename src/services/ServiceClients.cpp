/*
 * Hands out the host's service clients, each made the first time it is asked for. orMade() looks
 * in the client's slot, then asks the maker the host set, then falls back to a client that does
 * nothing, so callers get a reference and need no null check. Slots and makers live in
 * function-local statics shared by the whole process.
 */
#include "services/ServiceClients.h"

namespace {

// Never signed in, so LeaderboardManager sends it no scores or achievements, and its signIn()
// changes nothing.
class NoGameServices : public GameServicesClient {
  public:
    void init(GameServicesListener*) override {}
    void setListener(GameServicesListener*) override {}
    void signIn() override {}
    void signOut() override {}
    bool isSignedIn() const override { return false; }
    void submitScore(const std::string&, int) override {}
    void showLeaderboard(const std::string&) override {}
    void showAchievements() override {}
    void unlockAchievement(const std::string&) override {}
};

class NoWebAnalytics : public WebAnalyticsClient {
  public:
    void startSession() override {}
    void logEvent(const std::string&, const std::string&, const std::string&, long) override {}
};

class NoEventAnalytics : public EventAnalyticsClient {
  public:
    void startSession() override {}
    void logEvent(const std::string&) override {}
};

// Reports false, which by the interface means that the host cannot share.
class NoShare : public ShareClient {
  public:
    bool share(const std::string&) override { return false; }
};

class NoUrlOpener : public UrlOpener {
  public:
    bool openURL(const std::string&) override { return false; }
};

// Owns the clients; a null slot means that one has not been made yet.
struct Clients {
    std::unique_ptr<GameServicesClient> gameServices;
    std::unique_ptr<WebAnalyticsClient> webAnalytics;
    std::unique_ptr<EventAnalyticsClient> eventAnalytics;
    std::unique_ptr<ShareClient> share;
    std::unique_ptr<UrlOpener> urlOpener;
};

Clients& clients() {
    // Built at the first call, so use during another file's static initialisation finds it ready.
    static Clients c;
    return c;
}

ServiceClients::Makers& makers() {
    static ServiceClients::Makers m;
    return m;
}

template <class Interface, class Missing>
Interface& orMade(std::unique_ptr<Interface>& slot, const ServiceClients::Maker<Interface>& make) {
    // A maker may be unset or may return null; both lead to the do-nothing client. Whatever fills
    // the slot stays there, so the maker is not asked again while the slot is full.
    if (!slot && make) slot = make();
    if (!slot) slot = std::make_unique<Missing>();
    return *slot;
}

} // namespace

void ServiceClients::setMakers(Makers m) {
    // Affects only slots still empty: a client already made stays until it is replaced or reset()
    // is called, so the makers should be set before first use.
    makers() = std::move(m);
}

GameServicesClient& ServiceClients::gameServices() {
    return orMade<GameServicesClient, NoGameServices>(clients().gameServices, makers().gameServices);
}
WebAnalyticsClient& ServiceClients::webAnalytics() {
    return orMade<WebAnalyticsClient, NoWebAnalytics>(clients().webAnalytics, makers().webAnalytics);
}
EventAnalyticsClient& ServiceClients::eventAnalytics() {
    return orMade<EventAnalyticsClient, NoEventAnalytics>(clients().eventAnalytics, makers().eventAnalytics);
}
ShareClient& ServiceClients::share() {
    return orMade<ShareClient, NoShare>(clients().share, makers().share);
}
UrlOpener& ServiceClients::urlOpener() {
    return orMade<UrlOpener, NoUrlOpener>(clients().urlOpener, makers().urlOpener);
}

void ServiceClients::setGameServices(std::unique_ptr<GameServicesClient> client) {
    // The previous client is destroyed here, so references to it taken earlier must not be used
    // again. Passing null empties the slot, and the next gameServices() call fills it anew.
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
    // Destroys the clients but keeps the makers, so the next request for each makes a new one.
    // References handed out before are no longer valid.
    clients() = Clients{};
}
