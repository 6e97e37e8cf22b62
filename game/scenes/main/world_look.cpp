#include "game/scenes/main/world_look.h"

#include "platform/render/render_settings.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

std::string WorldLookSection(World world) {
  switch (world) {
    case World::Desert:
      return "DesertWorld";
  }
  return "World" + std::to_string(static_cast<int>(world));
}

WorldLookData LoadWorldLook(const platform::SceneValues& values, World world) {
  WorldLookData d;
  const platform::SceneSection s = values.Section(WorldLookSection(world));
  s.Read("skyZenith", d.skyZenith);
  s.Read("skyHorizon", d.skyHorizon);
  s.Read("ambient", d.ambient);
  s.Read("fogColor", d.fogColor);
  s.Read("fogStart", d.fogStart);
  s.Read("fogEnd", d.fogEnd);
  s.Read("sunColor", d.sunColor);
  s.Read("sunIntensity", d.sunIntensity);
  s.Read("sunEuler", d.sunEuler);
  s.Read("sea", d.sea);
  s.Read("foam", d.foam);
  s.Read("seaWidth", d.seaWidth);
  s.Read("shores", d.shores);
  if (d.shores) {
    s.Read("shoreX", d.shoreX);
    s.Read("sand", d.sand);
    s.Read("dune", d.dune);
    s.Read("prop", d.prop);
  }
  s.Read("rock", d.rock);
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

void WorldLook::OnDisable() {
  for (const auto& part : parts)
    if (part) part->SetActive(false);
}

}  // namespace tarnfell
