/*
 * Independent components that share no state with each other. The rotators, the yaw follower and
 * the scaler work every frame on their own transform, while SetPosition acts once and ToggleObject
 * only when called.
 */
#include "game/progression/view_components.h"

#include "platform/input/screen.h"

namespace tarnfell {

void FollowRotation::Update() {
  platform::GameObject* t = target.get();
  if (!t) return;
  platform::Transform& self = transform();
  const platform::Vec3 to = t->transform().position() - self.position();
  // A target at the same position gives no direction to look in, so the rotation is kept.
  if (glm::length(to) < 1e-6f) return;
  const float yaw = platform::EulerAngles(platform::LookRotation(to, platform::kUp)).y;
  platform::Vec3 euler = self.eulerAngles();
  euler.y = yaw;
  self.SetEulerAngles(euler);
}

void RotateObject::Update() { transform().Rotate(axis * speed, platform::Space::Self); }

void SetPosition::Start() {
  if (platform::GameObject* f = flare.get()) {
    // The new parent is set before the local position, since zero must mean this object's origin
    // and not the old parent's.
    f->transform().SetParent(&transform(), true);
    f->transform().SetLocalPosition({0, 0, 0});
  }
  if (platform::GameObject* p = shootParticle.get()) {
    p->transform().SetParent(&transform(), true);
    p->transform().SetLocalPosition({0, 0, 0});
    p->transform().SetLocalEulerAngles({0, 0, 0});
  }
}

void ToggleObject::Toggle() {
  platform::GameObject* o = toToggle.get();
  if (!o) return;
  const bool on = !o->activeSelf();
  o->SetActive(on);
  onToggle.Raise(on);
}

void Tweening3DObjectRotation::Update() {
  const platform::Transform* parent = transform().parent();
  const platform::Vec3 up = parent ? parent->up() : platform::kUp;
  const float dt = useTimeScale ? platform::Time::deltaTime() : platform::Time::unscaledDeltaTime();
  spin_.Add(transform(), up * kDegreesPerSecond * dt);
}

void UIResponsability::Update() {
  const int w = platform::Screen::width(), h = platform::Screen::height();
  // Skips the frame while the screen has no size, which also avoids a division by zero. At 1080 x
  // 1920 and mult 1 the scale is about 1.78.
  if (w <= 0 || h <= 0) return;
  aspectRadio = static_cast<float>(h) / static_cast<float>(w);
  const float s = mult * aspectRadio;
  transform().SetLocalScale({s, s, s});
}

}  // namespace tarnfell
