#include "game/hud/sound_clips.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"

namespace tarnfell {

void SoundClips::PlaySound(const SoundPtr& s) {
  if (auto* src = source.get(); src && s) src->PlayOneShot(s->Clip());
}

void PlayMusic::Start() {
  auto* src = audioSource.get();
  if (!src || !music) return;
  src->clip = music->Clip();
  src->Play();
}

int ExplosionSound::ClipIndex(float scaleX, int count) {
  // A scale that is no number picks the smallest clip rather than an index
  // that is none.
  if (std::isnan(scaleX)) return 0;
  // With 4 clips, a scale of 0.5 gives 1.5 and so index 1; 7 is held at 3 and -2 at 0.
  return static_cast<int>(std::clamp(scaleX + 1.0f, 0.0f, static_cast<float>(count - 1)));
}

void ExplosionSound::OnEnable() {
  // ClipIndex needs at least one clip, or the clamp's upper bound would be -1.
  if (soundClips.empty()) return;
  const int i = ClipIndex(transform().localScale().x, static_cast<int>(soundClips.size()));
  if (auto* src = audioSource.get(); src && soundClips[i]) src->PlayOneShot(soundClips[i]->Clip());
}

void SplashFX::Start() { FindPlayer(); }

void SplashFX::FindPlayer() {
  for (platform::GameObject* o : engine().FindGameObjectsWithTag(kPlayerTag)) {
    playerTransform = o;
    break;
  }
}

void SplashFX::OnEnable() {
  // A pooled splash first shows before its first frame: it looks for the
  // player then, so that no splash faces away.
  if (!playerTransform) FindPlayer();
  if (auto* p = playerTransform.get()) transform().LookAt(p->transform().position());
}

}  // namespace tarnfell
