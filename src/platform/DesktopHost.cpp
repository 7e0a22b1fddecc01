#include "platform/DesktopHost.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/View.h"
#include "engine/events/InputQueue.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/render/EditBox.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "game/BuildInfo.h"
#include "game/GameFiles.h"
#include "game/RunOutcome.h"
#include "game/RunStateHash.h"
#include "platform/Application.h"
#include "platform/FrameClock.h"
#include "platform/FrameWorkLog.h"
#include "platform/InputMapper.h"
#include "platform/InputTape.h"
#include "platform/InstalledFonts.h"
#include "platform/ResourceRoot.h"
#include "platform/TapeFeed.h"
#include "platform/TapeRecorder.h"
#include "platform/WindowPlacement.h"
#include "platform/WindowShape.h"
#include "platform/services/DesktopServiceClients.h"
#include "services/LocalizedString.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

namespace platform {
namespace {

using engine::LogLevel;

HostOptions gOptions;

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

// The device copies of the pictures a scene's sprites show.
void uploadPicturesOf(const engine::Node* node, SDL_Renderer* renderer) {
    if (!node) return;
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node))
        if (engine::Texture* texture = sprite->getTexture()) texture->getSDLTexture(renderer);
    for (const engine::Node* child : node->getChildren())
        uploadPicturesOf(child, renderer);
}

// Keys pressed for a text box: their releases are the box's too.
std::set<SDL_Keycode> gTextBoxKeys;

// Why `resDir` cannot be the resource root, or "" when it can. A wrong folder would give a
// window with nothing in it, so the level dictionary every start reads stands for the tree.
std::string resourceFolderProblem(const std::string& resDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(resDir, ec)) return "the resource folder " + resDir + " does not exist";
    if (!fs::is_directory(resDir, ec)) return "the resource folder " + resDir + " is not a folder";
    const fs::path probe = fs::path(resDir) / gamefiles::kLevelDictAsset;
    if (!fs::is_regular_file(probe, ec))
        return "the resource folder " + resDir + " holds no game resources (no " +
               gamefiles::kLevelDictAsset + ")";
    return "";
}

std::string defaultSeedNote(uint32_t seed) {
    return "random seed " + std::to_string(seed);
}

// One run of the game with SDL started: start-up, then event pump, steps and present once per
// pass of the loop, then what the run leaves behind (screenshot, tape, result line). Its
// objects are gone before SDL shuts down.
class HostRun {
  public:
    HostRun(Application& app, const HostOptions& o, std::optional<InputTape>& replay)
        : _app(app), _o(o), _replay(replay), _headless(o.headless) {}

    // Opens the window or the headless surface and starts the game; false (with the exit
    // code set) when it cannot.
    bool start();
    bool done() const { return _quit; }
    // Every waiting window event goes to the text box, the tape recorder and the input mapper.
    void pumpEvents();
    // The steps this pass is due, each with its input from the tape delivered first.
    void step();
    // Draws the frame to the window (headless runs draw only at the end).
    void present();
    // Writes the screenshot, the recorded tape and the result line; returns the exit code.
    int finish();
    int exitCode() const { return _exitCode; }

  private:
    // The headless surface and its renderer, or the window (its renderer comes later).
    bool openSurface();
    bool openWindowRenderer();
    // Builds the first scene (`launched`) and makes the window's renderer (`rendering`).
    void launchWhileTheRendererStarts(bool& launched, bool& rendering);
    void handle(HostAction action);
    void feedTape();
    void shoot(const std::string& path);
    void takeFrameShots();
    void uploadPicturesShownSoon();

    Application& _app;
    const HostOptions& _o;
    std::optional<InputTape>& _replay;
    const bool _headless;
    engine::Director* _director = engine::Director::getInstance();
    Surface _surface;
    std::unique_ptr<engine::View> _view;
    int _frameW = 0, _frameH = 0;
    std::optional<engine::Renderer> _renderer;
    std::optional<InputMapper> _mapper;
    std::optional<TapeRecorder> _recorder;
    std::optional<WindowPlacementKeeper> _placement; // a window's, not a headless run's
    std::optional<uint64_t> _frameLimit;
    FrameClock _clock;
    std::optional<TapeFeed> _feed;
    std::optional<FrameWorkLog> _frameWork;
    std::size_t _nextShot = 0;
    bool _background = false;
    bool _quit = false;
    int _exitCode = 0;
    std::optional<std::string> _outcome;
    Uint64 _last = 0;
    double _ticksPerSecond = 1;
};

bool HostRun::openSurface() {
    _frameW = _o.windowWidth;
    _frameH = _o.windowHeight;
    if (_headless) {
        _surface.software = SDL_CreateRGBSurfaceWithFormat(0, _frameW, _frameH, 32, SDL_PIXELFORMAT_ABGR8888);
        _surface.sdl = _surface.software ? SDL_CreateSoftwareRenderer(_surface.software) : nullptr;
        const PixelSize game = letterboxedSize({_frameW, _frameH});
        if (_surface.sdl && !(game == PixelSize{_frameW, _frameH})) {
            SDL_RenderSetLogicalSize(_surface.sdl, game.width, game.height);
        }
        _frameW = game.width;
        _frameH = game.height;
        _view = std::make_unique<engine::View>();
        if (!_surface.sdl) {
            std::fprintf(stderr, "korvo: cannot create a renderer: %s\n", SDL_GetError());
            return false;
        }
        return true;
    }
    // The window comes back as the player left it; the command line wins for this run.
    WindowPlacement defaults;
    defaults.width = _o.windowWidth;
    defaults.height = _o.windowHeight;
    WindowPlacement wanted = loadWindowPlacement(defaults);
    if (_o.windowSizeGiven) {
        wanted.width = _o.windowWidth;
        wanted.height = _o.windowHeight;
    }
    if (_o.fullscreen) wanted.fullscreen = true;
    wanted = fitToDisplays(wanted, connectedDisplays());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (wanted.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (wanted.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    _surface.window =
        SDL_CreateWindow("Korvo", wanted.x.value_or(SDL_WINDOWPOS_CENTERED),
                         wanted.y.value_or(SDL_WINDOWPOS_CENTERED), wanted.width, wanted.height, flags);
    if (!_surface.window) {
        std::fprintf(stderr, "korvo: cannot open a window: %s (try --headless)\n", SDL_GetError());
        return false;
    }
    _placement.emplace(_surface.window, wanted);
    // The renderer draws into the window's pixels; the game keeps the shape it started
    // with, inside the range it is laid out for, and a resized window letterboxes it.
    SDL_GetWindowSizeInPixels(_surface.window, &_frameW, &_frameH);
    const PixelSize game = letterboxedSize({_frameW, _frameH});
    _frameW = game.width;
    _frameH = game.height;
    _view = std::make_unique<WindowView>();
    return true;
}

bool HostRun::openWindowRenderer() {
    _surface.sdl =
        SDL_CreateRenderer(_surface.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_surface.sdl) {
        engine::logf(LogLevel::Warning, "no accelerated renderer (%s); drawing in software", SDL_GetError());
        _surface.sdl = SDL_CreateRenderer(_surface.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_surface.sdl) {
        std::fprintf(stderr, "korvo: cannot create a renderer: %s\n", SDL_GetError());
        return false;
    }
    // Should its output differ from the window's pixels after all, the renderer scales the
    // game's frame to it.
    SDL_RenderSetLogicalSize(_surface.sdl, _frameW, _frameH);
    return true;
}

void HostRun::launchWhileTheRendererStarts(bool& launched, bool& rendering) {
    // Making a window's renderer keeps the main thread busy for a long while (the graphics
    // driver starts), so the game builds its first scene on a helper thread meanwhile, its
    // pictures decoding on the other cores. The main thread touches nothing of the game's
    // until the helper is done, so the game's objects still see one thread at a time.
    struct Launch {
        Application* app;
        bool ok = false;
    } launch{&_app};
    SDL_Thread* helper = SDL_CreateThread(
        [](void* data) {
            auto* l = static_cast<Launch*>(data);
            l->ok = l->app->applicationDidFinishLaunching();
            return 0;
        },
        "first-scene", &launch);
    if (!helper) {
        // One after the other, then.
        launched = _app.applicationDidFinishLaunching();
        rendering = launched && openWindowRenderer();
        return;
    }
    rendering = openWindowRenderer();
    SDL_WaitThread(helper, nullptr);
    launched = launch.ok;
}

bool HostRun::start() {
    _app.initGLContextAttrs();
    if (!openSurface()) {
        _exitCode = 1;
        return false;
    }
    _view->setViewName("Korvo");
    _view->setFrameSize(float(_frameW), float(_frameH));
    _director->setView(_view.get());
    bool launched = false, rendering = true;
    if (_headless) {
        launched = _app.applicationDidFinishLaunching();
    } else {
        launchWhileTheRendererStarts(launched, rendering);
    }
    if (!launched) std::fprintf(stderr, "korvo: the game failed to start\n");
    if (!launched || !rendering) {
        _director->reset();
        _exitCode = 1;
        return false;
    }

    _renderer.emplace(_surface.sdl);
    engine::View* view = _view.get();
    _mapper.emplace([view](float x, float y) { return view->pixelToDesign(engine::Vec2(x, y)); });
    _mapper->setWindowSize(float(_frameW), float(_frameH));
    if (!_o.record.empty()) {
        _recorder.emplace([view](float x, float y) { return view->pixelToDesign(engine::Vec2(x, y)); },
                          float(_frameW), float(_frameH));
    }
    if (!_headless) {
        // Controllers plugged in before start arrive as "added" events too.
        SDL_GameControllerEventState(SDL_ENABLE);
    }

    _frameLimit = runFrameLimit(_o, _replay ? std::optional<uint64_t>(_replay->lastFrame()) : std::nullopt);

    // SDL starts with text input on; it is only wanted while a text box is being typed in.
    SDL_StopTextInput();
    engine::EditBox::setTextInputHandler([](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); });

    if (_replay)
        _feed.emplace(*_replay, engine::Vec2(_view->getDesignResolutionSize().width * 0.5f,
                                             _view->getDesignResolutionSize().height * 0.4f));
    if (!_o.frameWork.empty()) {
        _frameWork.emplace();
        _frameWork->reserve(_frameLimit.value_or(kDefaultHeadlessFrames) + 1);
    }
    if (!_headless || _frameWork) {
        // The first scene's pictures go to the display before its first frame, not in it. (A
        // later scene's first frame is in the fade that brings it, its play still waiting.)
        uploadPicturesOf(_director->getRunningScene(), _surface.sdl);
        uploadPicturesShownSoon();
    }
    // The game's time starts with its first frame, not before the pictures went to the display.
    _last = SDL_GetPerformanceCounter();
    _ticksPerSecond = double(SDL_GetPerformanceFrequency());
    takeFrameShots(); // pictures of frame 0: the first scene as it starts
    return true;
}

void HostRun::uploadPicturesShownSoon() {
    // A headless run that draws only its last frame would decode every picture for nothing.
    if (_headless && !_frameWork) return;
    // The frame that built a scene pays for the pictures it shows a few steps into play (the
    // next background tile, a particle), not the frame that first shows one.
    engine::TextureCache::getInstance()->uploadShownSoon(_surface.sdl);
}

void HostRun::shoot(const std::string& path) {
    drawFrame(*_renderer, *_view);
    const bool ok = _headless ? IMG_SavePNG(_surface.software, path.c_str()) == 0
                              : writeRendererToPng(_surface.sdl, path);
    if (!ok) {
        engine::logf(LogLevel::Error, "could not write the screenshot %s", path.c_str());
        _exitCode = 1;
    }
}

void HostRun::takeFrameShots() {
    const auto& shots = _o.frameShots;
    while (_nextShot < shots.size() && shots[_nextShot].frame <= _director->getTotalFrames())
        shoot(shots[_nextShot++].path);
}

void HostRun::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (routeToTextBox(e)) continue;
        if (_recorder) _recorder->observe(e, _director->getTotalFrames());
        if (_placement) _placement->observe(e);
        handle(_mapper->handle(e, _director->getInputQueue()));
    }
}

void HostRun::handle(HostAction action) {
    switch (action) {
    case HostAction::Quit:
        // A screen with unsaved work may ask first; it ends the run itself once answered.
        if (_director->requestQuit()) _quit = true;
        break;
    case HostAction::ToggleFullscreen:
        if (_surface.window) {
            bool full = SDL_GetWindowFlags(_surface.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(_surface.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            if (_placement) _placement->save();
        }
        break;
    case HostAction::TogglePhysicsDebug:
        engine::PhysicsDebugDraw::toggle();
        break;
    case HostAction::Background:
        if (!_background) {
            _background = true;
            _app.applicationDidEnterBackground();
            // A window left for another may not see the game's normal end.
            if (_placement) _placement->save();
        }
        break;
    case HostAction::Foreground:
        if (_background) {
            _background = false;
            _app.applicationWillEnterForeground();
            _clock.reset();
        }
        break;
    case HostAction::None:
        break;
    }
}

void HostRun::feedTape() {
    if (_feed) _feed->feed(_director->getTotalFrames(), _director->getInputQueue());
}

void HostRun::step() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = double(now - _last) / _ticksPerSecond;
    _last = now;
    // A slower game runs fewer steps per second; each is still 1/60 s of game time.
    int steps = _headless ? 1 : _clock.advance(elapsed, _director->getGameSpeed());
    if (!_director->isAnimating()) steps = 0;

    for (int i = 0; i < steps && !_quit; ++i) {
        feedTape();
        const auto begun = FrameWorkLog::Clock::now();
        _director->stepFrame();
        uploadPicturesShownSoon();
        if (_frameWork)
            _frameWork->stepped(_director->getTotalFrames(),
                                std::chrono::duration<double>(FrameWorkLog::Clock::now() - begun).count());
        takeFrameShots();
        if (auto line = takeRunOutcome()) {
            // The first level that ends decides the run's result line.
            if (!_outcome) _outcome = line;
            // An explicit frame count keeps going (to look at what follows), else the run is over.
            if ((_replay || _headless) && !_o.frames) _quit = true;
        }
        if (_director->isEnding()) _quit = true;
        if (_frameLimit && _director->getTotalFrames() >= *_frameLimit) _quit = true;
    }
}

void HostRun::present() {
    // Headless runs draw only at the end, unless each frame's drawing is being measured.
    if (_headless && !_frameWork) return;
    const auto begun = FrameWorkLog::Clock::now();
    drawFrame(*_renderer, *_view);
    const auto drawn = FrameWorkLog::Clock::now();
    const double drawing = std::chrono::duration<double>(drawn - begun).count();
    if (_headless) {
        _frameWork->drawn(_director->getTotalFrames(), drawing, drawn);
        return;
    }
    if (_quit && !_o.screenshot.empty()) {
        if (!writeRendererToPng(_surface.sdl, _o.screenshot)) {
            engine::logf(LogLevel::Error, "could not write the screenshot %s", _o.screenshot.c_str());
            _exitCode = 1;
        }
    }
    SDL_RenderPresent(_surface.sdl);
    if (_frameWork) _frameWork->drawn(_director->getTotalFrames(), drawing, FrameWorkLog::Clock::now());
    if (_background) SDL_WaitEventTimeout(nullptr, 100);
}

int HostRun::finish() {
    if (_placement) _placement->save();
    if (_headless && !_o.screenshot.empty()) shoot(_o.screenshot);
    if (_nextShot < _o.frameShots.size()) {
        engine::logf(LogLevel::Error, "the run ended after %llu frames, before the screenshot %s@%llu",
                     static_cast<unsigned long long>(_director->getTotalFrames()),
                     _o.frameShots[_nextShot].path.c_str(),
                     static_cast<unsigned long long>(_o.frameShots[_nextShot].frame));
        _exitCode = 1;
    }
    if (_frameWork && !_frameWork->save(_o.frameWork)) {
        engine::logf(LogLevel::Error, "could not write the frame times %s", _o.frameWork.c_str());
        _exitCode = 1;
    }
    if (_recorder) {
        std::string header = "korvo input tape";
        if (!_o.level.empty()) header += "\nlevel " + _o.level;
        if (!_recorder->tape().save(_o.record, header)) {
            engine::logf(LogLevel::Error, "could not write the tape %s", _o.record.c_str());
            _exitCode = 1;
        }
    }
    if (_replay || (_headless && _outcome)) {
        std::printf("%s\n",
                    _outcome ? _outcome->c_str() : unfinishedRunOutcome(_director->getTotalFrames()).c_str());
        if (_o.hash) std::printf("%s\n", runStateLine().c_str());
        std::fflush(stdout);
    }

    _director->reset();
    engine::EditBox::setTextInputHandler({});
    gTextBoxKeys.clear();
    return _exitCode;
}

int runWithSdl(Application& app, const HostOptions& o, std::optional<InputTape>& replay) {
    HostRun run(app, o, replay);
    if (!run.start()) return run.exitCode();
    while (!run.done()) {
        run.pumpEvents();
        run.step();
        run.present();
    }
    return run.finish();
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

void setLogLevelFromCommandLine(int argc, char** argv) {
    // The log goes to standard error, its chatter only when asked for; standard output is
    // for what the run means to print (help, version, result lines).
    if (std::getenv("KORVO_LOG_LEVEL")) return;
    bool verbose = false;
    for (int i = 1; i < argc; ++i)
        verbose = verbose || std::string(argv[i]) == "--verbose";
    engine::setLogLevel(verbose ? LogLevel::Debug : LogLevel::Info);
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
        std::printf("korvo %s (commit %s)\n", buildinfo::version(), buildinfo::commit());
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
    const std::string resDir = chooseResourceRoot(o.resDir, programFolder(), info.defaultResDir);
    if (const std::string why = resourceFolderProblem(resDir); !why.empty()) {
        std::fprintf(stderr, "korvo: %s%s\n", why.c_str(),
                     o.resDir.empty() ? " (the game is not installed whole; --res-dir names another)" : "");
        return 2;
    }
    engine::logf(LogLevel::Info, "resources from %s", resDir.c_str());
    files->setResourceRoot(resDir);
    useInstalledFonts();
    if (!o.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.dataDir, ec);
        files->setWritablePath(o.dataDir);
    }

    if (!o.language.empty()) {
        const auto& known = localized::languagesWithTables();
        if (o.language == "auto") {
            localized::setChosenLanguage("");
        } else if (std::find(known.begin(), known.end(), o.language) != known.end()) {
            localized::setChosenLanguage(o.language);
        } else {
            std::string list;
            for (const std::string& code : known)
                list += (list.empty() ? "" : ", ") + code;
            std::fprintf(stderr, "korvo: no texts in the language '%s'; there are %s\n", o.language.c_str(),
                         list.c_str());
            return 2;
        }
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
    useDesktopServiceClients();
    engine::log(LogLevel::Debug, defaultSeedNote(seed));

    const bool headless = o.headless;
    if (headless) {
        // No sound card and no display: sounds are asked for and go nowhere, and no audio
        // device (not even SDL's silent one, whose thread exit would wait for) is opened.
        engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    }
    // A headless run measuring its frames draws every one, and decodes as a window does.
    engine::TextureCache::getInstance()->setDecodeWhenDrawn(headless && o.frameWork.empty());
    engine::TextureCache::getInstance()->setDecodeInBackground(!headless);
    if (!info.appId.empty()) {
        // Read by SDL when it makes the window; a value the player set wins.
        setenv("SDL_VIDEO_X11_WMCLASS", info.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", info.appId.c_str(), 0);
    }
    SDL_SetHint(SDL_HINT_APP_NAME, "Korvo");
    const Uint32 subsystems =
        headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    if (SDL_Init(subsystems) != 0) {
        std::fprintf(stderr, "korvo: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    // The window and the first frame do not wait for the sound device.
    if (!headless) engine::AudioEngine::getInstance()->openDeviceInBackground();

    const int exitCode = runWithSdl(app, o, replay);
    IMG_Quit();
    if (engine::AudioEngine::getInstance()->abandonDeviceForExit()) {
        // Closing the device waits for its thread; the process is ending, so the system
        // closes it instead and SDL's audio is left alone.
        SDL_QuitSubSystem(subsystems);
        return exitCode;
    }
    engine::AudioEngine::getInstance()->end();
    SDL_Quit();
    return exitCode;
}

} // namespace platform
