#pragma once
// The tunable fields of "Main"'s sections that no single component owns:
// the defaults the game ships with, and each field's range.

#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/math.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

// "GameManager": the reward base a run from the command line starts with.
struct RewardBaseFields {
  int endCoin = 100;

  static const platform::TuningTable<RewardBaseFields>& Tuning() {
    static const platform::TuningTable<RewardBaseFields> table(
        "GameManager", {{"endCoin", &RewardBaseFields::endCoin, {{0, 1000000}}}});
    return table;
  }
};

// "powerUpLook": the pick-ups' glowing colours and the zone a shot must meet.
struct PowerUpLookFields {
  float hitRadius = 0.8f;
  platform::Vec3 fireRate{1.0f, 0.62f, 0.1f};
  platform::Vec3 life{0.25f, 0.95f, 0.4f};
  platform::Vec3 ring{1.0f, 0.95f, 0.8f};

  static const platform::TuningTable<PowerUpLookFields>& Tuning() {
    using F = PowerUpLookFields;
    static const platform::TuningTable<F> table("powerUpLook", {
        {"hitRadius", &F::hitRadius, {{0.01, 100}}},
        {"fireRate", &F::fireRate, {{0, 1}}},
        {"life", &F::life, {{0, 1}}},
        {"ring", &F::ring, {{0, 1}}},
    });
    return table;
  }
};

// "AimUI": the reticle's colours and pulses; `gradient` is the hit marker's
// colours over its flash, evenly spaced.
struct ReticleFields {
  float aimTime = 0.06f;
  float hitTime = 0.1f;
  platform::Color normalColor{1.0f, 1.0f, 1.0f, 0.85f};
  platform::Color aimColor{1.0f, 0.3f, 0.2f, 1.0f};
  std::vector<platform::Color> gradient{
      {1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 0.95f, 0.6f, 1.0f}, {1.0f, 0.35f, 0.2f, 1.0f}};

  static const platform::TuningTable<ReticleFields>& Tuning() {
    using F = ReticleFields;
    static const platform::TuningTable<F> table("AimUI", {
        {"aimTime", &F::aimTime, {{0, 60}}},
        {"hitTime", &F::hitTime, {{0, 60}}},
        {"normalColor", &F::normalColor, {{0, 1}}},
        {"aimColor", &F::aimColor, {{0, 1}}},
        {"gradient", &F::gradient},
    });
    return table;
  }
};

// "ExplosionSound", "SplashFX": the clips an effect picks from, and their volume.
struct EffectSoundFields {
  std::vector<std::string> soundClips;
  float volume = 1;

  static const platform::TuningTable<EffectSoundFields>& Tuning() {
    using F = EffectSoundFields;
    static const platform::TuningTable<F> table("effect sound", {
        {"soundClips", &F::soundClips},
        {"volume", &F::volume, {{0, 1}}},
    });
    return table;
  }
};

// "ExplosionFX", "SplashFX": the copies an effect's pool keeps ready.
struct EffectPoolFields {
  int poolCount = 12;

  static const platform::TuningTable<EffectPoolFields>& Tuning() {
    static const platform::TuningTable<EffectPoolFields> table(
        "effect pool", {{"poolCount", &EffectPoolFields::poolCount, {{1, 1000}}}});
    return table;
  }
};

// "HurtVignette": the veil's colour at full strength.
struct VignetteLookFields {
  platform::Color color{0.85f, 0.05f, 0.04f, 1.0f};

  static const platform::TuningTable<VignetteLookFields>& Tuning() {
    static const platform::TuningTable<VignetteLookFields> table(
        "vignette look", {{"color", &VignetteLookFields::color, {{0, 1}}}});
    return table;
  }
};

// "soundLook": the music's and the player's voice volumes.
struct SoundLookFields {
  float musicVolume = 0.35f;
  float playerVolume = 0.9f;

  static const platform::TuningTable<SoundLookFields>& Tuning() {
    using F = SoundLookFields;
    static const platform::TuningTable<F> table("soundLook", {
        {"musicVolume", &F::musicVolume, {{0, 1}}},
        {"playerVolume", &F::playerVolume, {{0, 1}}},
    });
    return table;
  }
};

}  // namespace tarnfell
