#include "game/scenes/main/sounds.h"

#include "game/hud/sound_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"

namespace tarnfell {

void BuildMusic(platform::Engine& engine, const platform::SceneValues& values) {
  engine.CreateObject("Music", [&](platform::GameObject& o) {
    auto& src = o.AddComponent<platform::AudioSource>();
    src.loop = true;
    src.volume = values.Section("soundLook").Get("musicVolume", 0.35f);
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
