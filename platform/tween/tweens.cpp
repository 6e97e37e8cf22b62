/*
 * Turns the public calls on handles and targets into calls on the engine's TweenSystem. Builders
 * go through Service, which makes the service on first use, and hand over the end value together
 * with what identifies and outlives the target, where there is such a thing. Handle methods go
 * through ServiceOf, and the calls by target through Existing, neither of which makes a service.
 * The settings live in the service, so copies of a handle act on the same tween. With no engine,
 * builders return empty handles, on which later calls do nothing or give zero.
 */
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace platform {
namespace {

TweenSystem* Service() { return TweenSystem::ForCurrentEngine(); }
// The service an existing handle refers to; none for an empty handle.
TweenSystem* ServiceOf(uint64_t serial) { return serial ? TweenSystem::Existing() : nullptr; }

// The key is the game object, not the transform, so that tweens of its transform and its
// components are found together by Kill and Count.
Tween OfTransform(TweenKind kind, Transform& t, const float* to, float duration) {
  TweenSystem* s = Service();
  if (!s) return {};
  GameObject& o = t.gameObject();
  return s->Add(kind, &t, o.lifeToken(), &o, to, duration);
}
Tween OfTransform(TweenKind kind, Transform& t, const Vec3& to, float duration) {
  const float v[3] = {to.x, to.y, to.z};
  return OfTransform(kind, t, v, duration);
}
// Watches the component's own token, so the tween notices when the component goes but its game
// object stays. The key is still the game object.
Tween OfComponent(TweenKind kind, Component& c, const float* to, float duration) {
  TweenSystem* s = Service();
  if (!s) return {};
  return s->Add(kind, &c, c.lifeToken(), &c.gameObject(), to, duration);
}

}  // namespace

// ---- Tween ----

bool Tween::active() const {
  const TweenSystem* s = ServiceOf(serial_);
  return s && s->Active(*this);
}

// Like the other setters, returns the handle even when the setting was refused, so a chain carries
// on; a refusal shows at most in the log.
Tween Tween::SetEase(Ease ease) const {
  if (TweenSystem* s = ServiceOf(serial_)) s->SetEase(*this, ease);
  return *this;
}
Tween Tween::SetLoops(int loops, LoopType type) const {
  if (TweenSystem* s = ServiceOf(serial_)) s->SetLoops(*this, loops, type);
  return *this;
}
Tween Tween::SetDelay(float seconds) const {
  if (TweenSystem* s = ServiceOf(serial_)) s->SetDelay(*this, seconds);
  return *this;
}
Tween Tween::SetTimeKind(TimeKind time) const {
  if (TweenSystem* s = ServiceOf(serial_)) s->SetTimeKind(*this, time);
  return *this;
}
Tween Tween::SetTarget(const void* target) const {
  if (TweenSystem* s = ServiceOf(serial_)) s->SetTarget(*this, target);
  return *this;
}
// Hands over a second life to watch beside the one given at creation. A later call replaces the
// earlier link, not the first life.
Tween Tween::SetLink(const Object& owner) const {
  if (TweenSystem* s = ServiceOf(serial_)) s->SetLink(*this, owner.lifeToken());
  return *this;
}
// For tweens of a single number, such as MoveX or Fade. The number of parts must fit the tween,
// otherwise SetFrom logs an error and changes nothing.
Tween Tween::From(float value) const {
  if (TweenSystem* s = ServiceOf(serial_)) s->SetFrom(*this, &value, 1);
  return *this;
}
Tween Tween::From(const Vec3& value) const {
  const float v[3] = {value.x, value.y, value.z};
  if (TweenSystem* s = ServiceOf(serial_)) s->SetFrom(*this, v, 3);
  return *this;
}
// Carries alpha as a fourth part, so it fits Tint; a Fade needs the single number.
Tween Tween::From(const Color& value) const {
  const float v[4] = {value.r, value.g, value.b, value.a};
  if (TweenSystem* s = ServiceOf(serial_)) s->SetFrom(*this, v, 4);
  return *this;
}
Tween Tween::OnComplete(std::function<void()> callback) const {
  if (TweenSystem* s = ServiceOf(serial_)) s->SetOnComplete(*this, std::move(callback));
  return *this;
}
Tween Tween::OnUpdate(std::function<void()> callback) const {
  if (TweenSystem* s = ServiceOf(serial_)) s->SetOnUpdate(*this, std::move(callback));
  return *this;
}

void Tween::Complete() const {
  if (TweenSystem* s = ServiceOf(serial_)) s->Complete(*this);
}
// With complete, takes the same path as Complete(); otherwise the tween ends where it is, without
// its completion callback.
void Tween::Kill(bool complete) const {
  TweenSystem* s = ServiceOf(serial_);
  if (!s) return;
  if (complete)
    s->Complete(*this);
  else
    s->Kill(*this);
}
float Tween::elapsed() const {
  const TweenSystem* s = ServiceOf(serial_);
  return s ? s->Elapsed(*this) : 0.0f;
}
float Tween::duration() const {
  const TweenSystem* s = ServiceOf(serial_);
  return s ? s->Duration(*this) : 0.0f;
}

// ---- Sequence ----

Sequence& Sequence::Append(const Tween& tween) {
  // The current length is the new tween's start: after a 2 s tween and a 1 s interval, the next
  // begins at 3 s. Passing true makes this the place that Join lines up with.
  if (TweenSystem* s = ServiceOf(serial_))
    s->Insert(*this, duration(), tween, true);
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  if (TweenSystem* s = ServiceOf(serial_)) s->Join(*this, tween);
  return *this;
}
// May overlap other members, and lengthens the sequence if it ends later than they do. A following
// Join still goes by the last Append, not by this place.
Sequence& Sequence::Insert(float at, const Tween& tween) {
  if (TweenSystem* s = ServiceOf(serial_)) s->Insert(*this, at, tween, false);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenSystem* s = ServiceOf(serial_)) s->AppendInterval(*this, seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (TweenSystem* s = ServiceOf(serial_))
    s->AppendCallback(*this, std::move(callback));
  return *this;
}

// ---- builders ----

namespace Tweens {

Tween Move(Transform& t, const Vec3& to, float d) { return OfTransform(TweenKind::Position, t, to, d); }
// The address of the parameter is enough, because Add copies the value before it returns.
Tween MoveX(Transform& t, float to, float d) { return OfTransform(TweenKind::PositionX, t, &to, d); }
Tween MoveY(Transform& t, float to, float d) { return OfTransform(TweenKind::PositionY, t, &to, d); }
Tween MoveZ(Transform& t, float to, float d) { return OfTransform(TweenKind::PositionZ, t, &to, d); }
Tween LocalMove(Transform& t, const Vec3& to, float d) {
  return OfTransform(TweenKind::LocalPosition, t, to, d);
}
Tween LocalMoveX(Transform& t, float to, float d) { return OfTransform(TweenKind::LocalX, t, &to, d); }
Tween LocalMoveY(Transform& t, float to, float d) { return OfTransform(TweenKind::LocalY, t, &to, d); }
Tween LocalMoveZ(Transform& t, float to, float d) { return OfTransform(TweenKind::LocalZ, t, &to, d); }
Tween Rotate(Transform& t, const Vec3& euler, float d) {
  return OfTransform(TweenKind::Rotation, t, euler, d);
}
Tween LocalRotate(Transform& t, const Vec3& euler, float d) {
  return OfTransform(TweenKind::LocalRotation, t, euler, d);
}
Tween Scale(Transform& t, const Vec3& to, float d) { return OfTransform(TweenKind::Scale, t, to, d); }
// Still a tween of three parts: its start value must be given as a Vec3, as From with one number
// is refused.
Tween Scale(Transform& t, float uniform, float d) {
  return OfTransform(TweenKind::Scale, t, Vec3(uniform), d);
}

// Moves alpha along with the colour; to leave the colour alone, use Fade.
Tween Tint(Graphic& g, const Color& to, float d) {
  const float v[4] = {to.r, to.g, to.b, to.a};
  return OfComponent(TweenKind::GraphicColor, g, v, d);
}
Tween Fade(Graphic& g, float alpha, float d) { return OfComponent(TweenKind::GraphicAlpha, g, &alpha, d); }
Tween Tint(const MaterialPtr& material, const Color& to, float d) {
  // A null material is turned away before Service, so it does not cause a service to be made.
  TweenSystem* s = material ? Service() : nullptr;
  return s ? s->AddMaterial(material, to, d) : Tween();
}
Tween Fade(CanvasGroup& group, float alpha, float d) {
  return OfComponent(TweenKind::GroupAlpha, group, &alpha, d);
}

// Ends up under the component's game object as key, so Kill on that object finds it, while the
// life watched is the component's.
Tween To(Component& link, std::function<float()> get, std::function<void(float)> set, float to,
         float d) {
  TweenSystem* s = Service();
  return s ? s->AddFloat(std::move(get), std::move(set), link.lifeToken(), &link.gameObject(), to, d)
           : Tween();
}
Tween To(GameObject& link, std::function<float()> get, std::function<void(float)> set, float to,
         float d) {
  TweenSystem* s = Service();
  return s ? s->AddFloat(std::move(get), std::move(set), link.lifeToken(), &link, to, d) : Tween();
}
// With no life and no key, nothing ties this tween to an object: Kill by target cannot find it
// unless SetTarget is called. What get and set refer to must outlive the tween, or SetLink must
// name an owner.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float d) {
  TweenSystem* s = Service();
  return s ? s->AddFloat(std::move(get), std::move(set), nullptr, nullptr, to, d) : Tween();
}

Sequence NewSequence() {
  TweenSystem* s = Service();
  return s ? s->AddSequence() : Sequence();
}

// Compares plain addresses with the tweens' keys. A pointer to a transform or component lands here
// and does not match the game object key the builders set, so pass a reference instead. Returns
// how many tweens matched, a sequence counting as one.
int Kill(const void* target, bool complete) {
  TweenSystem* s = TweenSystem::Existing();
  return s ? s->KillTarget(target, complete) : 0;
}
int Kill(const GameObject& o, bool complete) { return Kill(static_cast<const void*>(&o), complete); }
int Kill(const Transform& t, bool complete) { return Kill(t.gameObject(), complete); }
// Reaches further than the component: tweens of the same game object's transform and other
// components end too.
int Kill(const Component& c, bool complete) { return Kill(c.gameObject(), complete); }
// The Complete calls are Kill with complete set, so they share its matching and its count.
int Complete(const void* target) { return Kill(target, true); }
int Complete(const GameObject& o) { return Kill(o, true); }
int Complete(const Transform& t) { return Kill(t, true); }
int Complete(const Component& c) { return Kill(c, true); }

// Goes by the same keys as Kill, so a tween given another target with SetTarget is counted under
// the new one.
int Count(const void* target) {
  const TweenSystem* s = TweenSystem::Existing();
  return s ? s->CountTarget(target) : 0;
}
int Count(const GameObject& o) { return Count(static_cast<const void*>(&o)); }
int Count(const Transform& t) { return Count(t.gameObject()); }
int Count(const Component& c) { return Count(c.gameObject()); }
// Covers the whole service, whatever the key, and includes tweens still waiting out a delay.
int RunningCount() {
  const TweenSystem* s = TweenSystem::Existing();
  return s ? s->RunningCount() : 0;
}

}  // namespace Tweens
}  // namespace platform
