#pragma once
// The two analytics clients the game reports to: a web-analytics one (events with a
// category, action, label and value) and a second one that logs events by name. Each takes
// its tracking identifier from its own configuration.
#include <string>

class WebAnalyticsClient {
  public:
    virtual ~WebAnalyticsClient() = default;
    virtual void startSession() = 0;
    virtual void logEvent(const std::string& category, const std::string& action, const std::string& label,
                          long value) = 0;
};

class EventAnalyticsClient {
  public:
    virtual ~EventAnalyticsClient() = default;
    virtual void startSession() = 0;
    virtual void logEvent(const std::string& name) = 0;
};
