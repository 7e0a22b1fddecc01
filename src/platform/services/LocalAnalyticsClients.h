#pragma once
// Desktop stand-ins for the analytics clients: each appends its sessions and events to its
// own log file in the writable directory ("analytics_web.log", "analytics_events.log").
// A session is started once per run; later calls are ignored.
#include "platform/services/EventLogFile.h"
#include "services/AnalyticsClients.h"

namespace platform {

class LocalWebAnalyticsClient : public WebAnalyticsClient {
  public:
    LocalWebAnalyticsClient() : _file("analytics_web.log") {}
    void startSession() override;
    // Line: time, "event", category, action, label, value.
    void logEvent(const std::string& category, const std::string& action, const std::string& label,
                  long value) override;
    const EventLogFile& getFile() const { return _file; }

  private:
    EventLogFile _file;
    bool _started = false;
};

class LocalEventAnalyticsClient : public EventAnalyticsClient {
  public:
    LocalEventAnalyticsClient() : _file("analytics_events.log") {}
    void startSession() override;
    // Line: time, "event", name.
    void logEvent(const std::string& name) override;
    const EventLogFile& getFile() const { return _file; }

  private:
    EventLogFile _file;
    bool _started = false;
};

} // namespace platform
