/*
 * Drives the volume's weight and the game's time scale from one curve value per frame, so the
 * picture blends in exactly as the game slows.
 */
#include "game/hud/ending_post_process.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/render/post_process_volume.h"

namespace tarnfell {

platform::Routine EndingPostProcess::EnablePostProcessRoutine(
    platform::Handle<platform::PostProcessVolume> volume) {
  if (auto* v = volume.get())
    if (auto* sound = v->gameObject().GetComponentInChildren<platform::AudioSource>()) sound->Play();
  float t = 0;
  while (true) {
    const float w = volumeWeightCurve.Evaluate(t);
    // The handle is read anew each frame: if the volume is destroyed midway, the slowdown still
    // runs to its end.
    if (auto* v = volume.get()) v->weight = w;
    platform::Time::SetTimeScale(1.0f - w);
    co_await platform::NextFrame();
    // Unscaled time is needed because scaled time would shrink along with the time scale set above
    // and stall the blend.
    t += platform::Time::unscaledDeltaTime() * 0.125f;
    if (t >= 1.0f) {
      platform::Time::SetTimeScale(0.00001f);
      co_return;
    }
  }
}

}  // namespace tarnfell
