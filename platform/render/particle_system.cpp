#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace platform {

void ParticleSystem::Awake() {
  // A fixed seed per effect keeps headless runs repeatable.
  rng_ = static_cast<uint32_t>(instanceId() * 2654435761u) | 1u;
}

void ParticleSystem::Update() { Simulate(engine().deltaTime()); }

void ParticleSystem::OnEnable() {
  if (playOnAwake && !playing_) Play();
}

float ParticleSystem::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::Play() {
  if (!emitting_) {
    elapsed_ = 0;
    emitDebt_ = 0;
  }
  playing_ = emitting_ = true;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) {
    particles_.clear();
    playing_ = false;
  }
}

void ParticleSystem::Restart() {
  Stop(true);
  Play();
}

void ParticleSystem::Emit(int count) {
  const Vec3 origin = transform().position();
  const Quat rot = transform().rotation();
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  const float cap = 1 - std::cos(spread);
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
    // A direction inside the cone, uniform over its cap.
    const float cosA = 1 - Random01() * cap;
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const float phi = Random01() * 6.2831853f;
    const Vec3 dir = rot * Vec3(sinA * std::cos(phi), sinA * std::sin(phi), cosA);
    particles_.push_back({origin, dir * startSpeed, 0.0f, std::max(0.01f, startLifetime)});
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    elapsed_ += dt;
    float emitTime = dt;
    if (!loop && elapsed_ >= duration) {
      emitTime = std::max(0.0f, dt - (elapsed_ - duration));
      emitting_ = false;
    }
    emitDebt_ += emitTime * std::max(0.0f, emissionRate);
    const int n = static_cast<int>(emitDebt_ + 1e-4f);  // 0.1 s x 100 must give 10, not 9
    emitDebt_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  return Lerp(startColor, endColor, p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return startSize + (endSize - startSize) * std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
}

}  // namespace platform
