/*
 * Keeps one scene section's particle settings and applies them to effects later. Read copies the
 * section into a small set of scene values of its own, and ApplyTo passes it through a table that
 * ties field names to members and their ranges. Copies of a look share the same const values.
 */
#include "game/scenes/common/particle_look.h"

namespace tarnfell {

using platform::ParticleSystem;

// Built on the first call and kept for the run, so the returned reference stays valid.
const platform::TuningTable<ParticleSystem>& ParticleLook::Tuning() {
  using P = ParticleSystem;
  static const platform::TuningTable<P> table("ParticleSystem", {
      {"duration", &P::duration, {{0, 600}}},
      {"loop", &P::loop},
      {"playOnAwake", &P::playOnAwake},
      {"emissionRate", &P::emissionRate, {{0, 100000}}},
      {"burstCount", &P::burstCount, {{0, 100000}}},
      {"startLifetime", &P::startLifetime, {{0, 600}}},
      {"startSpeed", &P::startSpeed, {{0, 1000}}},
      {"spreadAngle", &P::spreadAngle, {{0, 180}}},
      {"startSize", &P::startSize, {{0, 1000}}},
      {"endSize", &P::endSize, {{0, 1000}}},
      {"startColor", &P::startColor, {{0, 1}}},
      {"endColor", &P::endColor, {{0, 1}}},
      {"gravity", &P::gravity, {{-1000, 1000}}},
      {"maxParticles", &P::maxParticles, {{0, 100000}}},
  });
  return table;
}

ParticleLook ParticleLook::Read(const platform::SceneSection& s) {
  ParticleLook look;
  look.values_ = std::make_shared<const platform::SceneValues>(
      platform::SceneValues::FromJson(s.scene(), {{s.name(), s.json()}}));
  look.section_ = s.name();
  return look;
}

void ParticleLook::ApplyTo(ParticleSystem& fx) const {
  // A look that was never read has no values and leaves the effect unchanged.
  if (values_) Tuning().Apply(values_->Section(section_), fx);
}

}  // namespace tarnfell
