/*
 * Reads a world's look from its own section, laid over the defaults, and when enabled copies its
 * light and fog into the shared render settings and the sun before showing its parts.
 */
#include "game/scenes/main/world_look.h"

#include "platform/render/render_settings.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

std::string WorldLookSection(World world) {
  switch (world) {
    case World::Desert:
      return "DesertWorld";
  }
  // A value without a case of its own is named by its number, so value 3 reads the section
  // "World3".
  return "World" + std::to_string(static_cast<int>(world));
}

WorldLookData LoadWorldLook(const platform::SceneValues& values, World world) {
  WorldLookData d;
  platform::SceneValues::Apply(values.Section(WorldLookSection(world)), d);
  return d;
}

void WorldLook::OnEnable() {
  platform::RenderSettings& rs = platform::RenderSettings::current();
  rs.skyColor = look.skyZenith;
  rs.ambientLight = look.ambient;
  rs.fog = true;
  rs.fogMode = platform::FogMode::Linear;
  rs.fogColor = look.fogColor;
  rs.fogStartDistance = look.fogStart;
  rs.fogEndDistance = look.fogEnd;
  if (platform::Light* light = sun.get()) {
    light->color = look.sunColor;
    light->intensity = look.sunIntensity;
    light->transform().SetEulerAngles(look.sunEuler);
  }
  for (const auto& part : parts)
    if (part) part->SetActive(true);
}

// Hides the parts and nothing else: the render settings and the sun keep this look's values until
// something sets them again.
void WorldLook::OnDisable() {
  for (const auto& part : parts)
    if (part) part->SetActive(false);
}

}  // namespace tarnfell
