// The desktop haptics backend: rumble on the first connected game
// controller, through SDL's game-controller API in the desktop module.
#include <memory>
#include <string>

#include "platform/desktop/desktop_module.h"
#include "platform/haptics/haptics.h"
#include "platform/log/log.h"

namespace platform {
namespace {

// Keeps one controller open between plays. While none is open, each Play looks again, so a
// controller plugged in later is picked up.
class ControllerRumble final : public HapticsBackend {
 public:
  explicit ControllerRumble(const desktop::Api& api) : api_(api) {}
  ControllerRumble(const ControllerRumble&) = delete;
  ControllerRumble& operator=(const ControllerRumble&) = delete;
  ~ControllerRumble() override {
    // After SDL_Quit (the window's teardown) SDL has closed the controller.
    if (!api_.controllersStarted()) return;
    // The handle is closed before the controller support it belongs to is stopped.
    if (controller_) api_.controllerClose(controller_);
    api_.controllersStop();
  }

  void Play(HapticPreset preset) override {
    // A pulled-out controller's handle is closed first; the Open below may then find another one
    // within the same call.
    if (controller_ && !api_.controllerAttached(controller_)) {
      api_.controllerClose(controller_);
      controller_ = nullptr;
    }
    if (!controller_) Open();
    if (!controller_) return;  // nothing to rumble: not an error
    const HapticPulse p = HapticPattern(preset);
    const auto strength = [](float v) {
      // Clamped before the cast, since converting a float outside the range of uint16_t is
      // undefined. 0.45 becomes 29490, the fraction dropped.
      return static_cast<uint16_t>(v <= 0 ? 0 : v >= 1 ? 0xFFFF : v * 0xFFFF);
    };
    if (api_.controllerRumble(controller_, strength(p.low), strength(p.high),
                              static_cast<uint32_t>(p.milliseconds)) != 0 &&
        !toldNoRumble_) {
      // Logs once per opened controller instead of at every pulse; Open clears the flag.
      toldNoRumble_ = true;
      Log::Debug(std::string("Haptics: the controller cannot rumble: ") + api_.error());
    }
  }

 private:
  void Open() {
    const char* name = nullptr;
    controller_ = api_.controllerOpenFirst(&name);
    if (!controller_) return;
    Log::Debug(std::string("Haptics: rumbling ") + (name ? name : "a game controller"));
    toldNoRumble_ = false;
  }

  const desktop::Api& api_;
  void* controller_ = nullptr;
  bool toldNoRumble_ = false;
};

}  // namespace

namespace Haptics {

bool UseControllerRumble() {
  std::string why;
  const desktop::Api* api = desktop::Module(&why);
  if (!api) {
    Log::Debug("Haptics: no game-controller support: " + why);
    return false;
  }
  if (api->controllersStart() != 0) {
    Log::Debug(std::string("Haptics: no game-controller support: ") + api->error());
    return false;
  }
  // Installed only after the start succeeded: the destructor's stop pairs with that start, and a
  // failure above leaves the current backend alone.
  SetBackend(std::make_shared<ControllerRumble>(*api));
  return true;
}

}  // namespace Haptics
}  // namespace platform
