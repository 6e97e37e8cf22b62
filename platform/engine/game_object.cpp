/*
 * Keeps each object's activeInHierarchy_ flag current and passes changes on to its components and
 * down the tree. The flag is cached and combines woken_, the object's own flag and the parent's
 * cached flag, so a parent has to be refreshed before its children. SetActive and a change of
 * parent both end in RefreshActive.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/engine.h"
#include "platform/engine/engine_state.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), transform_(*this) {
  SetName(std::move(name));
}

GameObject::~GameObject() = default;

SceneId GameObject::scene() const {
  // Only the root's scene_ is read; a child's own value has no effect.
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroying_ || destroyed_) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::OnParentChanged() { RefreshActive(); }

void GameObject::RefreshActive() {
  if (destroyed_ || destroying_) return;
  const Transform* parent = transform_.parent();
  const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  const bool now = woken_ && activeSelf_ && parentActive;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.destroyed_) continue;
      if (now) {
        // Awake runs once, at the first activation, even on a disabled component; enabled_ only
        // decides whether it goes live.
        if (!c.awoken_) {
          c.awoken_ = true;
          engine_->Guarded(c, "Awake", [&] { c.Awake(); });
        }
        if (activeInHierarchy_ && c.enabled_ && !c.destroyed_) engine_->SetLive(c, true);
      } else {
        engine_->SetLive(c, false);
        engine_->StopRoutinesOf(c);
        engine_->CancelCalls(c, nullptr);
      }
      // The nested RefreshActive has already applied the newer state here and below, so going on
      // would apply a stale one.
      if (activeInHierarchy_ != now) return;  // a hook flipped us back
    }
  }
  // Copied because hooks run below may reparent objects and change the list.
  const std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->gameObject().RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  engine_->Attach(*this, std::move(component));
}

bool InSceneOrder(const Component& a, const Component& b) {
  const GameObject& oa = a.gameObject();
  const GameObject& ob = b.gameObject();
  if (&oa != &ob) return oa.instanceId() < ob.instanceId();
  for (const auto& c : oa.components()) {
    if (c.get() == &a) return true;
    if (c.get() == &b) return false;
  }
  return false;
}

}  // namespace platform
