#pragma once
// An enemy template's tuning from the scene's data file: the section named
// after the template ("Boat", "AirEnemyWeak", "Missile"), one value per field
// of the enemy by its name in code. Read once when the scene is built and
// put on every copy the template makes.

#include <map>
#include <string>
#include <vector>

#include "platform/engine/prefab.h"
#include "platform/math/math.h"

namespace platform {
class SceneSection;
}

namespace tarnfell {

class EnemyAI;

// The templates an enemy may drop, by name ("FireRatePowerUp").
using DropTemplates = std::map<std::string, platform::Prefab, std::less<>>;

// The fields of EnemyAI.
struct EnemyTuning {
  int health = 100, damage = 0, coinToAdd = 0;
  bool countKill = true;
  std::string explosionFXName;
  std::vector<platform::Prefab> toDrop;
  float dropPowerUpPercentage = 0;
  platform::Vec3 offset{0, 0, 0};
  float startSpeed = 0, normalSpeed = 0, resetSpeedTime = 0, baseSpeed = 0, multSpeed = 0;

  // health, damage, coinToAdd, countKill and explosionFXName. Missing values
  // are logged and keep their defaults.
  void Read(const platform::SceneSection& section);
  // The drop of boats and aircraft: dropPowerUpPercentage, offset and toDrop
  // (names of templates in `drops`; an unknown name is logged and left out).
  void ReadDrop(const platform::SceneSection& section, const DropTemplates& drops);
  // The agent's speeds of boats.
  void ReadSpeeds(const platform::SceneSection& section);

  void ApplyTo(EnemyAI& enemy) const;
};

}  // namespace tarnfell
