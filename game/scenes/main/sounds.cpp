/*
 * Creates the object that plays the level's music; a track that cannot be loaded is logged and the
 * build carries on.
 */
#include "game/scenes/main/sounds.h"

#include "game/hud/sound_clips.h"
#include "game/scenes/main/main_tables.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"

namespace tarnfell {

void BuildMusic(platform::Engine& engine, const platform::SceneValues& values) {
  engine.CreateObject("Music", [&](platform::GameObject& o) {
    auto& src = o.AddComponent<platform::AudioSource>();
    src.loop = true;
    // The volume passes through a temporary, because the tuned field belongs to this struct and
    // not to the audio source.
    SoundLookFields look;
    platform::SceneValues::Apply(values.Section("soundLook"), look);
    src.volume = look.musicVolume;
    auto& music = o.AddComponent<PlayMusic>();
    music.audioSource = src;
    try {
      music.music = Sound::Load("Sound/Music");
    } catch (const std::exception& e) {
      platform::Log::Error(e.what());
    }
  });
}

}  // namespace tarnfell
