#pragma once
// Pick-ups dropped by enemies: they grow to full size, spin, and take
// effect when shot. Built on the enemy base so that the gun hits and
// "kills" them as it does enemies, but they replace the base's start and
// death: a power-up is never in the spawner's list, counts no kill, pays
// nothing and raises no death.
//
// Timing:
//   Start    (OnStart) health 1, the player taken, scale 0, then the growth
//            to finalScale over timeToScale; the collider is enabled only
//            when the growth completes, so a growing power-up cannot be hit.
//   Update   spins about its own up axis at rotateSpeed degrees per second.
// Virtual operations after the base's: Active() (the effect).

#include <string_view>

#include "game/enemies/enemy_ai.h"
#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"
#include "platform/tween/ease.h"
#include "platform/tween/ease_values.h"

namespace tarnfell {

class Player;

// The pick-up's scene-set growth and spin.
struct PowerUpFields {
  float finalScale = 1;
  float timeToScale = 0.5f;
  platform::Ease ease = platform::Ease::OutBack;
  float rotateSpeed = 90;

  static const platform::TuningTable<PowerUpFields>& Tuning() {
    using F = PowerUpFields;
    static const platform::TuningTable<F> table(
        "PowerUp",
        {{"finalScale", &F::finalScale, {{0, 100}}},
         {"timeToScale", &F::timeToScale, {{0, 600}}},
         {"ease", platform::TuneNamed<F>{[](const platform::SceneSection& s, std::string_view field, F& f) {
                                           return platform::ReadEase(s, field, f.ease);
                                         },
                                         [](const F& f) { return nlohmann::json(std::string(platform::EaseName(f.ease))); }}},
         {"rotateSpeed", &F::rotateSpeed, {{-3600, 3600}}}});
    return table;
  }
};

class PowerUp : public EnemyAI, public PowerUpFields {
 public:
  platform::Handle<Player> player;
  // ---- Scene-set ----
  platform::Handle<platform::Component> coll;  // off until the growth completes

  // Takes the power-up, once: its effect, then its object goes.
  void Die() override;

  virtual std::string_view TypeName() const = 0;

  // For the event log.
  static inline platform::Event<PowerUp&> OnSpawned;
  static inline platform::Event<PowerUp&> OnTaken;
  static void ResetStaticsForTests() {
    OnSpawned.Clear();
    OnTaken.Clear();
  }

 protected:
  void OnStart() override;
  void OnTakeDamage() override {}
  virtual void Active() {}

 private:
  void ActiveCollider();
  void Update() override;
};

// One step of the player's fire-rate combo.
class FireRatePowerUp : public PowerUp {
 public:
  std::string_view TypeName() const override { return "FireRatePowerUp"; }

 protected:
  void Active() override;
};

// Restores `toHeal` life, up to the player's maximum.
struct LifePowerUpFields {
  int toHeal = 20;  // scene-set

  static const platform::TuningTable<LifePowerUpFields>& Tuning() {
    static const platform::TuningTable<LifePowerUpFields> table(
        "LifePowerUp", {{"toHeal", &LifePowerUpFields::toHeal, {{0, 1000000}}}});
    return table;
  }
};

class LifePowerUp : public PowerUp, public LifePowerUpFields {
 public:
  std::string_view TypeName() const override { return "LifePowerUp"; }

 protected:
  void Active() override;
};

}  // namespace tarnfell
