/*
 * Builds two pieces of the level's HUD on a given canvas: the reticle with its hit marker, and the
 * starting hint. Boxes come from the "reticle" layout, colours and timings of the reticle from the
 * scene's values. BuildReticle fills in the AimUI before it makes the images, because their first
 * colours are read back from it, and then hands it the nodes to drive.
 */
#include "game/scenes/main/reticle.h"

#include <vector>

#include "game/hud/aim_ui.h"
#include "game/player/tutorial_gameplay.h"
#include "game/scenes/common/ui_kit.h"
#include "game/scenes/common/ui_layout.h"
#include "game/scenes/main/main_tables.h"
#include "platform/ui/image.h"

namespace tarnfell {

using platform::Color;
using platform::GameObject;

AimUI& BuildReticle(GameObject& canvas, const platform::SceneValues& values) {
  const UiLayout layout = UiLayout::Load("reticle");
  ReticleFields look;
  platform::SceneValues::Apply(values.Section("AimUI"), look);
  AimUI* out = nullptr;
  ui::Node(canvas, "Aim", layout.Box("Aim"), [&](GameObject& o) {
    auto& aim = o.AddComponent<AimUI>();
    aim.normalColor = look.normalColor;
    aim.aimColor = look.aimColor;
    aim.aimTime = look.aimTime;
    aim.hitTime = look.hitTime;
    const std::vector<Color>& keys = look.gradient;
    // Without any colours the component keeps the gradient it was made with. Otherwise the keys
    // spread evenly from 0 to 1: three colours land at 0, 0.5 and 1. A single one goes at 0, which
    // avoids dividing by zero.
    if (!keys.empty()) {
      std::vector<platform::Gradient::Key> g;
      for (size_t i = 0; i < keys.size(); ++i)
        g.push_back({keys.size() == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(keys.size() - 1), keys[i]});
      aim.gradient = platform::Gradient(std::move(g));
    }
    // Four short bars and a dot, scaled together by the shot pulse.
    GameObject& scale = ui::Node(o, "Scale", ui::Fill());
    aim.aimToScale = scale;
    for (const char* bar : {"Bar Up", "Bar Down", "Bar Right", "Bar Left", "Dot"}) {
      auto& image = ui::Paint(ui::Node(scale, "Reticle", layout.Box(bar)), aim.normalColor, false);
      aim.aim.push_back(image);
    }
    // The marker hangs beside the scaled node, not under it, so the shot pulse leaves its size
    // alone.
    auto& hit = ui::Picture(Node(o, layout, "Hit Marker"), "Sprites/UI/HitMarker", aim.gradient.Evaluate(0));
    aim.hit.push_back(hit);
    out = &aim;
  });
  // This relies on Node running the callback before it returns; until then the pointer is null.
  return *out;
}

GameObject& BuildStartHint(GameObject& canvas, const platform::SceneValues& values) {
  const UiLayout layout = UiLayout::Load("reticle");
  return ui::Node(canvas, "Start Hint", layout.Box("Start Hint"), [&](GameObject& o) {
    auto& hint = o.AddComponent<TutorialGameplay>();
    platform::SceneValues::Apply(values.Section("TutorialGameplay"), static_cast<TutorialGameplayFields&>(hint));
    GameObject& shown = ui::Node(o, "Shown", ui::Fill());
    ui::Paint(shown, layout.Color("hintVeil"), false);
    ui::Caption(ui::Node(shown, "Aim", layout.Box("Hint Aim")), "Drag to aim", layout.Whole("aimSize"), ui::Colors().ink, true);
    ui::Caption(ui::Node(shown, "Fire", layout.Box("Hint Fire")), "Hold to zoom and fire", layout.Whole("fireSize"),
                ui::Colors().accent);
    // Only the inner node starts hidden; the outer one, which carries TutorialGameplay, is left
    // active.
    shown.SetActive(false);
  });
}

}  // namespace tarnfell
