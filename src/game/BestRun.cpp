/*
 * Turns a run into a property list and back, and keeps the best one for a key on disk. keep() goes
 * through offer(), which loads the stored run and writes the new one when it wins. Reading, for
 * one run or for all, goes through loadFile(), where fromMap() judges the file so that a bad one
 * gives way to its backup. Nothing is cached here: each call reads the folder afresh.
 */
#include "game/BestRun.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SafeLoad.h"
#include "game/PlayOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace bestrun {
namespace {

// fromMap() accepts exactly this number, so changing it makes the files already stored unusable.
constexpr int kVersion = 1;
// Half an hour of play; a longer run is not kept (its file would pass what a player's file
// may hold), and a file claiming more is damage.
constexpr int kMostFrames = 30 * 60 * 60;

// The keys and value types written here are the ones fromMap() demands, so the two must change
// together.
ValueMap toMap(const BestRun& run) {
    ValueMap m;
    m["version"] = Value(kVersion);
    m["level"] = Value(run.key);
    m["diamonds"] = Value(run.diamonds);
    m["frames"] = Value(run.frames);
    m["skin"] = Value(run.skin);
    ValueVector taps;
    taps.reserve(run.taps.size());
    for (uint32_t f : run.taps)
        taps.push_back(Value(int(f)));
    m["taps"] = Value(std::move(taps));
    m["path"] = Value::data(ghostpath::encode(run.path));
    return m;
}

// An absent entry and one of the wrong type both give null, so the caller needs a single test.
const Value* typed(const ValueMap& m, const char* key, Value::Type type) {
    const Value* v = m.find(key);
    return v && v->getType() == type ? v : nullptr;
}

// The run a file holds, or what is wrong with it.
std::string fromMap(const ValueMap& m, BestRun& run) {
    const Value* version = typed(m, "version", Value::Type::INTEGER);
    if (!version || version->asInt() != kVersion) return "not a run file of this game";
    const Value* level = typed(m, "level", Value::Type::STRING);
    const Value* diamonds = typed(m, "diamonds", Value::Type::INTEGER);
    const Value* frames = typed(m, "frames", Value::Type::INTEGER);
    const Value* skin = typed(m, "skin", Value::Type::STRING);
    const Value* taps = typed(m, "taps", Value::Type::VECTOR);
    const Value* path = typed(m, "path", Value::Type::DATA);
    if (!level || !diamonds || !frames || !skin || !taps || !path) return "a part of the run is missing";
    // `run` is filled while it is being checked; after an error it holds only part of a run and
    // must not be used.
    run.key = level->asString();
    run.diamonds = diamonds->asInt();
    run.frames = frames->asInt();
    run.skin = skin->asString();
    if (run.key.empty()) return "the run names no level";
    if (run.diamonds < 0 || run.diamonds > 3)
        return "the run has " + std::to_string(run.diamonds) + " diamonds";
    if (run.frames <= 0 || run.frames > kMostFrames)
        return "the run lasts " + std::to_string(run.frames) + " frames";
    run.taps.clear();
    int last = 0;
    for (const Value& t : taps->asValueVector()) {
        if (t.getType() != Value::Type::INTEGER) return "a tap is not a frame";
        const int f = t.asInt();
        // Equal neighbours pass: after a tap at 50, another 50 is accepted and 49 is refused.
        // Starting `last` at 0 also refuses negative frames before the cast to uint32_t.
        if (f < last || f > run.frames) return "the taps are out of order";
        run.taps.push_back(uint32_t(f));
        last = f;
    }
    std::string error;
    // A run of 120 frames has 121 samples, as the finishing step has one too; offer() demands the
    // same count.
    auto samples = ghostpath::decode(path->asData(), std::size_t(run.frames) + 1, &error);
    if (!samples) return error;
    run.path = std::move(*samples);
    return {};
}

std::optional<BestRun> loadFile(const std::string& fullPath) {
    // The check can only return a message, so it parses into a throwaway run. The accepted map is
    // parsed again below, where the result needs no test because the same map has just passed.
    SafeLoadResult r = loadValueMapSafely(fullPath, [](const ValueMap& m) {
        BestRun checked;
        return fromMap(m, checked);
    });
    if (r.source == LoadSource::Missing) return std::nullopt;
    BestRun run;
    fromMap(r.map, run);
    return run;
}

std::string folder() {
    return FileUtils::getInstance()->getWritablePath() + kFolder + "/";
}

} // namespace

std::string pathFor(const std::string& key) {
    std::string name;
    for (char c : key)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '@') name += c;
    if (name.empty()) name = "run";
    return folder() + name + ".plist";
}

std::optional<BestRun> load(const std::string& key) {
    auto run = loadFile(pathFor(key));
    // Keys that differ only in dropped characters, such as "W01 L03" and "W01L03", share a file,
    // so the key stored inside decides.
    if (run && run->key != key) {
        logf(LogLevel::Warning, "%s holds the run of \"%s\", not of \"%s\"; it is not used",
             pathFor(key).c_str(), run->key.c_str(), key.c_str());
        return std::nullopt;
    }
    return run;
}

bool offer(const BestRun& run) {
    if (run.key.empty() || run.frames <= 0 || run.path.size() != std::size_t(run.frames) + 1) return false;
    if (run.frames > kMostFrames) {
        logf(LogLevel::Info, "a run of %d frames on %s is too long to keep", run.frames, run.key.c_str());
        return false;
    }
    // A tie keeps the stored run. Three diamonds in 2000 frames replace two in 1500, since
    // diamonds are compared first.
    if (auto stored = load(run.key); stored && !run.beats(*stored)) return false;
    std::error_code ec;
    fs::create_directories(folder(), ec);
    return FileUtils::getInstance()->writeValueMapToFile(toMap(run), pathFor(run.key));
}

std::string keyFor(const std::string& levelName) {
    return levelName + playoptions::speedKeySuffix(playoptions::speedPercent());
}

Times keep(const BestRun& run) {
    Times t;
    // Stands when the run is kept, and also when it is refused with nothing stored. Otherwise the
    // stored run's time replaces it, which can be the longer one if that run has more diamonds.
    t.frames = t.bestFrames = run.frames;
    t.newBest = offer(run);
    if (!t.newBest) {
        if (auto stored = load(run.key)) t.bestFrames = stored->frames;
    }
    return t;
}

std::vector<BestRun> loadAll() {
    // Names are gathered before any file is loaded, because loading may set files aside or restore
    // them in the folder being listed.
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty listing instead of an
    // exception. The extension test passes over the .bak and .corrupt copies.
    for (const auto& e : fs::directory_iterator(folder(), ec))
        if (e.path().extension() == ".plist") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::vector<BestRun> runs;
    for (const std::string& f : files)
        if (auto run = loadFile(f)) runs.push_back(std::move(*run));
    std::sort(runs.begin(), runs.end(), [](const BestRun& a, const BestRun& b) { return a.key < b.key; });
    return runs;
}

std::string formatTime(int frames) {
    // Hundredths of a second, rounded down: 3725 frames give 6208, shown as "01:02.08". A negative
    // count shows as zero.
    const int centis = std::max(0, frames) * 100 / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d.%02d", centis / 6000, centis / 100 % 60, centis % 100);
    return text;
}

} // namespace bestrun
