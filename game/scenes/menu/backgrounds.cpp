#include "game/scenes/menu/backgrounds.h"

#include <string>

#include "game/progression/view_components.h"
#include "game/scenes/menu/menu_tables.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;

float Scatter(int n, int salt) {
  const uint32_t h = static_cast<uint32_t>(n) * 2246822519u ^ static_cast<uint32_t>(salt) * 3266489917u;
  return static_cast<float>((h >> 8) % 1000) / 999.0f * 2.0f - 1.0f;
}

}  // namespace

std::vector<platform::Handle<GameObject>> BuildBackgrounds(platform::Engine& engine,
                                                           const platform::SceneValues& values) {
  const platform::SceneSection section = values.Section("backgrounds");
  std::vector<std::string> names{"Sea"};
  std::vector<Color> sea{Color(0.09f, 0.36f, 0.52f)}, streak{Color(0.3f, 0.58f, 0.7f)};
  section.Read("names", names);
  section.Read("sea", sea);
  section.Read("streak", streak);
  ResponsiveSeaFields responsive;
  platform::SceneValues::Apply(values.Section("UIResponsability"), responsive);
  const float mult = responsive.mult;

  std::vector<platform::Handle<GameObject>> out;
  for (size_t i = 0; i < names.size(); ++i) {
    // Far behind the map, wide enough for a 21:9 screen.
    GameObject& bg = engine.CreateObject("Background " + names[i]);
    bg.transform().SetPosition({0, 0, 8});
    const Color water = sea[std::min(i, sea.size() - 1)];
    // A tall screen sees more of the sea's height (the camera keeps its
    // width): the sea grows with the screen's height over its width.
    GameObject& sheet = Child(bg, "Sea", {0, 0, 0});
    sheet.AddComponent<UIResponsability>().mult = mult;
    Part(sheet, "Water", platform::Meshes::Quad(), platform::MakeMaterial(water, platform::Shading::Unlit, "Water"),
         {0, 0, 0}, {120, 120, 1});
    const auto wave = platform::MakeMaterial(streak[std::min(i, streak.size() - 1)].WithAlpha(0.45f),
                                             platform::Shading::Unlit, "Streak");
    for (int s = 0; s < 60; ++s) {
      const float length = 1.6f + 1.2f * Scatter(s, 3);
      Part(bg, "Streak", platform::Meshes::Quad(), wave,
           {34.0f * Scatter(s, 1), 16.0f * Scatter(s, 2), -0.1f}, {length, 0.09f, 1});
    }
    bg.SetActive(false);
    out.push_back(bg);
  }
  return out;
}

}  // namespace tarnfell
