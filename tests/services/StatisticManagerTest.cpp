// Analytics: both clients get every event, sessions start once, the local logs are one line
// per event.
#include "platform/services/LocalAnalyticsClients.h"

#include "support/ServicesTestEnv.h"

#include <fstream>
#include <sstream>

using servicestest::ServicesTest;

namespace {

// Both fakes write to one list, which makes the order between the two clients visible and not just
// the order within each.
struct Record {
    std::vector<std::string> lines;
};
// Joins the four arguments with bars, the value last, so that a whole event can be compared as one
// string.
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

// Gives an empty list when the file cannot be opened, so a missing log shows up as a failed
// comparison.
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
    // Both fakes have to be in place before the first shared() call, or the session starts would
    // go to other clients.
    ServiceClients::setWebAnalytics(std::make_unique<FakeWeb>(&rec));
    ServiceClients::setEventAnalytics(std::make_unique<FakeEvents>(&rec));
    StatisticManager::shared()->event("LevelComplete 12");
    StatisticManager::shared()->event("LevelFailder 3");
    // Each event makes a pair of lines, web first. The web client gets the event name twice, as
    // action and as label, with the value 0, and the second event brings no further session lines.
    EXPECT_EQ(rec.lines, (std::vector<std::string>{
                             "web session", "events session", "web Korvo|LevelComplete 12|LevelComplete 12|0",
                             "events LevelComplete 12", "web Korvo|LevelFailder 3|LevelFailder 3|0",
                             "events LevelFailder 3"}));
}

TEST_F(StatisticManagerTest, LocalClientsAppendOneLinePerEventToTheServicesLog) {
    StatisticManager::shared()->event("LevelComplete 12");
    StatisticManager::shared()->event("odd\nname\twith breaks");
    StatisticManager::resetSharedForTests();
    StatisticManager::shared(); // the same clients: no second session
    // Made only to ask for the path of the log; the events above were written by the clients
    // already in use.
    platform::LocalWebAnalyticsClient web;
    EXPECT_EQ(web.getFile().getFilePath(), dir + platform::kServicesLogFile);
    // Splits at tabs, the separator of the log's fields.
    auto fields = [](const std::string& line) {
        std::vector<std::string> f;
        std::stringstream in(line);
        for (std::string part; std::getline(in, part, '\t');)
            f.push_back(part);
        return f;
    };
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : readLines(web.getFile().getFilePath())) {
        auto f = fields(line);
        // The time differs on every run, so only its length is checked, and the field is then left
        // out of the comparison.
        EXPECT_EQ(f.at(0).size(), 20u) << "a UTC time stamp leads each line";
        lines.push_back(std::vector<std::string>(f.begin() + 1, f.end()));
    }
    using L = std::vector<std::string>;
    // The newline and the tab in the odd name have each become a space. Kept as they were, they
    // would split one event into two lines and shift its fields.
    EXPECT_EQ(lines,
              (std::vector<L>{
                  L{"web-analytics", "session"},
                  L{"event-analytics", "session"},
                  L{"web-analytics", "event", "Korvo", "LevelComplete 12", "LevelComplete 12", "0"},
                  L{"event-analytics", "event", "LevelComplete 12"},
                  L{"web-analytics", "event", "Korvo", "odd name with breaks", "odd name with breaks", "0"},
                  L{"event-analytics", "event", "odd name with breaks"},
              }));
}

} // namespace
