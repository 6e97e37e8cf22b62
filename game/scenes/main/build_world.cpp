#include "game/scenes/main/build_world.h"

#include "game/scenes/main/vehicle.h"
#include "game/scenes/main/world.h"
#include "game/scenes/main/look.h"
#include "game/scenes/common/scene_parts.h"
#include "platform/engine/engine.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace tarnfell {
namespace {

using platform::GameObject;
using platform::Vec3;

// Where the gunner stands: on the deck, behind the gun.
constexpr Vec3 kGunnerPlace{0, 2.0f, 0};

}  // namespace

void BuildMainWorld(platform::Engine& engine, const MainLook& look, const platform::SceneValues& values,
                    GameObject& player) {
  platform::RenderSettings::Reset();
  // The level's world look sets its colour, strength and angle.
  GameObject& sun = engine.CreateObject("Sun");
  auto& light = sun.AddComponent<platform::Light>();
  BuildWorld(engine, values, light);

  // The vehicle carries the player by position only: the player and the
  // camera stay upright while the vehicle leans.
  // The player's rig brings the main camera (game/scenes/main/player_rig.h).
  BuildVehicle(engine, look, values, player, kGunnerPlace);
}

}  // namespace tarnfell
