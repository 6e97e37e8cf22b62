/*
 * Runs the level's opening: Active starts the fade and the animator and schedules StartGame, which
 * hands control to the game manager.
 */
#include "game/player/cam_transition.h"

#include "game/flow/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/render/post_process_volume.h"
#include "platform/tween/tween.h"

namespace tarnfell {

void CamTransition::Active() {
  if (auto* v = volume.get()) {
    platform::Sequence fade = platform::Tweens::NewSequence();
    fade.Append(platform::Tweens::To(
        *v, [h = platform::Handle<platform::PostProcessVolume>(v)] { return h ? h->weight : 0.0f; },
        [h = platform::Handle<platform::PostProcessVolume>(v)](float w) {
          if (h) h->weight = w;
        },
        0.0f, 2.0f));
  }
  if (auto* a = animator.get()) a->SetEnabled(true);
  // With the default 2.5 the wait is 2.4 s, so the 2 s fade finishes first.
  Invoke(&CamTransition::StartGame, time - 0.1f);
}

void CamTransition::StartGame() {
  platform::Tweens::Complete(transform());
  // Nothing below may use this component's members.
  platform::Destroy(gameObject());
  if (auto* gm = GameManager::instance.get()) gm->StartGame();
}

}  // namespace tarnfell
