// The desktop module's entry point: the only symbol it exports.

#include <SDL.h>

#include "platform/desktop/module/module.h"

namespace platform::desktop::sdl {
namespace {

std::string& LastError() {
  static std::string text;
  return text;
}

const char* Error() { return LastError().c_str(); }

Api MakeApi() {
  Api api{};
  api.version = kApiVersion;
  api.error = &Error;
  FillWindow(api);
  FillAudio(api);
  FillText(api);
  FillControllers(api);
  return api;
}

}  // namespace

void SetError(std::string why) { LastError() = std::move(why); }
// SDL_mixer and SDL_ttf report through SDL's own error text.
void SetLibraryError() { SetError(SDL_GetError()); }

}  // namespace platform::desktop::sdl

extern "C" __attribute__((visibility("default"))) const platform::desktop::Api* tarnfell_desktop_api() {
  static const platform::desktop::Api api = platform::desktop::sdl::MakeApi();
  return &api;
}
