/*
 * Fills the spawner with a template for each enemy type, the spawn point, its tuning, and the
 * points and paths enemies follow. The missile template comes first because boats and aircraft
 * alike are given it.
 */
#include "game/scenes/main/enemies.h"

#include "game/flow/enemy_spawn.h"
#include "game/scenes/main/aircraft.h"
#include "game/scenes/main/boats.h"
#include "game/scenes/main/hit_zones.h"
#include "game/scenes/main/missiles.h"
#include "game/scenes/main/look.h"
#include "platform/physics/physics.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

bool IsAirKind(EnemyType type) {
  return type == EnemyType::AirEnemy || type == EnemyType::AirEnemyWeak || type == EnemyType::AirEnemyStrong;
}

void BuildEnemies(platform::Engine& engine, const MainLook& look, const platform::SceneValues& values,
                  const DropTemplates& drops, EnemySpawn& spawn) {
  // Hit zones and rocks only need to be found by the gun's ray: their
  // overlaps with each other (a head inside its body) are not worth finding.
  platform::Physics::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);
  const platform::Prefab missile = MissileTemplate(values);
  // A template's index must equal its EnemyType value; an entry left over from before would shift
  // them all.
  spawn.enemyList.objects.clear();
  // The bound takes AirEnemyStrong as the highest value, so a type added after it would get no
  // template. Each type also needs its entry in look.enemies.
  for (int t = 0; t <= static_cast<int>(EnemyType::AirEnemyStrong); ++t) {
    const auto type = static_cast<EnemyType>(t);
    const EnemyLook& kind = look.enemies[static_cast<size_t>(t)];
    spawn.enemyList.objects.push_back(IsAirKind(type) ? AirEnemyTemplate(type, kind, values, missile, drops)
                                                      : BoatTemplate(type, kind, values, missile, drops));
  }
  const platform::SceneSection s = values.Section("EnemySpawn");
  platform::GameObject& spawnPoint = engine.CreateObject("SpawnPoint");
  SpawnPlaceFields place;
  platform::SceneValues::Apply(s, place);
  spawnPoint.transform().SetPosition(place.spawnPosition);
  spawn.spawnTransform = spawnPoint;
  // Writes only the tuned base part, so the templates and spawn point set above are kept.
  platform::SceneValues::Apply(s, static_cast<EnemySpawnFields&>(spawn));
  BuildFollowPoints(engine, values, spawn);
  BuildAirPaths(engine, values, spawn);
}

}  // namespace tarnfell
