// Game controllers through SDL's game-controller API, for rumble.

#include <SDL.h>

#include "platform/desktop/module/module.h"

namespace platform::desktop::sdl {
namespace {

int Start() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    SetLibraryError();
    return -1;
  }
  return 0;
}

// SDL_WasInit returns a bit mask; the comparison makes it the table's 0 or 1.
int Started() { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }
void Stop() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

// The name belongs to SDL and is good only while the controller stays open; it is not written when
// nothing opens.
void* OpenFirst(const char** name) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    // The count covers plain joysticks too, which have no controller mapping.
    if (!SDL_IsGameController(i)) continue;
    // A device that fails to open is passed over and the next one tried.
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
      *name = SDL_GameControllerName(c);
      return c;
    }
  }
  return nullptr;
}

int Attached(void* c) { return SDL_GameControllerGetAttached(static_cast<SDL_GameController*>(c)) == SDL_TRUE; }
void Close(void* c) { SDL_GameControllerClose(static_cast<SDL_GameController*>(c)); }

// A new call replaces the rumble still running, so two zero strengths stop it.
int Rumble(void* c, uint16_t low, uint16_t high, uint32_t ms) {
  if (SDL_GameControllerRumble(static_cast<SDL_GameController*>(c), low, high, ms) == 0) return 0;
  SetLibraryError();
  return -1;
}

}  // namespace

void FillControllers(Api& api) {
  api.controllersStart = &Start;
  api.controllersStarted = &Started;
  api.controllersStop = &Stop;
  api.controllerOpenFirst = &OpenFirst;
  api.controllerAttached = &Attached;
  api.controllerClose = &Close;
  api.controllerRumble = &Rumble;
}

}  // namespace platform::desktop::sdl
