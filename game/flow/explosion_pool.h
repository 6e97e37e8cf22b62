#pragma once
// A pool of particle-effect copies, made when the pool is created and lent
// out for two seconds each.

#include <deque>

#include "platform/engine/engine.h"
#include "platform/render/particle_system.h"

namespace tarnfell {

class ExplosionPool : public platform::Component {
 public:
  // Scene-set: the effect's template (it carries a particle system) and how
  // many copies to make on creation.
  platform::Prefab templateObject;
  int count = 0;

  // Moves the front free copy to `position`, activates it afresh (off and
  // on again when it is still active from its last loan), plays it and
  // scales it to `scale` on all axes; it comes back to the queue 2 s later
  // (still active, where it was). Returns the copy's object, or an empty
  // handle when every copy is lent.
  platform::Handle<platform::GameObject> InstantiateExplosion(const platform::Vec3& position,
                                                              float scale);

  // Copies free to lend, first in first out.
  const std::deque<platform::Handle<platform::ParticleSystem>>& poolQueue() const { return poolQueue_; }

 private:
  void Awake() override;
  platform::Routine AddToPool(platform::Handle<platform::ParticleSystem> obj);

  std::deque<platform::Handle<platform::ParticleSystem>> poolQueue_;
};

}  // namespace tarnfell
