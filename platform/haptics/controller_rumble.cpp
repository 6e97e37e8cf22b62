// The desktop haptics backend: rumble on the first connected game
// controller, through SDL's game-controller API.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/haptics/haptics.h"
#include "platform/log/log.h"

namespace platform {
namespace {

class ControllerRumble final : public HapticsBackend {
 public:
  ControllerRumble() = default;
  ControllerRumble(const ControllerRumble&) = delete;
  ControllerRumble& operator=(const ControllerRumble&) = delete;
  ~ControllerRumble() override {
    // After SDL_Quit (the window's teardown) SDL has closed the controller.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    if (controller_) SDL_GameControllerClose(controller_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void Play(HapticPreset preset) override {
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
      SDL_GameControllerClose(controller_);
      controller_ = nullptr;
    }
    if (!controller_) Open();
    if (!controller_) return;  // nothing to rumble: not an error
    const HapticPulse p = HapticPattern(preset);
    const auto strength = [](float v) {
      return static_cast<Uint16>(v <= 0 ? 0 : v >= 1 ? 0xFFFF : v * 0xFFFF);
    };
    if (SDL_GameControllerRumble(controller_, strength(p.low), strength(p.high),
                                 static_cast<Uint32>(p.milliseconds)) != 0 &&
        !toldNoRumble_) {
      toldNoRumble_ = true;
      Log::Debug(std::string("Haptics: the controller cannot rumble: ") + SDL_GetError());
    }
  }

 private:
  void Open() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      controller_ = SDL_GameControllerOpen(i);
      if (controller_) {
        const char* name = SDL_GameControllerName(controller_);
        Log::Debug(std::string("Haptics: rumbling ") + (name ? name : "a game controller"));
        toldNoRumble_ = false;
        return;
      }
    }
  }

  SDL_GameController* controller_ = nullptr;
  bool toldNoRumble_ = false;
};

}  // namespace

namespace Haptics {

bool UseControllerRumble() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Debug(std::string("Haptics: no game-controller support: ") + SDL_GetError());
    return false;
  }
  SetBackend(std::make_shared<ControllerRumble>());
  return true;
}

}  // namespace Haptics
}  // namespace platform
