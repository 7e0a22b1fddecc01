#pragma once
// Translates SDL's mouse, finger, keyboard and game-controller events into the engine's
// touches and key codes. The left mouse button is one touch; fingers are further touches;
// a controller's A is the tap key (W), B, Back and Start are the back key.
#include "engine/base/Types.h"
#include "engine/events/KeyCode.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace engine {
class InputQueue;
} // namespace engine

namespace platform {

// What the window itself should do about an event (the game never sees these keys).
enum class HostAction { None, Quit, ToggleFullscreen, TogglePhysicsDebug, Background, Foreground };

class InputMapper {
  public:
    // Maps a point in window coordinates (SDL's mouse space) to design units.
    using WindowToDesign = std::function<engine::Vec2(float x, float y)>;

    explicit InputMapper(WindowToDesign toDesign) : _toDesign(std::move(toDesign)) {}
    ~InputMapper();

    // Feeds one SDL event. Game input goes into `queue`; host actions are returned.
    HostAction handle(const SDL_Event& event, engine::InputQueue& queue);
    // Window size in SDL's mouse coordinates; fingers arrive normalised to it.
    void setWindowSize(float width, float height) {
        _windowW = width;
        _windowH = height;
    }

    // Touch id of the mouse; fingers get ids from 1 up.
    static constexpr int kMouseTouchId = 0;
    static std::optional<engine::KeyCode> keyCodeFor(SDL_Keycode key);
    // A gamepad button as the game sees it: A is the tap key (W), B, Back and Start the back
    // key, the d-pad the arrow keys; nothing for the others.
    static std::optional<engine::KeyCode> keyCodeForButton(SDL_GameControllerButton button);
    std::size_t openControllerCount() const { return _controllers.size(); }

  private:
    int fingerTouchId(SDL_FingerID finger, bool create);
    HostAction handleKey(const SDL_KeyboardEvent& key, engine::InputQueue& queue);
    void handleControllerButton(const SDL_ControllerButtonEvent& button, bool down,
                                engine::InputQueue& queue);

    WindowToDesign _toDesign;
    float _windowW = 1, _windowH = 1;
    bool _mouseDown = false;
    std::map<SDL_FingerID, int> _fingers;
    int _nextFingerId = 1;
    std::map<SDL_JoystickID, SDL_GameController*> _controllers;
};

} // namespace platform
