#pragma once
// What moves in the demo: the preview model spins, gauges fill, the hint
// panel's animator shows and hides it, explosions go off on a timer, a tap on
// the scene (not on the UI) fires, and the buttons, slider and toggle do what
// their labels say.

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_process_volume.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell {

class DemoDriver : public platform::Component {
 public:
  platform::Handle<platform::GameObject> preview;
  platform::Handle<platform::Image> radialGauge;
  platform::Handle<platform::Image> lifeBar;
  platform::Handle<platform::Image> worldBar;
  platform::Handle<platform::Animator> hintAnimator;
  platform::Handle<platform::CanvasGroup> hintGroup;
  platform::Handle<platform::ParticleSystem> fountain;
  platform::Handle<platform::ParticleSystem> burst;
  platform::Handle<platform::AudioSource> sfx;
  platform::Handle<platform::AudioSource> music;
  platform::Handle<platform::PostProcessVolume> volume;
  platform::Handle<platform::Text> status;
  platform::Handle<platform::GameObject> aim;  // turned by dragging

  void Fire();
  void SetTint(float weight);
  void SetMusic(bool on);
  void Explode();

  int shots = 0;

 private:
  void Start() override;
  void Update() override;
  void ToggleHint();
  void Report(const std::string& text);
};

}  // namespace tarnfell
