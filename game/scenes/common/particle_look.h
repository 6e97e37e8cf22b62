#pragma once
// A particle effect's settings from a scene's data section: the fields of
// ParticleSystem its table names ("burstCount", "startColor"), set on every
// copy. The component's own initialisers are the defaults. Read once when
// the template is made.

#include <functional>
#include <vector>

#include "platform/render/particle_system.h"
#include "platform/resources/scene_values.h"
#include "platform/resources/tuning_table.h"

namespace tarnfell {

class ParticleLook {
 public:
  static ParticleLook Read(const platform::SceneSection& section);
  void ApplyTo(platform::ParticleSystem& fx) const;
  static const platform::TuningTable<platform::ParticleSystem>& Tuning();

 private:
  std::vector<std::function<void(platform::ParticleSystem&)>> set_;
};

}  // namespace tarnfell
