/*
 * Passes each event name to both analytics clients through one shared object, which asks
 * ServiceClients for them at every call and keeps no client pointer of its own.
 */
#include "services/StatisticManager.h"

#include "services/ServiceClients.h"

namespace {
StatisticManager* g_instance = nullptr;
} // namespace

StatisticManager* StatisticManager::shared() {
    if (!g_instance) g_instance = new StatisticManager();
    return g_instance;
}

void StatisticManager::resetSharedForTests() {
    if (!g_instance) return;
    StatisticManager* old = g_instance;
    // Cleared first, so shared() cannot return the old object during its teardown.
    g_instance = nullptr;
    old->release();
}

StatisticManager::StatisticManager() {
    // The clients read their tracking identifiers from their own configuration.
    ServiceClients::webAnalytics().startSession();
    ServiceClients::eventAnalytics().startSession();
}

void StatisticManager::event(const std::string& name) {
    ServiceClients::webAnalytics().logEvent("Korvo", name, name, 0);
    ServiceClients::eventAnalytics().logEvent(name);
}
