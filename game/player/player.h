#pragma once
// The player's rig, a scene singleton: the gunner on the vehicle. It owns
// the player's life and the rule by which hits wear it down, regeneration
// after a quiet spell, the fire-rate combo that power-ups build, the
// player's sounds, and its part in the start and end of a level.
//
// Timing:
//   Awake      dresses the gun (or shows the default look), instance = this,
//              maxLife = life, raises OnSetLife(life).
//   OnEnable   subscribes RemoveComponents to OnEndGame, StartGame to
//              OnStartGame and the skin to the equipped-item event;
//              OnDisable removes them.
//   Update     regeneration: once lifeTimer exceeds timeToHeal, adds toHeal
//              (up to maxLife) and starts the wait again; never at life 0.
// Only a hit at exactly 1 life kills: it calls the level flow's GameOver.
//
// The rig object carries the tag kTag, by which parts below the player's
// folder (a splash turning toward it) find it.

#include <string_view>
#include <vector>

#include "game/hud/sound.h"
#include "game/player/gun_skin.h"
#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Animator;
class AudioSource;
}  // namespace platform

namespace tarnfell {

class PlayerShoot;

// The player's scene-set numbers.
struct PlayerFields {
  bool isConvoy = false;  // turn toward the convoy first; cleared by the first start
  float convoyToLookTime = 1;
  int life = 100;         // the scene's value is the starting life
  float minPitch = 1, maxPitch = 1;
  int maxCombo = 3;
  float powerUpMult = 0.1f;  // fraction of the base interval removed per combo step
  float timeToHeal = 5;
  int toHeal = 5;

  static const platform::TuningTable<PlayerFields>& Tuning() {
    using F = PlayerFields;
    static const platform::TuningTable<F> table("Player", {
        {"life", &F::life, {{1, 1000000}}},
        {"timeToHeal", &F::timeToHeal, {{0, 3600}}},
        {"toHeal", &F::toHeal, {{0, 1000000}}},
        {"minPitch", &F::minPitch, {{0.1, 4}}},
        {"maxPitch", &F::maxPitch, {{0.1, 4}}},
        {"maxCombo", &F::maxCombo, {{0, 1000}}},
        {"powerUpMult", &F::powerUpMult, {{0, 1}}},
        {"isConvoy", &F::isConvoy},
        {"convoyToLookTime", &F::convoyToLookTime, {{0, 600}}},
    });
    return table;
  }
};

class Player : public platform::Component, public PlayerFields {
 public:
  static constexpr std::string_view kTag = "Player";

  // ---- Scene-set ----
  platform::Handle<GunSkin> skinManager;              // supplied by the identity integration
  platform::Handle<platform::GameObject> defaultObject;  // the look without an item
  platform::Handle<platform::GameObject> convoyToLook;
  std::vector<platform::Handle<platform::Component>> toDestroy;  // held disabled until the start
  platform::Handle<platform::Animator> startWeaponAnimator;
  platform::Handle<platform::Animator> playerTakeDamageAnimator;  // trigger "TakeDamage"
  platform::Handle<platform::AudioSource> audioSource;
  platform::Handle<PlayerShoot> playerShoot;
  std::vector<SoundPtr> shootSound;  // by Gun value
  SoundPtr gunStartSound;
  SoundPtr ExplosionStunSound;  // a missile's blast at the player plays it

  float maxLife = 0;
  int powerUpCombo = 0;
  float shootSpeed = 0;       // base shot interval, captured at the first combo step
  float shootAnimSpeed = 0;   // base "ShootSpeed", the same
  platform::Handle<platform::GameObject> attackEnemy;  // the attacker of the last hit
  float lifeTimer = 0;

  static inline platform::Handle<Player> instance;
  // Raised once, on creation, with the starting life.
  static inline platform::Event<int> OnSetLife;
  // Raised with the new count at each fire-rate combo step.
  static inline platform::Event<int> OnAddComboo;
  // instance.life / instance.maxLife (0 with no player).
  static float NormalizedLife();

  // For the event log: every change of life by a hit, regeneration or a
  // power-up, and each combo step once the new interval is set.
  struct LifeChange {
    enum class Cause { Hit, Regen, PowerUp } cause;
    int damage;  // the hit's damage; 0 otherwise
    int before, after;
  };
  static inline platform::Event<const LifeChange&> OnLifeChange;
  static inline platform::Event<int /*count*/, float /*shootTime*/> OnCombo;

  // Applies a hit from `attackEnemy` (may be null); true when it killed.
  // Below half life a hit takes half its damage (truncated); at half or
  // above the full damage, but never down to 0; more than the life leaves
  // 1; at exactly 1 life any hit kills. A dead player takes no more hits.
  bool TakeDamage(platform::Transform* attackEnemy, int damage);
  void Die();
  // life = clamp(life + toHeal, 0, maxLife); a change is told through
  // OnLifeChange as a power-up's.
  void Heal(int amount);
  // One step of the fire-rate combo, up to maxCombo.
  void StartFireRatePowerUp();
  void PlaySound(const SoundPtr& sound);
  // A shot sound of `gun` at a random pitch in [minPitch, maxPitch].
  void PlayShootSound(int gun);
  // OnStartGame: the start sound, then the rig's components wake (after
  // the turn toward the convoy, when there is one).
  void StartGame();
  // OnEndGame: destroys every component in toDestroy.
  void RemoveComponents();

  platform::Vec3 position() const { return transform().position(); }

  static void ResetStaticsForTests() {
    instance.Reset();
    OnSetLife.Clear();
    OnAddComboo.Clear();
    OnLifeChange.Clear();
    OnCombo.Clear();
  }

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void UpdateSkin(const KeltoDNADefaultItem& item);
  int Clamped(float value) const;
};

}  // namespace tarnfell
