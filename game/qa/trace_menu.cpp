// The menus' events: scene changes started by the loading manager.

#include "game/flow/loading_manager.h"
#include "game/qa/trace.h"

namespace tarnfell::qa {

TARNFELL_TRACE_SOURCE(Menu) {
  log.Listen(LoadingManager::OnLoadScene, [&log](const std::string& name) {
    log.Emit("load_scene").Field("name", name);
  });
}

}  // namespace tarnfell::qa
