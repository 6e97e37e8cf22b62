#pragma once
// A particle effect's settings from a scene's data section: each field of
// ParticleSystem the section names ("burstCount", "startColor") is set on
// every copy; the rest keep the component's defaults. Read once when the
// template is made.

#include <functional>
#include <vector>

#include "platform/render/particle_system.h"
#include "platform/resources/scene_values.h"

namespace tarnfell {

class ParticleLook {
 public:
  static ParticleLook Read(const platform::SceneSection& section);
  void ApplyTo(platform::ParticleSystem& fx) const;

 private:
  std::vector<std::function<void(platform::ParticleSystem&)>> set_;
};

}  // namespace tarnfell
