#pragma once
// A particle effect's settings from a scene's data section: the fields of
// ParticleSystem its table names ("burstCount", "startColor"), set on every
// copy. The component's own initialisers are the defaults. Read once when
// the template is made.

#include <memory>
#include <string>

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
  // The section as it was read, kept for the copies made after the scene's
  // values are gone.
  std::shared_ptr<const platform::SceneValues> values_;
  std::string section_;
};

}  // namespace tarnfell
