/*
 * Makes one background per entry of "names" and returns the handles in that same order, so a
 * handle's index is the index of its name. Each background loads the same model with its own water
 * colour, then gets streaks laid out by a hash instead of a random generator, which keeps them in
 * the same places each time.
 */
#include "game/scenes/menu/backgrounds.h"

#include <string>

#include "game/progression/view_components.h"
#include "game/scenes/common/model.h"
#include "game/scenes/common/scene_parts.h"
#include "game/scenes/menu/menu_tables.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace tarnfell {
namespace {

using platform::Color;
using platform::GameObject;

// Turns n and salt into a repeatable number from -1 to 1. The unsigned products may wrap, which is
// well defined; the low 8 bits are dropped and the rest is cut to 0 to 999, where 0 gives -1 and
// 999 gives 1. A different salt gives the same streak an unrelated value for x, y and length.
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
    // A colour list shorter than the names repeats its last entry: with two colours, the fourth
    // name (i = 3) takes colour 1.
    const Model model = Model::Load("menu_background", "", {{"water", sea[std::min(i, sea.size() - 1)]}});
    // Far behind the map, wide enough for a 21:9 screen.
    GameObject& bg = engine.CreateObject("Background " + names[i]);
    bg.transform().SetPosition(model.Anchor("Position"));
    // A tall screen sees more of the sea's height (the camera keeps its
    // width): the sea grows with the screen's height over its width.
    model.Build(bg, [mult](std::string_view name, GameObject& node, bool done) {
      if (name == "Sea" && !done) node.AddComponent<UIResponsability>().mult = mult;
    });
    const auto wave = platform::MakeMaterial(
        streak[std::min(i, streak.size() - 1)].WithAlpha(model.AnchorNumber("Streak Alpha")), platform::Shading::Unlit,
        "Streak");
    // Spreads are half ranges, because Scatter runs from -1 to 1: a spread of 4 covers -4 to 4,
    // and a length of 3 with a spread of 1 gives 2 to 4.
    const platform::Vec3 spread = model.Anchor("Streak Spread");
    const float length = model.AnchorNumber("Streak Length"), lengthSpread = model.AnchorNumber("Streak Length Spread");
    const float width = model.AnchorNumber("Streak Width");
    const int streaks = static_cast<int>(model.AnchorNumber("Streaks"));
    for (int s = 0; s < streaks; ++s)
      Part(bg, "Streak", platform::Meshes::Quad(), wave, {spread.x * Scatter(s, 1), spread.y * Scatter(s, 2), spread.z},
           {length + lengthSpread * Scatter(s, 3), width, 1});
    bg.SetActive(false);
    out.push_back(bg);
  }
  return out;
}

}  // namespace tarnfell
