// The built game as a player or a script starts it: command line, headless screenshots,
// tape replay and recording. Every run gets its own data folder, so no real save is touched.
#include "platform/InputTape.h"
#include "support/PlistFixtures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out, err;
    // The last line written to standard output.
    std::string lastLine() const {
        std::istringstream in(out);
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return last;
    }
};

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class HostRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* base = std::getenv("KORVO_DATA_DIR");
        std::string tmpl = std::string(base ? base : "/tmp") + "/hostrun-XXXXXX";
        dir = mkdtemp(tmpl.data());
        ASSERT_TRUE(fs::exists(binary)) << binary << " is not built";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the game with `args` (plus its own data folder unless `withDataDir` is false).
    RunResult korvo(const std::vector<std::string>& args, bool withDataDir = true) {
        std::string cmd = quoted(binary.string());
        if (withDataDir) cmd += " --data-dir " + quoted((dir / "data").string());
        for (const std::string& a : args)
            cmd += " " + quoted(a);
        const fs::path errFile = dir / "stderr.txt";
        cmd += " 2>" + quoted(errFile.string());
        RunResult r;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return r;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
            r.out.append(buf, n);
        const int status = pclose(pipe);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = readAll(errFile);
        return r;
    }

    fs::path dir;
    const fs::path binary = fs::path(KORVO_BINARY_DIR) / "korvo";
};

TEST_F(HostRun, HeadlessScreenshotIsAPictureOfTheFirstSceneAtTheWindowSize) {
    struct Case {
        std::vector<std::string> size;
        int w, h;
    } cases[] = {{{}, 1136, 640}, {{"--window", "800x600"}, 800, 600}};
    for (const Case& c : cases) {
        const fs::path shot = dir / ("shot" + std::to_string(c.w) + ".png");
        std::vector<std::string> args{"--headless", "--frames", "5", "--screenshot", shot.string()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        const RunResult r = korvo(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        SDL_Surface* png = IMG_Load(shot.c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        EXPECT_EQ(png->w, c.w);
        EXPECT_EQ(png->h, c.h);
        // The splash picture, not an empty frame: sample a coarse grid of colours.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
        ASSERT_NE(rgba, nullptr);
        std::set<Uint32> colours;
        for (int y = 0; y < rgba->h; y += rgba->h / 8)
            for (int x = 0; x < rgba->w; x += rgba->w / 8)
                colours.insert(static_cast<const Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x]);
        EXPECT_GT(colours.size(), 4u) << "the screenshot is nearly one colour";
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(png);
    }
    const RunResult bad =
        korvo({"--headless", "--frames", "1", "--screenshot", (dir / "no/such/folder/x.png").string()});
    EXPECT_EQ(bad.exitCode, 1) << "a screenshot that could not be written is a failed run";
    EXPECT_NE(bad.err.find("screenshot"), std::string::npos) << bad.err;
}

TEST_F(HostRun, HelpVersionAndBadOptions) {
    const RunResult help = korvo({"--help"}, false);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--screenshot", "--window", "--replay", "--record"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const RunResult version = korvo({"--version"}, false);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("korvo ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find(" (commit "), std::string::npos) << version.out;

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--bogus"}, 2, "--bogus"},
        {{"--frames"}, 2, "--frames"},
        {{"--frames", "ten"}, 2, "ten"},
        {{"--window", "10"}, 2, "--window"},
        {{"--speed", "60"}, 2, "--speed"},
        {{"--replay", (dir / "missing.tape").string()}, 2, "missing.tape"},
        // Refused at launch, once the game knows its levels and scenes.
        {{"--headless", "--level", "W09 L01"}, 1, "W09 L01"},
        {{"--headless", "--scene", "nowhere"}, 1, "nowhere"},
    };
    for (const Case& c : cases) {
        const RunResult r = korvo(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0];
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args[0] << ": " << r.err;
    }
    EXPECT_NE(korvo({"--bogus"}).err.find("usage:"), std::string::npos) << "a usage error shows the usage";
}

// What a new player or a script gets wrong first: each is refused with a message naming what
// was wrong and a failing exit code, never a black window that exits 0.
TEST_F(HostRun, StartUpMistakesAreRefusedWithAClearMessage) {
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "wrong" / "res");
    fs::create_directories(dir / "a-folder.tape");
    writeFile(dir / "garbage.tape", "12 down\n\x1b[31m\x01\xff\xfe up\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{"--res-dir", (dir / "nowhere").string()}, 2, "does not exist"},
        {{"--res-dir", (dir / "empty").string()}, 2, "holds no game resources"},
        {{"--res-dir", (dir / "wrong").string()}, 2, "holds no game resources"},
        {{"--res-dir", (dir / "garbage.tape").string()}, 2, "is not a folder"},
        {{"--headless", "--level", "5-1"}, 1, "'5-1'"},
        {{"--headless", "--level", "-1--1"}, 1, "'-1--1'"},
        {{"--replay", (dir / "a-folder.tape").string()}, 2, "is a folder"},
        {{"--replay", (dir / "garbage.tape").string()}, 2, "line 2: '\\x1b[31m\\x01\\xff\\xfe'"},
    };
    for (const Case& c : cases) {
        const RunResult r = korvo(c.args);
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw bytes from a bad file reach the terminal";
        EXPECT_EQ(r.out, "");
    }
}

// Standard output carries the result line only; the log, the physics library's chatter
// included, goes to standard error, and its debug lines only with --verbose.
TEST_F(HostRun, StandardOutputHoldsOnlyTheResultLine) {
    const std::string tape = (fs::path(KORVO_SOURCE_DIR) / "tapes" / "W01L01.tape").string();
    const RunResult quiet = korvo({"--headless", "--level", "1-1", "--replay", tape});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.out.rfind("result: finish", 0), 0u) << quiet.out;
    EXPECT_EQ(std::count(quiet.out.begin(), quiet.out.end(), '\n'), 1) << quiet.out;
    EXPECT_EQ(quiet.err.find("[debug]"), std::string::npos) << quiet.err;
    const RunResult verbose = korvo({"--headless", "--level", "1-1", "--replay", tape, "--verbose"});
    EXPECT_EQ(verbose.out, quiet.out);
    EXPECT_NE(verbose.err.find("[debug]"), std::string::npos) << verbose.err;

    // --hash adds the final state's fingerprint, the same in every process.
    const RunResult hashed = korvo({"--headless", "--level", "1-1", "--replay", tape, "--hash"});
    EXPECT_EQ(hashed.out.rfind(quiet.out, 0), 0u) << hashed.out;
    EXPECT_EQ(hashed.lastLine().rfind("state: ", 0), 0u) << hashed.out;
    EXPECT_EQ(korvo({"--headless", "--level", "1-1", "--replay", tape, "--hash"}).out, hashed.out);
}

// Each kind of resource missing or damaged, in a copy of the resource tree: the run ends as
// it should, the log names the file, and the game goes on with its fallback (nothing drawn
// for a picture, the system's font, an empty level between walls, the keys for texts).
// Sounds are the mixer's (SdlMixerBackendTest): a headless run opens none.
TEST_F(HostRun, AMissingOrDamagedResourceIsNamedAndTheGameGoesOn) {
    const struct {
        const char* file;
        const char* level;  // one that uses the file, played from its tape
        const char* result; // how the run's result line starts
    } cases[] = {
        {"res/ipad/newThemes/gamma_00/bg.png", "W01L01", "result: finish"},
        {"res/ipad/hero1.png", "W01L01", "result: finish"},
        {"res/fonts/impact.ttf", "W01L01", "result: finish"},
        {"res/ipad/newThemes/elements/ice/icePlatform.plist", "W02L03", "result: finish"},
        {"res/json/diamond.json", "W01L01", "result: finish"},
        {"res/ipad/newThemes/elements/diamond/diamond.atlas", "W01L01", "result: finish"},
        {"res/languages/Localized_en", "W01L01", "result: finish"},
        {"res/plists/skyLadder_levelDict.plist", "W01L01", "result: unfinished"},
    };
    for (const auto& c : cases) {
        for (const bool garbage : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (garbage ? " damaged" : " missing"));
            const fs::path root = dir / "res-copy";
            fs::remove_all(root);
            fs::create_directories(root);
            // Links to the real files, folder by folder: only the damaged one is a file of its own.
            const fs::path real = fs::absolute(fs::path(KORVO_TEST_RES_DIR) / "res");
            for (const auto& entry : fs::recursive_directory_iterator(real)) {
                const fs::path to = root / "res" / fs::relative(entry.path(), real);
                if (entry.is_directory()) {
                    fs::create_directories(to);
                } else {
                    fs::create_directories(to.parent_path());
                    fs::create_symlink(entry.path(), to);
                }
            }
            fs::remove(root / c.file);
            // Every start needs a level dictionary: without one the folder is refused (above).
            if (garbage || std::string(c.file).find("levelDict") != std::string::npos)
                writeFile(root / c.file, std::string("\x89PNG garbage\0\xff{\"not\": [", 22));
            const std::string level = std::string(c.level).substr(2, 1) + "-" +
                                      std::to_string(std::stoi(std::string(c.level).substr(4)));
            const std::string tape =
                (fs::path(KORVO_SOURCE_DIR) / "tapes" / (std::string(c.level) + ".tape")).string();
            const RunResult r =
                korvo({"--res-dir", root.string(), "--headless", "--level", level, "--replay", tape});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.lastLine().rfind(c.result, 0), 0u) << r.out;
            const std::string name = fs::path(c.file).filename().string();
            EXPECT_NE(r.err.find(name), std::string::npos) << "the log names the file\n" << r.err;
        }
    }
}

TEST_F(HostRun, ReplayingAShippedTapeFinishesTheLevelAndSavesInTheDataFolderOnly) {
    const fs::path tape = fs::path(KORVO_SOURCE_DIR) / "tapes" / "W01L02.tape";
    const RunResult r = korvo({"--headless", "--level", "W01 L02", "--replay", tape.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.lastLine().rfind("result: finish diamonds: 3 ", 0), 0u) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data" / "KorvoLevelsSave.plist"))
        << "the finished level is saved where asked";

    // Without the taps the hero never gets there.
    const RunResult idle = korvo({"--headless", "--level", "W01 L02", "--frames", "240"});
    EXPECT_EQ(idle.lastLine().find("result: finish"), std::string::npos) << idle.out;
}

TEST_F(HostRun, ATapeEndsAlikeAtEverySpeedAndInPracticeSaysSoAndSavesNothing) {
    const fs::path tape = fs::path(KORVO_SOURCE_DIR) / "tapes" / "W01L01.tape";
    const std::vector<std::string> replay{"--headless", "--level", "1-1", "--replay", tape.string()};
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), replay.begin(), replay.end());
        return korvo(extra).lastLine();
    };
    const std::string full = with({});
    ASSERT_EQ(full.rfind("result: finish diamonds: 3 frames: ", 0), 0u) << full;
    for (const char* speed : {"85", "70", "50"})
        EXPECT_EQ(with({"--speed", speed}), full) << speed << " %";

    fs::remove_all(dir / "data");
    const std::string frames = full.substr(full.rfind(' ') + 1);
    EXPECT_EQ(with({"--practice"}), "result: finish practice deaths: 0 frames: " + frames);
    EXPECT_EQ(readAll(dir / "data" / "KorvoLevelsSave.plist").find("<string>complete</string>"),
              std::string::npos)
        << "a practice finish records nothing";
    EXPECT_EQ(with({"--practice", "--frames", "100"}), "result: unfinished practice deaths: 0 frames: 100");

    // The grid's switch left on does not turn a plain replay into practice.
    {
        std::ofstream settings(dir / "data" / "UserDefault.plist");
        settings << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>practiceMode</key><true/></dict></plist>\n";
    }
    EXPECT_EQ(with({}), full);
}

// The window and the language the player left are there at the next start; the command
// line changes them for good, and a headless run never touches the window's.
TEST_F(HostRun, TheWindowAndTheLanguageComeBackAsThePlayerLeftThem) {
    auto shotSize = [&](const std::vector<std::string>& extra) {
        const fs::path shot = dir / "window.png";
        std::vector<std::string> args{"--frames", "3", "--screenshot", shot.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = korvo(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        SDL_Surface* png = IMG_Load(shot.c_str());
        std::string size = png ? std::to_string(png->w) + "x" + std::to_string(png->h) : "none";
        if (png) SDL_FreeSurface(png);
        return size;
    };
    EXPECT_EQ(shotSize({"--window", "900x600"}), "900x600");
    EXPECT_EQ(shotSize({}), "900x600") << "the size the last window had";
    ASSERT_EQ(korvo({"--headless", "--window", "640x480", "--frames", "1"}).exitCode, 0);
    EXPECT_EQ(shotSize({}), "900x600") << "a headless run leaves the window's size alone";
    // The dummy display is 1024x768: a fullscreen window fills it, and stays fullscreen.
    EXPECT_EQ(shotSize({"--fullscreen"}), "1024x768");
    EXPECT_EQ(shotSize({}), "1024x768");

    const std::string settings = (dir / "data" / "UserDefault.plist").string();
    ASSERT_EQ(korvo({"--headless", "--frames", "1", "--language", "fr"}).exitCode, 0);
    EXPECT_NE(readAll(settings).find("<string>fr</string>"), std::string::npos);
    const RunResult unknown = korvo({"--headless", "--frames", "1", "--language", "nl"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("no texts in the language 'nl'; there are de, en, es, fr, it, ru"),
              std::string::npos)
        << unknown.err;
    EXPECT_NE(readAll(settings).find("<string>fr</string>"), std::string::npos)
        << "a refused language changes nothing";
    ASSERT_EQ(korvo({"--headless", "--frames", "1", "--language", "auto"}).exitCode, 0);
    EXPECT_EQ(readAll(settings).find("<key>language</key>"), std::string::npos) << "auto forgets the choice";
}

TEST_F(HostRun, RecordingWritesATapeThatLoadsAgain) {
    const fs::path tape = dir / "recorded.tape";
    const RunResult r =
        korvo({"--headless", "--level", "W01 L01", "--frames", "30", "--record", tape.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string error;
    auto loaded = platform::InputTape::load(tape.string(), &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_TRUE(loaded->events.empty()) << "a headless run has no player";
    EXPECT_NE(readAll(tape).find("level W01 L01"), std::string::npos)
        << "the tape says which level it is for";

    // And that tape replays (to no result, as nobody tapped).
    const RunResult replay =
        korvo({"--headless", "--level", "W01 L01", "--replay", tape.string(), "--frames", "60"});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(replay.lastLine().rfind("result: ", 0), 0u) << replay.out;

    const RunResult bad =
        korvo({"--headless", "--frames", "1", "--record", (dir / "no/such/x.tape").string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("tape"), std::string::npos) << bad.err;
}

} // namespace

namespace {

Uint32 pixelAt(SDL_Surface* rgba, int x, int y) {
    return static_cast<const Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x];
}

TEST_F(HostRun, PicturesAtChosenFramesAndBarsAroundShapesOutsideTheRange) {
    const fs::path early = dir / "early.png", late = dir / "late.png";
    const RunResult r = korvo({"--headless", "--window", "2520x1080", "--screenshot", late.string() + "@20",
                               "--screenshot", early.string() + "@2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const fs::path& p : {early, late}) {
        SDL_Surface* png = IMG_Load(p.c_str());
        ASSERT_NE(png, nullptr) << p << ": " << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
        EXPECT_EQ(rgba->w, 2520) << "the picture is the whole window, bars included";
        // 21:9 shows the game at 2:1 (2160 wide) in the middle, black bars of 180 at the sides.
        EXPECT_EQ(pixelAt(rgba, 90, 540) & 0xffffff, 0u);
        EXPECT_EQ(pixelAt(rgba, 2520 - 90, 540) & 0xffffff, 0u);
        EXPECT_NE(pixelAt(rgba, 1260, 540) & 0xffffff, 0u) << "the game is drawn inside the bars";
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(png);
    }
    const RunResult tooLate =
        korvo({"--headless", "--replay", (fs::path(KORVO_SOURCE_DIR) / "tapes" / "W01L02.tape").string(),
               "--level", "W01 L02", "--screenshot", (dir / "never.png").string() + "@90000"});
    EXPECT_EQ(tooLate.exitCode, 1) << "a picture the run never reached is a failed run";
    EXPECT_NE(tooLate.err.find("never.png"), std::string::npos) << tooLate.err;
}

TEST_F(HostRun, AReplayWithAFrameCountKeepsRunningAfterTheLevelEnds) {
    const fs::path tape = fs::path(KORVO_SOURCE_DIR) / "tapes" / "W01L02.tape";
    const RunResult once = korvo({"--headless", "--level", "W01 L02", "--replay", tape.string()});
    ASSERT_EQ(once.lastLine().rfind("result: finish diamonds: 3 frames: ", 0), 0u) << once.out;
    const uint64_t end = std::stoull(once.lastLine().substr(once.lastLine().rfind(' ') + 1));
    const fs::path after = dir / "after.png";
    const RunResult longer = korvo({"--headless", "--level", "W01 L02", "--replay", tape.string(), "--frames",
                                    std::to_string(end + 60), "--screenshot", after.string()});
    ASSERT_EQ(longer.exitCode, 0) << longer.err;
    EXPECT_EQ(longer.lastLine(), once.lastLine()) << "the result is still the level's";
    EXPECT_TRUE(fs::exists(after)) << "the picture is of what followed the level's end";
}

// Measuring each frame makes a headless run draw every one; what is played stays the same.
TEST_F(HostRun, FrameWorkIsWrittenPerFrameAndChangesNothingPlayed) {
    const fs::path tape = fs::path(KORVO_SOURCE_DIR) / "tapes" / "W01L01.tape";
    // Two seconds: drawing every frame in software is slow, and the first taps come by then.
    const std::vector<std::string> replay{"--headless",  "--level",  "1-1", "--replay",
                                          tape.string(), "--frames", "120", "--hash"};
    // Drawing sorts children in place; the state line must not see that, so the run drawn
    // every frame is compared with one that draws nothing.
    const RunResult plain = korvo(replay);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const fs::path work = dir / "frames.txt";
    std::vector<std::string> measured = replay;
    measured.insert(measured.end(), {"--frame-work", work.string()});
    const RunResult timed = korvo(measured);
    ASSERT_EQ(timed.exitCode, 0) << timed.err;
    EXPECT_EQ(timed.out, plain.out) << "the result and the state line";

    std::ifstream in(work);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.rfind("# frame ", 0), 0u) << line;
    uint64_t expected = 1, frame = 0;
    double step = 0, draw = 0;
    long long shown = 0;
    while (in >> frame >> step >> draw >> shown) {
        ASSERT_EQ(frame, expected++) << "one line per frame, in order";
        EXPECT_GT(draw, 0) << "frame " << frame << " was drawn";
        EXPECT_GT(shown, 0) << "frame " << frame;
    }
    EXPECT_EQ(expected - 1, 120u) << "every frame of the run";

    const RunResult unwritable =
        korvo({"--headless", "--frames", "2", "--frame-work", (dir / "no/such/folder/w.txt").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("w.txt"), std::string::npos) << unwritable.err;
}

// A save with the first level finished with three diamonds, as the game writes it.
std::string saveWithProgress() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                      "<key>levels</key>\n<array>\n";
    for (int i = 0; i < 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "W%02d L%02d", i / 10 + 1, i % 10 + 1);
        const char* status = i == 0 ? "complete" : i % 10 == 0 || i == 1 ? "open" : "closed";
        xml += std::string("<dict><key>name</key><string>") + name + "</string><key>status</key><string>" +
               status + "</string><key>value</key><integer>" + (i == 0 ? "3" : "0") + "</integer></dict>\n";
    }
    return xml + "</array>\n</dict>\n</plist>\n";
}

// Each damaged save, with the good backup beside it: the game starts, keeps the damaged file
// aside for the player and puts the backup back, which stays as it was.
TEST_F(HostRun, ADamagedSaveNeverStopsTheGameAndTheBackupIsPutBack) {
    const std::string good = saveWithProgress();
    const struct {
        const char* what;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"key holding NUL", [](const fs::path& p) { writeFile(p, korvo::test::binaryWithNulInUtf16Key()); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"an I/O error", [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); }},
        {"far too large", [&](const fs::path& p) { writeFile(p, std::string(5u << 20, ' ') + good); }},
        {"missing", [](const fs::path&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = dir / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        const fs::path save = data / "KorvoLevelsSave.plist";
        writeFile(save.string() + ".bak", good);
        c.damage(save);

        const RunResult r = korvo({"--headless", "--level", "1-1", "--frames", "30"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(readAll(save), good) << "the backup is put back";
        EXPECT_EQ(readAll(save.string() + ".bak"), good) << "and is itself unchanged";
        if (std::string(c.what) != "missing")
            EXPECT_TRUE(fs::exists(fs::symlink_status(save.string() + ".corrupt"))) << r.err;
    }
}

// Numbers far outside what a save means are read as what they can mean, not as damage.
TEST_F(HostRun, AHugeDiamondCountIsReadWithoutSettingTheSaveAside) {
    std::string save = saveWithProgress();
    save.replace(save.find("<integer>3</integer>"), 20, "<integer>18446744073709551615</integer>");
    fs::create_directories(dir / "data");
    writeFile(dir / "data" / "KorvoLevelsSave.plist", save);
    const RunResult r = korvo({"--headless", "--level", "1-1", "--frames", "30"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "KorvoLevelsSave.plist.corrupt"));
}

// A data folder that cannot be made (here: below a file) is named with the reason at start,
// and the game plays without saving rather than failing.
TEST_F(HostRun, AFolderThatCannotHoldTheDataIsNamedWithTheReason) {
    writeFile(dir / "a-file", "x");
    const std::string data = (dir / "a-file" / "data").string();
    const RunResult r = korvo({"--data-dir", data, "--headless", "--level", "1-1", "--frames", "30"}, false);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("cannot create the data folder " + data + "/: Not a directory"), std::string::npos)
        << r.err;
}

TEST_F(HostRun, ARelativeResourceFolderLoadsSkeletonsToo) {
    const std::string relative = fs::relative(KORVO_TEST_RES_DIR, fs::current_path()).string();
    ASSERT_FALSE(relative.empty());
    ASSERT_NE(relative[0], '/');
    const RunResult r = korvo({"--res-dir", relative, "--headless", "--level", "1-1", "--frames", "30"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("skeleton:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
}

} // namespace
