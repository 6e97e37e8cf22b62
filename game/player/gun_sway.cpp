/*
 * Blanks the gun's renderers on enable and turns back on those it recorded in hidden_.
 */
#include "game/player/gun_sway.h"

#include "platform/render/mesh_renderer.h"

namespace tarnfell {

void GunSway::OnEnable() {
  hidden_.clear();
  // SkinnedMeshRenderer derives from MeshRenderer: both kinds are found.
  for (platform::MeshRenderer* r : gameObject().GetComponentsInChildren<platform::MeshRenderer>()) {
    r->SetEnabled(false);
    hidden_.push_back(r);
  }
  Invoke(&GunSway::LateEnable, 0.1f);
}

void GunSway::LateEnable() {
  // Handles are checked again because a renderer may be destroyed during the delay.
  for (const auto& h : hidden_)
    if (auto* r = h.get()) r->SetEnabled(true);
  hidden_.clear();
}

}  // namespace tarnfell
