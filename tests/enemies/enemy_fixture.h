#pragma once
// A small "Main" for the enemy tests: the level flow with its end panel, an
// explosion pool, a spawner whose schedule spawns nothing for a long time,
// the player (life 100) with an audio source for its sounds, and a recording
// haptics backend.

#include <memory>
#include <string>

#include "game/enemies/enemy_ai.h"
#include "game/flow/enemy_spawn.h"
#include "game/flow/explosion_pool.h"
#include "game/player/player.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/haptics/haptics.h"
#include "platform/render/particle_system.h"
#include "tests/common/engine_fixture.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/scene_helpers.h"

namespace tests {

class EnemyFixture : public FlowFixture {
 protected:
  static constexpr float kDt = 0.02f;  // one physics step per frame

  EnemyFixture() {
    sound = std::make_unique<platform::AudioSystem>(*engine, platform::AudioSystem::Mode::Silent);
    panel = MakeEndPanel(*engine);
    engine->CreateObject("Explosion", [](platform::GameObject& o) {
      auto& pool = o.AddComponent<tarnfell::ExplosionPool>();
      pool.templateObject = platform::Prefab(
          "Fx", [](platform::GameObject& fx) { fx.AddComponent<platform::ParticleSystem>().playOnAwake = false; });
      pool.count = 4;
    });
    spawn = &engine->CreateObject("EnemySpawn").AddComponent<tarnfell::EnemySpawn>();
    spawn->levelData = tarnfell::LevelData{};
    spawn->levelData->spawnDatas.push_back({{}, 0, 1e5f});
    engine->CreateObject("Player", [&](platform::GameObject& o) {
      o.transform().SetPosition({0, 2, 0});
      audio = o.AddComponent<platform::AudioSource>();
      auto& p = o.AddComponent<tarnfell::Player>();
      p.life = 100;
      p.audioSource = audio;
      p.ExplosionStunSound = std::make_shared<tarnfell::Sound>(platform::Clips::Explosion());
      player = p;
    });
    platform::Haptics::SetBackend(haptics);
  }
  ~EnemyFixture() override {
    platform::Haptics::SetBackend(nullptr);
    // The audio system leaves the engine before the engine goes.
    sound.reset();
    engine.reset();
  }

  // Runs frames of kDt for `seconds` of game time.
  void Seconds(float seconds) { Frames(*engine, static_cast<int>(seconds / kDt + 0.5f), kDt); }

  int explosionsShown() const {
    const auto* pool = engine->Find("Explosion")->GetComponent<tarnfell::ExplosionPool>();
    return 4 - static_cast<int>(pool->poolQueue().size());
  }

  std::unique_ptr<platform::AudioSystem> sound;
  EndPanel panel;
  tarnfell::EnemySpawn* spawn = nullptr;
  platform::Handle<tarnfell::Player> player;
  platform::Handle<platform::AudioSource> audio;
  std::shared_ptr<platform::RecordingHaptics> haptics = std::make_shared<platform::RecordingHaptics>();
};

}  // namespace tests
