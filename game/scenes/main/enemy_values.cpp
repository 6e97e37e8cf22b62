/*
 * Carries an enemy's settings from a scene section to an EnemyAI in two stages: the Read methods
 * fill an EnemyTuning, and ApplyTo copies the whole set onto an enemy. Callers choose the Read
 * methods that suit their kind of enemy. Fields they leave unread still reach the enemy, at the
 * struct's defaults.
 */
#include "game/scenes/main/enemy_values.h"

#include "game/enemies/enemy_ai.h"
#include "platform/log/log.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

void EnemyTuning::Read(const platform::SceneSection& s) {
  s.Read("health", health);
  s.Read("damage", damage);
  s.Read("coinToAdd", coinToAdd);
  s.Read("countKill", countKill);
  s.Read("explosionFXName", explosionFXName);
}

void EnemyTuning::ReadDrop(const platform::SceneSection& s, const DropTemplates& drops) {
  s.Read("dropPowerUpPercentage", dropPowerUpPercentage);
  s.Read("offset", offset);
  std::vector<std::string> names;
  // Without a readable list the old entries stay. A list that is read replaces them, and a name
  // given twice is stored twice.
  if (!s.Read("toDrop", names)) return;
  toDrop.clear();
  for (const std::string& name : names) {
    if (auto it = drops.find(name); it != drops.end())
      toDrop.push_back(it->second);
    else
      platform::Log::Error("scene values: " + s.name() + ".toDrop names \"" + name + "\", which is no drop");
  }
}

void EnemyTuning::ReadSpeeds(const platform::SceneSection& s) {
  s.Read("startSpeed", startSpeed);
  s.Read("normalSpeed", normalSpeed);
  s.Read("resetSpeedTime", resetSpeedTime);
  s.Read("baseSpeed", baseSpeed);
  s.Read("multSpeed", multSpeed);
}

// A field added to the struct needs its own line here, or the value read never reaches the enemy.
void EnemyTuning::ApplyTo(EnemyAI& e) const {
  e.health = health;
  e.damage = damage;
  e.coinToAdd = coinToAdd;
  e.countKill = countKill;
  e.explosionFXName = explosionFXName;
  e.toDrop = toDrop;
  e.dropPowerUpPercentage = dropPowerUpPercentage;
  e.offset = offset;
  e.startSpeed = startSpeed;
  e.normalSpeed = normalSpeed;
  e.resetSpeedTime = resetSpeedTime;
  e.baseSpeed = baseSpeed;
  e.multSpeed = multSpeed;
}

}  // namespace tarnfell
