/*
 * Each frame derives the gauges from the game clock and eases the hint's alpha toward the
 * animator's current state, while two repeating timers set off explosions and flip that animator.
 * Touches are handled last, and only when the UI hit test finds nothing under the finger. Each
 * target is a handle checked before use, so the driver still runs in a scene that fills in only
 * some of them.
 */
#include "tools/tarnfell/demo_driver.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/log/log.h"
#include "platform/ui/ui_input.h"

namespace tarnfell {

using namespace platform;

void DemoDriver::Start() {
  InvokeRepeating(&DemoDriver::Explode, 1.5f, 3.0f);
  InvokeRepeating(&DemoDriver::ToggleHint, 2.0f, 2.0f);
}

void DemoDriver::Update() {
  const float t = Time::time();
  if (GameObject* p = preview.get()) p->transform().Rotate({0, 60.0f * Time::deltaTime(), 0});
  if (Image* g = radialGauge.get()) g->fillAmount = 0.5f + 0.5f * std::sin(t * 0.8f);
  if (Image* b = lifeBar.get()) b->fillAmount = 0.6f + 0.4f * std::cos(t * 0.5f);
  if (Image* b = worldBar.get()) b->fillAmount = 0.5f + 0.5f * std::sin(t * 1.3f);
  // The hint fades toward the animator's state.
  if (CanvasGroup* g = hintGroup.get(); g && hintAnimator) {
    const float target = hintAnimator->currentState() == "Shown" ? 1.0f : 0.0f;
    // At 2 per second, a full fade takes half a second whatever the frame rate.
    g->alpha = MoveTowards(g->alpha, target, Time::deltaTime() * 2.0f);
  }

  // A touch on the scene, not on the UI: dragging aims, a tap fires.
  if (Input::touchCount() > 0) {
    const Touch touch = Input::GetTouch(0);
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (HitTestUi(engine(), touch.position, screen).graphic == nullptr) {
      // A delta of 100 turns the target 20 degrees. World space keeps the turn about the vertical
      // axis even though the camera is pitched down; a local turn would tilt the horizon.
      if (GameObject* a = aim.get(); a && touch.phase == TouchPhase::Moved)
        a->transform().Rotate({0, touch.deltaPosition.x * 0.2f, 0}, Space::World);
      if (touch.phase == TouchPhase::Began) Fire();
    }
  }
}

void DemoDriver::Fire() {
  ++shots;
  if (AudioSource* s = sfx.get()) s->PlayOneShot(Clips::Gunshot());
  if (ParticleSystem* b = burst.get()) b->Restart();
  Report("Shots: " + std::to_string(shots));
  Log::Info("demo: fire " + std::to_string(shots));
}

void DemoDriver::Explode() {
  if (AudioSource* s = sfx.get()) s->PlayOneShot(Clips::Explosion(), 0.6f);
  if (ParticleSystem* b = burst.get()) b->Restart();
}

void DemoDriver::SetTint(float weight) {
  if (PostProcessVolume* v = volume.get()) v->weight = weight;
}

void DemoDriver::SetMusic(bool on) {
  if (AudioSource* m = music.get()) {
    if (on) m->Play(); else m->Stop();
  }
  // Played through sfx, not music, so stopping the music source does not cut off its own sound.
  if (AudioSource* s = sfx.get()) s->PlayOneShot(on ? Clips::UnlockChime() : Clips::Splash());
  if (ParticleSystem* f = fountain.get()) {
    if (on) f->Play(); else f->Stop();
  }
  Report(on ? "Music on" : "Music off");
}

void DemoDriver::ToggleHint() {
  if (Animator* a = hintAnimator.get()) a->SetTrigger(a->currentState() == "Shown" ? "Hide" : "Show");
}

void DemoDriver::Report(const std::string& text) {
  if (Text* s = status.get()) s->text = text;
}

}  // namespace tarnfell
