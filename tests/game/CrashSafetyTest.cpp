// The game killed at random moments while it records progress, opens skins and writes
// settings: after every kill each file still parses and everything acknowledged before the
// kill is there at the next start.
#include "support/GameTestEnv.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using gametest::GameTest;

namespace {

// The n-th change a child makes; n counts on from run to run, so every change stays
// checkable: levels only gain diamonds, skins only open, the counter only grows.
struct Change {
    enum Kind { Level, Skin, Setting } kind;
    std::string name;
    int value;
};

Change changeNumber(int n) {
    const int k = n / 3;
    switch (n % 3) {
    case 0:
        return {Change::Level, GameManager::getLevelName(k % 40 / 10 + 1, k % 10 + 1), 1 + k / 40 % 3};
    case 1:
        return {Change::Skin, "hero" + std::to_string(2 + k % 24), 0};
    default:
        return {Change::Setting, "changesMade", n};
    }
}

void make(GameManager* gm, const Change& c) {
    switch (c.kind) {
    case Change::Level:
        gm->setStatusForLevel(c.name, "complete", c.value);
        break;
    case Change::Skin:
        gm->openSkin(c.name);
        break;
    case Change::Setting:
        UserDefault::getInstance()->setIntegerForKey(c.name, c.value);
        UserDefault::getInstance()->flush();
        break;
    }
}

int killRuns() {
    // CI runs the thousand kills; a longer hunt sets more.
    const char* env = std::getenv("KORVO_KILL_RUNS");
    return env ? std::max(1, std::atoi(env)) : 1000;
}

class CrashSafetyTest : public GameTest {
  protected:
    // What the changes acknowledged so far must have left.
    struct Expected {
        std::map<std::string, int> levels; // the fewest diamonds each level must show
        std::set<std::string> skins;
        int counter = -1;
        void add(const Change& c) {
            if (c.kind == Change::Level) levels[c.name] = std::max(levels[c.name], c.value);
            if (c.kind == Change::Skin) skins.insert(c.name);
            if (c.kind == Change::Setting) counter = c.value;
        }
    };
    std::vector<std::string> playerFiles() const {
        return {savePath(), skinsPath(), UserDefault::getInstance()->getFilePath()};
    }
};

} // namespace

TEST_F(CrashSafetyTest, KillsAtRandomMomentsLoseNothingAcknowledged) {
    AudioEngine::getInstance()->setBackend(std::make_unique<NullAudioBackend>()); // no sound threads to fork
    std::mt19937 rng(20261224);
    const int runs = killRuns();
    int made = 0;      // changes acknowledged over all runs
    int emptyRuns = 0; // kills that came before the child changed anything
    Expected expected;
    GameManager* gm = relaunch();
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int first = made;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            setLogSink([](LogLevel, const std::string&) {}, false);
            for (int n = first;; ++n) {
                make(gm, changeNumber(n));
                const char done = 1;
                if (write(fds[1], &done, 1) != 1) _exit(2);
            }
        }
        close(fds[1]);
        // A few finished changes, then a moment into the next: a change takes a few
        // milliseconds (the disk is flushed twice), so the kill lands anywhere inside one.
        const int waitFor = std::uniform_int_distribution<int>(0, 4)(rng);
        int acknowledged = 0;
        char b;
        while (acknowledged < waitFor && read(fds[0], &b, 1) == 1)
            ++acknowledged;
        usleep(std::uniform_int_distribution<int>(0, 6000)(rng));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &b, 1) == 1)
            ++acknowledged;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";
        if (acknowledged == 0) ++emptyRuns;
        for (int n = first; n < first + acknowledged; ++n)
            expected.add(changeNumber(n));
        made = first + acknowledged;

        for (const std::string& path : playerFiles()) {
            if (!exists(path)) continue;
            plist::ParseResult parsed = plist::parseFile(path);
            EXPECT_TRUE(parsed.ok && parsed.root.getType() == Value::Type::MAP)
                << path << ": " << parsed.error;
        }
        logText.clear();
        gm = relaunch();
        EXPECT_EQ(logText.find("moved aside"), std::string::npos) << logText;
        for (const auto& [name, value] : expected.levels) {
            EXPECT_EQ(gm->getStatusForLevel(name), "complete") << name;
            EXPECT_GE(gm->getValueFromLevel(name), value) << name;
        }
        for (const std::string& skin : expected.skins)
            EXPECT_TRUE(gm->isOpenSkin(skin)) << skin;
        EXPECT_GE(UserDefault::getInstance()->getIntegerForKey("changesMade", -1), expected.counter);
        if (HasFailure()) break;
    }
    std::printf("kills: %d, changes acknowledged before them: %d\n", runs, made);
    EXPECT_LT(emptyRuns, runs / 2) << "most kills should come while the child is changing files";
}
