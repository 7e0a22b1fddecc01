#include "platform/web/WebHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/View.h"
#include "engine/events/InputQueue.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileUtils.h"
#include "game/RunOutcome.h"
#include "platform/Application.h"
#include "platform/FrameClock.h"
#include "platform/InputMapper.h"
#include "platform/InputTape.h"
#include "platform/TapeFeed.h"
#include "platform/services/DesktopServiceClients.h"
#include "platform/web/PageQuery.h"

#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace platform {
namespace {

using engine::LogLevel;

HostOptions gOptions;

// Where the page puts things: the preloaded resource tree (and the shipped tapes) and the
// folder the page keeps in IndexedDB (mounted and loaded before main runs).
constexpr const char* kSaveDir = "/save/";
// The one font the page ships; every family name a label asks for means it.
constexpr const char* kBundledFont = "res/fonts/impact.ttf";

class CanvasView : public engine::View {
  public:
    bool isWindowed() const override { return true; }
};

struct WebRun {
    Application* app = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Surface* software = nullptr; // headless target
    std::unique_ptr<engine::View> view;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<InputMapper> mapper;
    std::optional<InputTape> replay;
    std::optional<TapeFeed> feed;
    std::optional<uint64_t> frameLimit;
    std::optional<std::string> outcome;
    FrameClock clock;
    double lastSeconds = 0;
    bool background = false;
    bool over = false;
    // Figures for the page (and its tests): frames shown, steps run, frames that ran no step
    // or more than one.
    uint64_t shownFrames = 0, steps = 0, idleFrames = 0, catchUpFrames = 0;
    double busySeconds = 0; // spent in the game's part of the frames (steps and drawing)
};

WebRun* gRun = nullptr;

double nowSeconds() {
    return emscripten_get_now() / 1000.0;
}

void drawFrame(WebRun& r) {
    r.renderer->setProjectionFromView(*r.view);
    r.renderer->beginFrame();
    engine::Director::getInstance()->drawScene(*r.renderer);
    r.renderer->endFrame();
    SDL_RenderPresent(r.sdl);
}

// The level's line goes to the console (and to the page's list of lines, see the shell).
void printOutcome(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void publishFigures(const WebRun& r) {
    EM_ASM(
        {
            var k = Module.korvo = Module.korvo || {};
            k.shownFrames = $0;
            k.steps = $1;
            k.idleFrames = $2;
            k.catchUpFrames = $3;
            k.busyMs = $4;
            if (k.firstFrameAt == null && $0 > 0) k.firstFrameAt = performance.now();
        },
        double(r.shownFrames), double(r.steps), double(r.idleFrames), double(r.catchUpFrames),
        r.busySeconds * 1000.0);
}

void finish(WebRun& r, const std::optional<std::string>& outcome) {
    r.over = true;
    engine::Director* director = engine::Director::getInstance();
    printOutcome(outcome ? *outcome : unfinishedRunOutcome(director->getTotalFrames()));
    EM_ASM({ (Module.korvo = Module.korvo || {}).finished = true; });
}

// Runs the steps that are due and says whether the run has ended.
bool runSteps(WebRun& r, int count) {
    engine::Director* director = engine::Director::getInstance();
    engine::InputQueue& queue = director->getInputQueue();
    for (int i = 0; i < count; ++i) {
        if (r.feed) r.feed->feed(director->getTotalFrames(), queue);
        director->stepFrame();
        ++r.steps;
        if (auto line = takeRunOutcome()) {
            // The first level that ends decides the run's result line; an explicit frame count
            // keeps going (to look at what follows), else an unattended run is over.
            if (!r.outcome) r.outcome = line;
            if ((r.replay || gOptions.headless) && !gOptions.frames) {
                finish(r, r.outcome);
                return true;
            }
        }
        if (r.frameLimit && director->getTotalFrames() >= *r.frameLimit) {
            finish(r, r.outcome);
            return true;
        }
        if (director->isEnding()) {
            // The game asked to close; a page cannot close its tab, so it says how to go on.
            r.over = true;
            EM_ASM({
                if (Module.setStatus) Module.setStatus('Korvo has ended. Reload the page to play again.');
            });
            return true;
        }
    }
    return false;
}

void handleEvents(WebRun& r) {
    engine::InputQueue& queue = engine::Director::getInstance()->getInputQueue();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (r.mapper->handle(e, queue)) {
        case HostAction::ToggleFullscreen:
            if (r.window) {
                const bool full = SDL_GetWindowFlags(r.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(r.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
            break;
        case HostAction::Background:
            if (!r.background) {
                r.background = true;
                r.app->applicationDidEnterBackground();
            }
            break;
        case HostAction::Foreground:
            if (r.background) {
                r.background = false;
                r.app->applicationWillEnterForeground();
                r.clock.reset();
            }
            break;
        case HostAction::Quit: // a page is closed by its tab, not by the game
        case HostAction::TogglePhysicsDebug:
        case HostAction::None:
            break;
        }
    }
}

// One animation frame of the browser: the same accumulator as the desktop window turns the
// time since the last frame into whole 1/60 s steps.
void animationFrame() {
    WebRun& r = *gRun;
    if (r.over) {
        emscripten_cancel_main_loop();
        return;
    }
    handleEvents(r);
    const double now = nowSeconds();
    int due = r.clock.advance(now - r.lastSeconds, engine::Director::getInstance()->getGameSpeed());
    r.lastSeconds = now;
    if (!engine::Director::getInstance()->isAnimating()) due = 0;
    if (due == 0) ++r.idleFrames;
    if (due > 1) ++r.catchUpFrames;
    const bool ended = runSteps(r, due);
    drawFrame(r);
    ++r.shownFrames;
    r.busySeconds += nowSeconds() - now;
    publishFigures(r);
    if (ended) emscripten_cancel_main_loop();
}

// Saves live in a copy of IndexedDB in memory: every completed write is sent there at once,
// so closing the tab loses nothing.
void persistSaves(const std::string& path) {
    if (path.rfind(kSaveDir, 0) != 0) return;
    EM_ASM({
        if (Module.korvoPersist) Module.korvoPersist();
    });
}

bool createSurface(WebRun& r, const HostOptions& o) {
    if (o.headless) {
        r.software =
            SDL_CreateRGBSurfaceWithFormat(0, o.windowWidth, o.windowHeight, 32, SDL_PIXELFORMAT_ABGR8888);
        r.sdl = r.software ? SDL_CreateSoftwareRenderer(r.software) : nullptr;
        r.view = std::make_unique<engine::View>();
    } else {
        r.window = SDL_CreateWindow("Korvo", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, o.windowWidth,
                                    o.windowHeight, 0);
        if (!r.window) {
            engine::logf(LogLevel::Error, "cannot make the canvas: %s", SDL_GetError());
            return false;
        }
        r.sdl = SDL_CreateRenderer(r.window, -1, SDL_RENDERER_ACCELERATED);
        if (!r.sdl) {
            engine::logf(LogLevel::Warning, "no WebGL renderer (%s); drawing in software", SDL_GetError());
            r.sdl = SDL_CreateRenderer(r.window, -1, SDL_RENDERER_SOFTWARE);
        }
        // The canvas keeps the game's shape; the page scales it into the window with bars.
        if (r.sdl) SDL_RenderSetLogicalSize(r.sdl, o.windowWidth, o.windowHeight);
        r.view = std::make_unique<CanvasView>();
    }
    if (!r.sdl) {
        engine::logf(LogLevel::Error, "cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    r.view->setViewName("Korvo");
    r.view->setFrameSize(float(o.windowWidth), float(o.windowHeight));
    return true;
}

} // namespace

const HostOptions& hostOptions() {
    return gOptions;
}

int runWeb(Application& app, const HostInfo& info) {
    char* query = emscripten_run_script_string("location.search");
    const PageArguments page = argumentsFromQuery(query ? query : "");
    for (const std::string& key : page.ignored)
        engine::logf(LogLevel::Info, "the page ignores '%s' in its address", key.c_str());
    ParseResult parsed = parseCommandLine(page.args);
    if (!parsed.error.empty()) {
        // A mistyped address still starts the game, the normal way.
        engine::logf(LogLevel::Error, "korvo: %s; starting normally", parsed.error.c_str());
        parsed = parseCommandLine({});
    }
    gOptions = parsed.options;
    const HostOptions& o = gOptions;

    // Relative names (tapes/W01L01.tape in the address) mean the shipped tree.
    if (::chdir(info.defaultResDir.c_str()) != 0)
        engine::logf(LogLevel::Error, "no resource tree at %s", info.defaultResDir.c_str());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(info.defaultResDir);
    files->setWritablePath(kSaveDir);
    engine::atomicfile::setWrittenListener(persistSaves);
    engine::FontCache::getInstance()->setSystemFontResolver(
        [](const std::string&) { return std::string(kBundledFont); });

    auto run = std::make_unique<WebRun>();
    run->app = &app;
    if (!o.replay.empty()) {
        std::string error;
        run->replay = InputTape::load(o.replay, &error);
        if (!run->replay) {
            engine::logf(LogLevel::Error, "korvo: cannot replay: %s", error.c_str());
            return 2;
        }
    }
    uint32_t seed = o.seed ? *o.seed : run->replay ? run->replay->seed() : uint32_t(nowSeconds() * 1000.0);
    engine::seedRandom(seed);
    // The page has no phone services: the desktop's stand-ins answer for them.
    useDesktopServiceClients();
    engine::logf(LogLevel::Debug, "random seed %u", seed);

    if (o.headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    const Uint32 subsystems =
        o.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    if (SDL_Init(subsystems) != 0) {
        engine::logf(LogLevel::Error, "korvo: cannot start SDL: %s", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    app.initGLContextAttrs();
    if (!createSurface(*run, o)) return 1;

    engine::Director* director = engine::Director::getInstance();
    director->setView(run->view.get());
    if (!app.applicationDidFinishLaunching()) {
        engine::log(LogLevel::Error, "korvo: the game failed to start");
        return 1;
    }
    run->renderer = std::make_unique<engine::Renderer>(run->sdl);
    engine::View* view = run->view.get();
    run->mapper = std::make_unique<InputMapper>(
        [view](float x, float y) { return view->pixelToDesign(engine::Vec2(x, y)); });
    run->mapper->setWindowSize(float(o.windowWidth), float(o.windowHeight));
    if (!o.headless) SDL_GameControllerEventState(SDL_ENABLE);

    run->frameLimit =
        runFrameLimit(o, run->replay ? std::optional<uint64_t>(run->replay->lastFrame()) : std::nullopt);
    if (run->replay) {
        const engine::Size design = view->getDesignResolutionSize();
        run->feed.emplace(*run->replay, engine::Vec2(design.width * 0.5f, design.height * 0.4f));
    }
    takeRunOutcome();
    gRun = run.release();

    if (o.headless) {
        // As fast as the page can go, one step after another, and nothing drawn: the same run
        // as the desktop's headless replay.
        while (!gRun->over)
            runSteps(*gRun, 1);
        return 0;
    }
    gRun->lastSeconds = nowSeconds();
    emscripten_set_main_loop(animationFrame, 0, 0);
    return 0;
}

} // namespace platform
