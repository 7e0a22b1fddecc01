/*
 * Drives the shared Director by hand, so a test decides when each frame happens. Input goes into
 * the Director's queue and waits there until step() runs a frame; callbacks planned with at() run
 * just before their frame and can still queue input for it. Log lines arrive through a sink that
 * points back at the harness. The engine and that sink are global, so two harnesses must not be
 * alive at once.
 */
#include "support/Harness.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/View.h"
#include "engine/events/InputQueue.h"
#include "engine/nodes/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace korvo::test {

using engine::Director;

Harness::Harness(engine::Size design) {
    resetEngine(design);
    // The sink captures `this`, so it must not outlive the harness; the destructor takes it away.
    engine::setLogSink(
        [this](engine::LogLevel level, const std::string& line) {
            // The two lists grow together: entry i of one belongs to entry i of the other.
            _log.push_back(line);
            _levels.push_back(level);
        },
        true);
}

Harness::~Harness() {
    engine::setLogSink({});
    resetEngine();
}

void Harness::resetEngine(engine::Size design) {
    Director* d = Director::getInstance();
    d->reset();
    // Frame and design get the same size, so design points map one to one onto the frame.
    d->getView()->setFrameSize(design.width, design.height);
    d->getView()->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::EXACT_FIT);
}

engine::Scene* Harness::run(engine::Scene* scene) {
    Director::getInstance()->replaceScene(scene);
    return scene;
}

engine::Scene* Harness::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

uint64_t Harness::frame() const {
    return Director::getInstance()->getTotalFrames();
}

void Harness::step(int frames) {
    Director* d = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        // The number of the frame about to run: after 17 frames, plans for 18 are due.
        uint64_t next = d->getTotalFrames() + 1;
        auto [first, last] = _planned.equal_range(next);
        // Due callbacks are moved out and erased before any runs, so a callback may call at()
        // without disturbing this loop. Those for the same frame run in the order they were
        // planned.
        std::vector<std::function<void()>> due;
        for (auto it = first; it != last; ++it)
            due.push_back(std::move(it->second));
        _planned.erase(first, last);
        for (auto& fn : due)
            fn();
        d->stepFrame();
    }
}

bool Harness::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Asked before each step, so a condition that already holds costs no frame; the final
        // check covers the last step.
        if (done()) return true;
        step();
    }
    return done();
}

void Harness::touchDown(engine::Vec2 p, int id) {
    Director::getInstance()->getInputQueue().touchBegan(id, p);
}
void Harness::touchMove(engine::Vec2 p, int id) {
    Director::getInstance()->getInputQueue().touchMoved(id, p);
}
void Harness::touchUp(engine::Vec2 p, int id) {
    Director::getInstance()->getInputQueue().touchEnded(id, p);
}
void Harness::touchCancel(engine::Vec2 p, int id) {
    Director::getInstance()->getInputQueue().touchCancelled(id, p);
}

void Harness::tap(engine::Vec2 p, int id) {
    touchDown(p, id);
    // Separates press and release, so they are delivered in different frames.
    step();
    touchUp(p, id);
}

void Harness::keyPress(engine::KeyCode key) {
    Director::getInstance()->getInputQueue().keyPressed(key);
}
void Harness::keyRelease(engine::KeyCode key) {
    Director::getInstance()->getInputQueue().keyReleased(key);
}

void Harness::keyTap(engine::KeyCode key) {
    keyPress(key);
    step();
    keyRelease(key);
}

void Harness::at(uint64_t frameNumber, std::function<void()> fn) {
    // Only an exact match with the next frame number runs a plan, so the number must be greater
    // than frame() at the time of the call.
    _planned.emplace(frameNumber, std::move(fn));
}

bool Harness::logged(const std::string& part) const {
    for (const std::string& line : _log)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

std::size_t Harness::countLogged(engine::LogLevel level) const {
    std::size_t n = 0;
    for (engine::LogLevel l : _levels)
        if (l >= level) ++n;
    return n;
}

std::string Harness::dataDir() {
    const char* dir = std::getenv("KORVO_DATA_DIR");
    return dir ? dir : "";
}

bool Harness::dataFileExists(const std::string& name) {
    std::error_code ec;
    // The error_code form answers false on failure where the other would throw.
    return std::filesystem::exists(std::filesystem::path(dataDir()) / name, ec);
}

std::string Harness::readDataFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(dataDir()) / name, std::ios::binary);
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace korvo::test
