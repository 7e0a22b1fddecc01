#pragma once
// Desktop stand-ins for the analytics clients: each appends its sessions and events to the
// data folder's services log, beside the other services, its name in the first field
// ("web-analytics", "event-analytics"). A session is started once per run; later calls are
// ignored.
#include "platform/services/DesktopHostServices.h"
#include "platform/services/EventLogFile.h"
#include "services/AnalyticsClients.h"

namespace platform {

class LocalWebAnalyticsClient : public WebAnalyticsClient {
  public:
    static constexpr const char* kName = "web-analytics";
    LocalWebAnalyticsClient() : _file(kServicesLogFile) {}
    void startSession() override;
    // Line: time, "web-analytics", "event", category, action, label, value.
    void logEvent(const std::string& category, const std::string& action, const std::string& label,
                  long value) override;
    const EventLogFile& getFile() const { return _file; }

  private:
    EventLogFile _file;
    bool _started = false;
};

class LocalEventAnalyticsClient : public EventAnalyticsClient {
  public:
    static constexpr const char* kName = "event-analytics";
    LocalEventAnalyticsClient() : _file(kServicesLogFile) {}
    void startSession() override;
    // Line: time, "event-analytics", "event", name.
    void logEvent(const std::string& name) override;
    const EventLogFile& getFile() const { return _file; }

  private:
    EventLogFile _file;
    bool _started = false;
};

} // namespace platform
