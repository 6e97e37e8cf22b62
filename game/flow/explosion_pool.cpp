#include "game/flow/explosion_pool.h"

#include "platform/log/log.h"

namespace tarnfell {

void ExplosionPool::Awake() {
  for (int i = 0; i < count; ++i) {
    platform::GameObject& copy = platform::Instantiate(templateObject);
    copy.SetActive(false);
    auto* effect = copy.GetComponent<platform::ParticleSystem>();
    if (!effect) {
      platform::Log::Error("ExplosionPool on '" + gameObject().name() + "': template '" +
                           (templateObject ? templateObject.name() : std::string("(none)")) +
                           "' carries no particle system");
      platform::Destroy(copy);
      // Every copy comes from the same template, so the remaining ones would fail the same way.
      return;
    }
    poolQueue_.push_back(effect);
  }
}

platform::Handle<platform::GameObject> ExplosionPool::InstantiateExplosion(
    const platform::Vec3& position, float scale) {
  // A copy destroyed from outside (its scene unloaded) is dropped.
  while (!poolQueue_.empty() && !poolQueue_.front()) poolQueue_.pop_front();
  if (poolQueue_.empty()) return {};
  platform::Handle<platform::ParticleSystem> effect = poolQueue_.front();
  poolQueue_.pop_front();
  platform::GameObject& obj = effect->gameObject();
  obj.transform().SetPosition(position);
  // A copy comes back still active: it is switched off first so that its
  // effects (a sound, a turn toward the player) start again on each loan.
  if (obj.activeSelf()) obj.SetActive(false);
  obj.SetActive(true);
  effect->Play();
  obj.transform().SetLocalScale({scale, scale, scale});
  StartCoroutine(AddToPool(effect));
  return obj;
}

platform::Routine ExplosionPool::AddToPool(platform::Handle<platform::ParticleSystem> obj) {
  co_await platform::WaitForSeconds(2.0f);
  // The copy may have been destroyed during the wait; its empty handle is then dropped on reaching
  // the front.
  poolQueue_.push_back(obj);
}

}  // namespace tarnfell
