#pragma once
// The player's gauges on the game screen: the fire-rate combo counter, the
// life text and the life bar.

#include "game/player/player.h"
#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace tarnfell {

// Shows the combo count; follows Player::OnAddComboo while enabled.
class ComboUI : public platform::Component {
 public:
  platform::Handle<platform::Text> text;  // scene-set

  void Set(int count);

 private:
  void OnEnable() override;
  void OnDisable() override;
};

// "{life} / {maxLife}", the maximum without decimals when whole. It shows
// the starting life the player announces on creation and then follows every
// change of life (hits, regeneration, power-ups); enabled after the player
// was made, it reads the player's life at once.
class LifeDisplay : public platform::Component {
 public:
  platform::Handle<platform::Text> text;  // the label on the same object, taken on creation

  void Set(int toSet);

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLifeChange(const Player::LifeChange& change);
};

// The life bar: hidden until the level starts (its first child shows then),
// then each physics step its fill moves toward the player's share of life
// by at most `speed` per second, so it trails hits and healing smoothly.
struct PlayerBarFields {
  float speed = 1;  // fill per second, scene-set

  static const platform::TuningTable<PlayerBarFields>& Tuning() {
    using F = PlayerBarFields;
    static const platform::TuningTable<F> table("PlayerBar", {
        {"speed", &F::speed, {{0, 1000}}},
    });
    return table;
  }
};

class PlayerBar : public platform::Component, public PlayerBarFields {
 public:
  platform::Handle<platform::Image> image;  // filled image, scene-set
  bool start = false;

  void OnStart();

 private:
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
};

}  // namespace tarnfell
