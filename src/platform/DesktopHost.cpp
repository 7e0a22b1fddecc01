#include "platform/DesktopHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/View.h"
#include "engine/events/InputQueue.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/render/EditBox.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "platform/Application.h"
#include "platform/FrameClock.h"
#include "platform/InputMapper.h"
#include "platform/InputTape.h"
#include "platform/RunOutcome.h"
#include "platform/TapeRecorder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

namespace platform {
namespace {

using engine::LogLevel;

HostOptions gOptions;

// Headless runs that name no end stop after this many steps (ten seconds of game time).
constexpr uint64_t kDefaultHeadlessFrames = 600;
// A replay keeps going this long after its last event for the level to end.
constexpr uint64_t kReplayGraceFrames = 60 * 60;

class WindowView : public engine::View {
  public:
    bool isWindowed() const override { return true; }
};

struct Surface {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Surface* software = nullptr; // headless target
    ~Surface() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (software) SDL_FreeSurface(software);
        if (window) SDL_DestroyWindow(window);
    }
};

// With a logical size the renderer reads back only its letterboxed viewport, in output
// pixels, which is not the game's size once the window has been resized. The whole output is
// read instead (bars included, as the window shows it), into a buffer of exactly that size.
bool writeRendererToPng(SDL_Renderer* sdl, const std::string& path) {
    int outW = 0, outH = 0, logicalW = 0, logicalH = 0;
    if (SDL_GetRendererOutputSize(sdl, &outW, &outH) != 0 || outW <= 0 || outH <= 0) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!shot) return false;
    SDL_RenderGetLogicalSize(sdl, &logicalW, &logicalH);
    SDL_RenderSetLogicalSize(sdl, 0, 0);
    bool ok = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ABGR8888, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_RenderSetLogicalSize(sdl, logicalW, logicalH);
    SDL_FreeSurface(shot);
    return ok;
}

void drawFrame(engine::Renderer& renderer, engine::View& view) {
    renderer.setProjectionFromView(view);
    renderer.beginFrame();
    engine::Director::getInstance()->drawScene(renderer);
    engine::PhysicsDebugDraw::draw(renderer, engine::Director::getInstance()->getRunningScene());
    renderer.endFrame();
}

// Keys pressed for a text box: their releases are the box's too.
std::set<SDL_Keycode> gTextBoxKeys;

std::string defaultSeedNote(uint32_t seed) {
    return "random seed " + std::to_string(seed);
}

// Everything that needs SDL running; its objects are gone before SDL shuts down.
int runWithSdl(Application& app, const HostOptions& o, std::optional<InputTape>& replay) {
    const bool headless = o.headless;
    app.initGLContextAttrs();
    Surface surface;
    std::unique_ptr<engine::View> view;
    int frameW = o.windowWidth, frameH = o.windowHeight;
    if (headless) {
        surface.software = SDL_CreateRGBSurfaceWithFormat(0, frameW, frameH, 32, SDL_PIXELFORMAT_ABGR8888);
        surface.sdl = surface.software ? SDL_CreateSoftwareRenderer(surface.software) : nullptr;
        view = std::make_unique<engine::View>();
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        surface.window =
            SDL_CreateWindow("Korvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frameW, frameH, flags);
        if (!surface.window) {
            std::fprintf(stderr, "korvo: cannot open a window: %s (try --headless)\n", SDL_GetError());
            return 1;
        }
        surface.sdl =
            SDL_CreateRenderer(surface.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!surface.sdl) {
            engine::logf(LogLevel::Warning, "no accelerated renderer (%s); drawing in software",
                         SDL_GetError());
            surface.sdl = SDL_CreateRenderer(surface.window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (surface.sdl) {
            SDL_GetRendererOutputSize(surface.sdl, &frameW, &frameH);
            // The game keeps the shape it started with; a resized window letterboxes it.
            SDL_RenderSetLogicalSize(surface.sdl, frameW, frameH);
        }
        view = std::make_unique<WindowView>();
    }
    if (!surface.sdl) {
        std::fprintf(stderr, "korvo: cannot create a renderer: %s\n", SDL_GetError());
        return 1;
    }
    view->setViewName("Korvo");
    view->setFrameSize(float(frameW), float(frameH));

    engine::Director* director = engine::Director::getInstance();
    director->setView(view.get());
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "korvo: the game failed to start\n");
        director->reset();
        return 1;
    }

    engine::Renderer renderer(surface.sdl);
    InputMapper mapper([&view](float x, float y) { return view->pixelToDesign(engine::Vec2(x, y)); });
    mapper.setWindowSize(float(frameW), float(frameH));
    std::optional<TapeRecorder> recorder;
    if (!o.record.empty()) recorder.emplace();
    if (!headless) {
        // Controllers plugged in before start arrive as "added" events too.
        SDL_GameControllerEventState(SDL_ENABLE);
    }

    std::optional<uint64_t> frameLimit = o.frames;
    if (!frameLimit && replay) frameLimit = replay->lastFrame() + kReplayGraceFrames;
    if (!frameLimit && headless) frameLimit = kDefaultHeadlessFrames;

    // SDL starts with text input on; it is only wanted while a text box is being typed in.
    SDL_StopTextInput();
    engine::EditBox::setTextInputHandler([](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); });

    FrameClock clock;
    std::size_t nextTapeEvent = 0;
    bool background = false;
    bool quit = false;
    int exitCode = 0;
    std::optional<std::string> outcome;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    engine::InputQueue& queue = director->getInputQueue();
    const engine::Vec2 tapPoint(view->getDesignResolutionSize().width * 0.5f,
                                view->getDesignResolutionSize().height * 0.4f);

    while (!quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (routeToTextBox(e)) continue;
            if (recorder) recorder->observe(e, director->getTotalFrames());
            switch (mapper.handle(e, queue)) {
            case HostAction::Quit:
                quit = true;
                break;
            case HostAction::ToggleFullscreen:
                if (surface.window) {
                    bool full = SDL_GetWindowFlags(surface.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(surface.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                break;
            case HostAction::TogglePhysicsDebug:
                engine::PhysicsDebugDraw::toggle();
                break;
            case HostAction::Background:
                if (!background) {
                    background = true;
                    app.applicationDidEnterBackground();
                }
                break;
            case HostAction::Foreground:
                if (background) {
                    background = false;
                    app.applicationWillEnterForeground();
                    clock.reset();
                }
                break;
            case HostAction::None:
                break;
            }
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = double(now - last) / ticksPerSecond;
        last = now;
        int steps = headless ? 1 : clock.advance(elapsed);
        if (!director->isAnimating()) steps = 0;

        for (int i = 0; i < steps && !quit; ++i) {
            if (replay) {
                const auto& events = replay->events;
                while (nextTapeEvent < events.size() &&
                       events[nextTapeEvent].frame <= director->getTotalFrames()) {
                    if (events[nextTapeEvent].down) {
                        queue.touchBegan(InputMapper::kMouseTouchId, tapPoint);
                    } else {
                        queue.touchEnded(InputMapper::kMouseTouchId, tapPoint);
                    }
                    ++nextTapeEvent;
                }
            }
            director->stepFrame();
            if (auto line = takeRunOutcome()) {
                outcome = line;
                // An explicit frame count keeps going (to look at what follows), else the run is over.
                if (replay || (headless && !o.frames)) quit = true;
            }
            if (director->isEnding()) quit = true;
            if (frameLimit && director->getTotalFrames() >= *frameLimit) quit = true;
        }

        if (!headless) {
            drawFrame(renderer, *view);
            if (quit && !o.screenshot.empty()) {
                if (!writeRendererToPng(surface.sdl, o.screenshot)) {
                    engine::logf(LogLevel::Error, "could not write the screenshot %s", o.screenshot.c_str());
                    exitCode = 1;
                }
            }
            SDL_RenderPresent(surface.sdl);
            if (background) SDL_WaitEventTimeout(nullptr, 100);
        }
    }

    if (headless && !o.screenshot.empty()) {
        drawFrame(renderer, *view);
        if (IMG_SavePNG(surface.software, o.screenshot.c_str()) != 0) {
            engine::logf(LogLevel::Error, "could not write the screenshot %s: %s", o.screenshot.c_str(),
                         IMG_GetError());
            exitCode = 1;
        }
    }
    if (recorder) {
        std::string header = "korvo input tape";
        if (!o.level.empty()) header += "\nlevel " + o.level;
        if (!recorder->tape().save(o.record, header)) {
            engine::logf(LogLevel::Error, "could not write the tape %s", o.record.c_str());
            exitCode = 1;
        }
    }
    if (replay || (headless && outcome)) {
        std::printf(
            "%s\n",
            outcome ? outcome->c_str()
                    : ("result: unfinished frames: " + std::to_string(director->getTotalFrames())).c_str());
        std::fflush(stdout);
    }

    engine::Director::getInstance()->reset();
    engine::EditBox::setTextInputHandler({});
    gTextBoxKeys.clear();
    return exitCode;
}

} // namespace

const HostOptions& hostOptions() {
    return gOptions;
}

bool routeToTextBox(const SDL_Event& e) {
    if (e.type == SDL_KEYUP) return gTextBoxKeys.erase(e.key.keysym.sym) > 0;
    engine::EditBox* box = engine::EditBox::getFocused();
    if (!box) return false;
    if (e.type == SDL_TEXTINPUT) {
        box->insertText(e.text.text);
        return true;
    }
    if (e.type != SDL_KEYDOWN) return false;
    const SDL_Keycode sym = e.key.keysym.sym;
    // Keys that type something (SDL gives them their character's code) belong to the box, so
    // typing "W01 L02" neither jumps nor switches editor tools; F-keys, arrows, modifiers and
    // Alt+Enter still reach the window and the game.
    const bool typing = !(sym & SDLK_SCANCODE_MASK) && sym >= SDLK_SPACE && sym != SDLK_DELETE;
    const bool enter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && !(e.key.keysym.mod & KMOD_ALT);
    if (!typing && !enter && sym != SDLK_BACKSPACE && sym != SDLK_ESCAPE) return false;
    gTextBoxKeys.insert(sym);
    if (sym == SDLK_BACKSPACE) {
        box->deleteBackward(); // held, it keeps deleting
    } else if (enter && !e.key.repeat) {
        box->returnPressed();
    } else if (sym == SDLK_ESCAPE) {
        box->endEditing(); // leaves the box, not the screen
    }
    return true;
}

bool saveScreenshot(const std::string& path) {
    engine::View* view = engine::Director::getInstance()->getView();
    const engine::Size frame = view->getFrameSize();
    const int w = std::max(1, int(frame.width)), h = std::max(1, int(frame.height));
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!target) return false;
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    bool ok = false;
    if (sdl) {
        {
            engine::Renderer renderer(sdl);
            drawFrame(renderer, *view);
        }
        ok = IMG_SavePNG(target, path.c_str()) == 0;
        SDL_DestroyRenderer(sdl);
    }
    SDL_FreeSurface(target);
    return ok;
}

int runDesktop(int argc, char** argv, Application& app, const HostInfo& info) {
    ParseResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "korvo: %s\n%s", parsed.error.c_str(), usageText().c_str());
        return 2;
    }
    gOptions = parsed.options;
    const HostOptions& o = gOptions;
    if (o.showHelp) {
        std::printf("%s", usageText().c_str());
        return 0;
    }
    if (o.showVersion) {
        std::printf("korvo %s\n", info.version.c_str());
        return 0;
    }

    std::optional<InputTape> replay;
    if (!o.replay.empty()) {
        std::string error;
        replay = InputTape::load(o.replay, &error);
        if (!replay) {
            std::fprintf(stderr, "korvo: cannot replay: %s\n", error.c_str());
            return 2;
        }
    }

    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string resDir = o.resDir.empty() ? info.defaultResDir : o.resDir;
    if (!std::filesystem::is_directory(std::filesystem::path(resDir) / "res")) {
        engine::logf(LogLevel::Error, "no res/ folder in %s: pictures, sounds and levels will be missing",
                     resDir.c_str());
    }
    files->setResourceRoot(resDir);
    if (!o.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.dataDir, ec);
        files->setWritablePath(o.dataDir);
    }

    uint32_t seed = 0;
    if (o.seed) {
        seed = *o.seed;
    } else if (replay) {
        seed = replay->seed();
    } else {
        seed = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    engine::seedRandom(seed);
    engine::log(LogLevel::Debug, defaultSeedNote(seed));

    const bool headless = o.headless;
    if (headless) {
        // No sound card and no display: the engine's audio falls back to SDL's silent driver.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    const Uint32 subsystems =
        headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    if (SDL_Init(subsystems) != 0) {
        std::fprintf(stderr, "korvo: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);

    const int exitCode = runWithSdl(app, o, replay);
    // Sound stops and its device closes before SDL itself goes.
    engine::AudioEngine::getInstance()->end();
    IMG_Quit();
    SDL_Quit();
    return exitCode;
}

} // namespace platform
