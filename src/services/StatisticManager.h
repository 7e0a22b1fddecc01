#pragma once
// Sends the game's analytics events to both analytics clients. Made on first use, which
// starts a session on each (the web client first); lives as long as the process.
#include "engine/nodes/Node.h"

#include <string>

class StatisticManager : public engine::Node {
  public:
    static StatisticManager* shared();
    void destroy() {}
    // Drops the instance; the next shared() starts new sessions. Tests only.
    static void resetSharedForTests();

    // To the web client as category "Korvo", action and label `name`, value 0; then to the
    // second client as the event `name`.
    void event(const std::string& name);

    StatisticManager();

  protected:
    ~StatisticManager() override = default;
};
