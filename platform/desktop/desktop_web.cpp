// The browser build links the desktop module's code into the program, so
// its table is at hand without a loader.

#include "platform/desktop/desktop_module.h"

extern "C" const platform::desktop::Api* tarnfell_desktop_api();
// web/library_tarnfell.js: keeps the JavaScript helpers SDL's audio calls.
extern "C" void tarnfell_keep_sdl_helpers();

namespace platform::desktop {

std::string ModulePath() { return "(linked into the page)"; }

const Api* Load(const std::string&, std::string*) { return tarnfell_desktop_api(); }

const Api* Module(std::string*) {
  tarnfell_keep_sdl_helpers();
  return tarnfell_desktop_api();
}

}  // namespace platform::desktop
