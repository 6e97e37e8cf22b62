#include "game/scenes/main/reticle.h"

#include <vector>

#include "game/hud/aim_ui.h"
#include "game/player/tutorial_gameplay.h"
#include "game/scenes/common/ui_kit.h"
#include "game/scenes/main/main_tables.h"
#include "platform/ui/image.h"

namespace tarnfell {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using ui::At;

AimUI& BuildReticle(GameObject& canvas, const platform::SceneValues& values) {
  ReticleFields look;
  platform::SceneValues::Apply(values.Section("AimUI"), look);
  AimUI* out = nullptr;
  ui::Node(canvas, "Aim", At({0.5f, 0.5f}, {160, 160}), [&](GameObject& o) {
    auto& aim = o.AddComponent<AimUI>();
    aim.normalColor = look.normalColor;
    aim.aimColor = look.aimColor;
    aim.aimTime = look.aimTime;
    aim.hitTime = look.hitTime;
    const std::vector<Color>& keys = look.gradient;
    if (!keys.empty()) {
      std::vector<platform::Gradient::Key> g;
      for (size_t i = 0; i < keys.size(); ++i)
        g.push_back({keys.size() == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(keys.size() - 1), keys[i]});
      aim.gradient = platform::Gradient(std::move(g));
    }
    // Four short bars and a dot, scaled together by the shot pulse.
    GameObject& scale = ui::Node(o, "Scale", ui::Fill());
    aim.aimToScale = scale;
    const struct {
      Vec2 offset, size;
    } bars[] = {{{0, 40}, {7, 32}}, {{0, -40}, {7, 32}}, {{40, 0}, {32, 7}}, {{-40, 0}, {32, 7}}, {{0, 0}, {8, 8}}};
    for (const auto& b : bars) {
      auto& image = ui::Paint(ui::Node(scale, "Reticle", At({0.5f, 0.5f}, b.size, b.offset)), aim.normalColor, false);
      aim.aim.push_back(image);
    }
    auto& hit = ui::Picture(ui::Node(o, "Hit Marker", At({0.5f, 0.5f}, {120, 120})), "Sprites/UI/HitMarker",
                            aim.gradient.Evaluate(0));
    aim.hit.push_back(hit);
    out = &aim;
  });
  return *out;
}

GameObject& BuildStartHint(GameObject& canvas, const platform::SceneValues& values) {
  return ui::Node(canvas, "Start Hint", At({0.5f, 0.22f}, {900, 200}), [&](GameObject& o) {
    auto& hint = o.AddComponent<TutorialGameplay>();
    platform::SceneValues::Apply(values.Section("TutorialGameplay"), static_cast<TutorialGameplayFields&>(hint));
    GameObject& shown = ui::Node(o, "Shown", ui::Fill());
    ui::Paint(shown, Color(0.02f, 0.04f, 0.08f, 0.45f), false);
    ui::Caption(ui::Node(shown, "Aim", At({0.5f, 0.5f}, {860, 80}, {0, 36})), "Drag to aim", 58, ui::kInk, true);
    ui::Caption(ui::Node(shown, "Fire", At({0.5f, 0.5f}, {860, 70}, {0, -44})), "Hold to zoom and fire", 46, ui::kAccent);
    shown.SetActive(false);
  });
}

}  // namespace tarnfell
