// Analytics: both clients get every event, sessions start once, the local logs are one line
// per event.
#include "platform/services/LocalAnalyticsClients.h"

#include "support/ServicesTestEnv.h"

#include <fstream>
#include <sstream>

using servicestest::ServicesTest;

namespace {

struct Record {
    std::vector<std::string> lines;
};
struct FakeWeb : WebAnalyticsClient {
    Record* r;
    explicit FakeWeb(Record* rec) : r(rec) {}
    void startSession() override { r->lines.push_back("web session"); }
    void logEvent(const std::string& c, const std::string& a, const std::string& l, long v) override {
        r->lines.push_back("web " + c + "|" + a + "|" + l + "|" + std::to_string(v));
    }
};
struct FakeEvents : EventAnalyticsClient {
    Record* r;
    explicit FakeEvents(Record* rec) : r(rec) {}
    void startSession() override { r->lines.push_back("events session"); }
    void logEvent(const std::string& name) override { r->lines.push_back("events " + name); }
};

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

class StatisticManagerTest : public ServicesTest {};

TEST_F(StatisticManagerTest, EventGoesToBothClientsAfterSessionsStartedOnce) {
    Record rec;
    ServiceClients::setWebAnalytics(std::make_unique<FakeWeb>(&rec));
    ServiceClients::setEventAnalytics(std::make_unique<FakeEvents>(&rec));
    StatisticManager::shared()->event("LevelComplete 12");
    StatisticManager::shared()->event("LevelFailder 3");
    EXPECT_EQ(rec.lines, (std::vector<std::string>{
                             "web session", "events session", "web Korvo|LevelComplete 12|LevelComplete 12|0",
                             "events LevelComplete 12", "web Korvo|LevelFailder 3|LevelFailder 3|0",
                             "events LevelFailder 3"}));
}

TEST_F(StatisticManagerTest, LocalClientsAppendOneLinePerEventToTheirOwnFiles) {
    StatisticManager::shared()->event("LevelComplete 12");
    StatisticManager::shared()->event("odd\nname\twith breaks");
    StatisticManager::resetSharedForTests();
    StatisticManager::shared(); // the same clients: no second session
    platform::LocalWebAnalyticsClient web;
    platform::LocalEventAnalyticsClient events;
    auto webLines = readLines(web.getFile().getFilePath());
    auto eventLines = readLines(events.getFile().getFilePath());
    ASSERT_EQ(webLines.size(), 3u);
    ASSERT_EQ(eventLines.size(), 3u);
    auto fields = [](const std::string& line) {
        std::vector<std::string> f;
        std::stringstream in(line);
        for (std::string part; std::getline(in, part, '\t');)
            f.push_back(part);
        return f;
    };
    EXPECT_EQ(fields(webLines[0]).at(1), "session");
    EXPECT_EQ(fields(webLines[1]), (std::vector<std::string>{fields(webLines[1])[0], "event", "Korvo",
                                                             "LevelComplete 12", "LevelComplete 12", "0"}));
    EXPECT_EQ(fields(eventLines[1]).at(2), "LevelComplete 12");
    EXPECT_EQ(fields(eventLines[2]).at(2), "odd name with breaks");
    EXPECT_EQ(fields(webLines[1])[0].size(), 20u) << "a UTC time stamp leads each line";
}

} // namespace
