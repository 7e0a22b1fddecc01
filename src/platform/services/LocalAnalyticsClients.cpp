/*
 * Writes analytics sessions and events as tagged lines through EventLogFile; the two clients
 * differ only in their tag and event fields.
 */
#include "platform/services/LocalAnalyticsClients.h"

namespace platform {

void LocalWebAnalyticsClient::startSession() {
    if (_started) return;
    _started = true;
    _file.append({kName, "session"});
}

void LocalWebAnalyticsClient::logEvent(const std::string& category, const std::string& action,
                                       const std::string& label, long value) {
    // _started is not checked, so an event is logged even when no session was started.
    _file.append({kName, "event", category, action, label, std::to_string(value)});
}

void LocalEventAnalyticsClient::startSession() {
    if (_started) return;
    _started = true;
    _file.append({kName, "session"});
}

void LocalEventAnalyticsClient::logEvent(const std::string& name) {
    _file.append({kName, "event", name});
}

} // namespace platform
