#include "game/scenes/common/particle_look.h"

#include <string_view>
#include <variant>

namespace tarnfell {
namespace {

using platform::ParticleSystem;
using Member = std::variant<float ParticleSystem::*, int ParticleSystem::*, bool ParticleSystem::*,
                            platform::Color ParticleSystem::*>;

struct Field {
  std::string_view name;
  Member member;
};

const Field kFields[] = {
    {"duration", &ParticleSystem::duration},       {"loop", &ParticleSystem::loop},
    {"playOnAwake", &ParticleSystem::playOnAwake}, {"emissionRate", &ParticleSystem::emissionRate},
    {"burstCount", &ParticleSystem::burstCount},   {"startLifetime", &ParticleSystem::startLifetime},
    {"startSpeed", &ParticleSystem::startSpeed},   {"spreadAngle", &ParticleSystem::spreadAngle},
    {"startSize", &ParticleSystem::startSize},     {"endSize", &ParticleSystem::endSize},
    {"startColor", &ParticleSystem::startColor},   {"endColor", &ParticleSystem::endColor},
    {"gravity", &ParticleSystem::gravity},         {"maxParticles", &ParticleSystem::maxParticles},
};

}  // namespace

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
  for (const Field& f : kFields) {
    if (!s.Has(f.name)) continue;
    std::visit(
        [&](auto member) {
          using V = std::remove_reference_t<decltype(std::declval<ParticleSystem&>().*member)>;
          V value{};
          if (s.Read(f.name, value)) look.set_.push_back([member, value](ParticleSystem& fx) { fx.*member = value; });
        },
        f.member);
  }
  return look;
}

void ParticleLook::ApplyTo(ParticleSystem& fx) const {
  for (const auto& set : set_) set(fx);
}

}  // namespace tarnfell
