/*
 * Enemies come from a coroutine that walks a copy of the level's groups, waiting between spawns,
 * while a separate physics-step check watches for the moment the schedule is finished and the list
 * holds no live object. Awake must have loaded the level data before the start event launches that
 * coroutine. The two halves meet only in `endSpawn_`, which is set after the last wait. Winning
 * raises the end event, which comes back here and switches the spawner off.
 */
#include "game/flow/enemy_spawn.h"

#include <algorithm>

#include "game/enemies/enemy_ai.h"
#include "game/enemies/possible_air_path.h"
#include "game/flow/game_manager.h"
#include "platform/engine/random.h"
#include "platform/log/log.h"

namespace tarnfell {
namespace {

using ObjectHandle = EnemySpawn::ObjectHandle;

// Erasing keeps the order of the remaining points. An empty list yields an empty handle, so
// callers must test the result before using it.
ObjectHandle Draw(std::vector<ObjectHandle>& list, bool remove) {
  if (list.empty()) {
    platform::Log::Error("EnemySpawn: no free point to draw from");
    return {};
  }
  const int i = platform::Random::Range(0, static_cast<int>(list.size()));
  ObjectHandle picked = list[static_cast<size_t>(i)];
  if (remove) list.erase(list.begin() + i);
  return picked;
}

}  // namespace

ObjectHandle EnemySpawn::RandomToFollow() { return Draw(toFollowPoints, false); }
ObjectHandle EnemySpawn::GetToFollow() { return Draw(toFollowPoints, true); }
ObjectHandle EnemySpawn::RandomToFollowDanger() { return Draw(toFollowDangerPoints, false); }
ObjectHandle EnemySpawn::GetToFollowDanger() {
  ++enemyInDangerZone;
  return Draw(toFollowDangerPoints, true);
}
ObjectHandle EnemySpawn::GetAirPosition() { return Draw(airSpot, true); }

void EnemySpawn::AssignAirPath(EnemyAI& enemy) {
  for (const auto& path : airPaths) {
    if (path && path->isAvailable) {
      path->AssignEnemy(enemy);
      return;
    }
  }
  // Nowhere to fly: it leaves uncounted, as nobody shot it down.
  enemy.Leave();
  platform::Destroy(enemy.gameObject());
}

size_t EnemySpawn::LivingEnemyCount() const {
  return static_cast<size_t>(
      std::count_if(enemies.begin(), enemies.end(), [](const ObjectHandle& h) { return h.get(); }));
}

// Lane k lies at p - spacing * count / 2 + spacing * k on the chosen axis; the other coordinates
// stay as they are. With p.x = 10, count 4 and spacing 2, half is 4 and lanes 0 to 3 stand at x =
// 6, 8, 10 and 12.
platform::Vec3 EnemySpawn::LanePosition(platform::Vec3 p, int k, int count, float spacing,
                                        bool xAxis) {
  const float half = spacing * static_cast<float>(count) * 0.5f;
  float& axis = xAxis ? p.x : p.z;
  axis = axis - half + spacing * static_cast<float>(k);
  return p;
}

void EnemySpawn::Awake() {
  const int number = GameManager::Level() + 1;
  if (auto loaded = LoadLevelData(number)) levelData = std::move(loaded->data);
  instance = this;
  // The counter is static and outlives the scene, so each new spawner has to zero it.
  enemyInDangerZone = 0;
}

void EnemySpawn::OnEnable() {
  GameManager::OnEndGame.Add(this, &EnemySpawn::OnEndGame);
  GameManager::OnStartGame.Add(this, &EnemySpawn::StartGame);
}

void EnemySpawn::OnDisable() {
  GameManager::OnEndGame.Remove(this, &EnemySpawn::OnEndGame);
  GameManager::OnStartGame.Remove(this, &EnemySpawn::StartGame);
}

void EnemySpawn::StartGame() { StartCoroutine(SpawnRoutine()); }

void EnemySpawn::OnEndGame() {
  gameObject().SetActive(false);
  GameManager::OnEndGame.Remove(this, &EnemySpawn::OnEndGame);
}

void EnemySpawn::FixedUpdate() {
  // An entry whose object was destroyed without dying no longer blocks the win.
  if (endSpawn_ && LivingEnemyCount() == 0)
    if (auto* gm = GameManager::instance.get()) gm->WinGame();
}

platform::Routine EnemySpawn::SpawnRoutine() {
  if (!levelData) {
    platform::Log::Error("EnemySpawn: no level data; the schedule does not run");
    co_return;
  }
  // A copy, so that a schedule run is not disturbed if the data is replaced.
  const std::vector<SpawnData> groups = levelData->spawnDatas;
  for (const SpawnData& group : groups) {
    for (EnemyType kind : group.enemyType) {
      if (!Spawn(kind)) co_return;
      co_await platform::WaitForSeconds(group.spawnDelay);
    }
    // This wait adds to the delay after the group's last enemy: three enemies with spawnDelay 1
    // and timeToNext 5 appear at 0, 1 and 2 s, and the next group begins at 8 s.
    co_await platform::WaitForSeconds(group.timeToNext);
  }
  // A run cut short by a missing template returns before this point, so it never opens the way to
  // a win.
  endSpawn_ = true;
}

bool EnemySpawn::Spawn(EnemyType enemyType) {
  const auto index = static_cast<size_t>(enemyType);
  if (index >= enemyList.objects.size() || !enemyList.objects[index]) {
    platform::Log::Error("EnemySpawn: no template for enemy type " +
                         std::string(EnemyTypeName(enemyType)) + "; the schedule stops here");
    return false;
  }
  const platform::Vec3 p = spawnTransform ? spawnTransform->transform().position()
                                          : transform().position();
  const int k = platform::Random::Range(0, spawnPositionCount);
  const platform::Vec3 at =
      LanePosition(p, k, spawnPositionCount, distanceBetweenPositions, xAxis);
  platform::GameObject& enemy = platform::Instantiate(enemyList.objects[index], at, platform::Identity());
  OnSpawn.Raise(enemy, enemyType);
  return true;
}

}  // namespace tarnfell
