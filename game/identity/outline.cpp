/*
 * Gives each eligible mesh renderer below the object an enlarged inside-out copy as its child, and
 * removes those copies when disabled. The handles in shells_ link the two steps, so only shells
 * this outline made are destroyed.
 */
#include "game/identity/outline.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_tools.h"

namespace tarnfell::identity {
namespace {

bool InShell(const platform::GameObject& o) { return o.GetComponentInParent<OutlineShell>() != nullptr; }

}  // namespace

size_t Outline::shellCount() const {
  size_t n = 0;
  // Shells already marked for destruction can still be reachable through their handles, so they
  // are left out.
  for (const auto& s : shells_)
    if (s && !s->destroyRequested()) ++n;
  return n;
}

void Outline::OnEnable() {
  platform::Engine& engine = gameObject().engine();
  const platform::MaterialPtr material = platform::MakeMaterial(outlineColor, platform::Shading::Unlit, "Outline");
  // Hidden parts get their shells too, below them: a part shown later shows
  // its rim with it.
  for (platform::MeshRenderer* r : gameObject().GetComponentsInChildren<platform::MeshRenderer>(true)) {
    // Without the shell test, a rebuild could outline shells that still hang below the model.
    if (!r->mesh || !r->enabled() || InShell(r->gameObject()) || r->gameObject().destroyRequested()) continue;
    platform::GameObject& shell = engine.CreateObject("Outline Shell");
    shell.SetLayer(r->gameObject().layer());
    shell.AddComponent<OutlineShell>();
    shell.transform().SetParent(&r->transform(), false);
    // The default width of 0.06 gives a local scale of 1.06.
    shell.transform().SetLocalScale(platform::Vec3(1 + outlineWidth));
    auto& drawn = shell.AddComponent<platform::MeshRenderer>();
    drawn.mesh = platform::Meshes::InsideOut(r->mesh);
    drawn.SetSharedMaterial(material);
    shells_.emplace_back(shell);
  }
}

void Outline::OnDisable() {
  for (auto& s : shells_)
    if (auto* shell = s.get()) platform::Destroy(*shell);
  shells_.clear();
}

}  // namespace tarnfell::identity
