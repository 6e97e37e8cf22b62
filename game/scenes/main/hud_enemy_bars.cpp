#include "game/scenes/main/hud_enemy_bars.h"

#include <algorithm>
#include <limits>

#include "game/enemies/enemy_ai.h"
#include "game/hud/gauges/world_space_life_bar.h"
#include "game/player/player_shoot.h"
#include "game/scenes/common/ui_parts.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::Vec3;
namespace ui = screen_ui;

// The height of the top of everything drawn on `o`, over its own origin.
float TopOf(const GameObject& o) {
  float top = 0;
  const Vec3 origin = o.transform().position();
  for (const platform::MeshRenderer* r : o.GetComponentsInChildren<platform::MeshRenderer>(true)) {
    if (!r->mesh) continue;
    const Vec3 lo = r->mesh->boundsMin(), hi = r->mesh->boundsMax();
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
      top = std::max(top, r->transform().TransformPoint(corner).y - origin.y);
    }
  }
  return top;
}

WorldSpaceLifeBar& MakeBar(GameObject& enemy, const EnemyLifeBars& look) {
  const UiLayout& layout = look.layout;
  WorldSpaceLifeBar* out = nullptr;
  enemy.engine().CreateObject("LifeBar", [&](GameObject& o) {
    o.transform().SetParent(&enemy.transform(), false);
    o.transform().SetPosition(enemy.transform().position() + Vec3(0, TopOf(enemy) + layout.Number("lift"), 0));
    // The same size in the world whatever the enemy's scale.
    const Vec3 s = enemy.transform().lossyScale();
    o.transform().SetLocalScale(Vec3(layout.Number("worldScale")) / glm::max(s, Vec3(1e-3f)));
    auto& canvas = o.AddComponent<platform::Canvas>();
    canvas.renderMode = platform::RenderMode::WorldSpace;
    o.AddComponent<platform::RectTransform>().layout = layout.Box("LifeBar");
    auto& group = o.AddComponent<platform::CanvasGroup>();
    group.blocksRaycasts = false;
    ui::Panel(Node(o, layout, "Back"), layout.Color("back")).raycastTarget = false;
    auto& fill = ui::Panel(ui::Node(o, "Fill", ui::Fill()), layout.Color("fill"));
    fill.raycastTarget = false;
    fill.type = platform::Image::Type::Filled;
    // The bar faces the camera, so its own left is on the screen's right.
    fill.fillOrigin = 1;
    auto& bar = o.AddComponent<WorldSpaceLifeBar>();
    bar.image = fill;
    bar.canvasGroup = group;
    bar.canvas = canvas;
    bar.timeToDeDisable = look.timeToDeDisable;
    bar.disableSpeed = look.disableSpeed;
    out = &bar;
  });
  return *out;
}

}  // namespace

void EnemyLifeBars::OnEnable() { PlayerShoot::OnHitEnemy.Add(this, &EnemyLifeBars::Hit); }
void EnemyLifeBars::OnDisable() { PlayerShoot::OnHitEnemy.Remove(this, &EnemyLifeBars::Hit); }

// Raised before the damage is dealt: the bar shows the life the hit leaves.
void EnemyLifeBars::Hit(EnemyAI& enemy, bool /*head*/, int damage) {
  const int left = enemy.health - damage;
  if (!enemy.isAlive || left <= 0 || enemy.maxHealth <= 0) return;
  const float life = static_cast<float>(left) / static_cast<float>(enemy.maxHealth);
  if (WorldSpaceLifeBar* bar = enemy.GetComponentInChildren<WorldSpaceLifeBar>(true)) {
    bar->Set(life);
    return;
  }
  // A new bar hides itself when it starts, in the next frame: it is shown
  // after that.
  StartCoroutine(SetAfterStart(MakeBar(enemy.gameObject(), *this), life));
}

platform::Routine EnemyLifeBars::SetAfterStart(platform::Handle<WorldSpaceLifeBar> bar, float life) {
  co_await platform::NextFrame();
  if (WorldSpaceLifeBar* b = bar.get()) b->Set(life);
}

void BuildEnemyLifeBars(platform::Engine& engine, const platform::SceneValues& values) {
  engine.CreateObject("EnemyLifeBars", [&](GameObject& o) {
    auto& bars = o.AddComponent<EnemyLifeBars>();
    bars.layout = UiLayout::Load("enemy_life_bar");
    platform::SceneValues::Apply(values.Section("WorldSpaceLifeBar"), static_cast<WorldSpaceLifeBarFields&>(bars));
  });
}

}  // namespace tarnfell
