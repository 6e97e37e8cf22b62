#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace platform {
namespace {

// Moves n particles on by dt and returns how many have died. Kept out of line
// with restrict arguments so that the compiler vectorises it.
[[gnu::noinline]] int Advance(float* __restrict x, float* __restrict y, float* __restrict z,
                              const float* __restrict vx, float* __restrict vy, const float* __restrict vz,
                              float* __restrict age, const float* __restrict lifetime, size_t n, float dt,
                              float fall) {
  int dead = 0;
  for (size_t i = 0; i < n; ++i) {
    age[i] += dt;
    vy[i] -= fall;
    x[i] += vx[i] * dt;
    y[i] += vy[i] * dt;
    z[i] += vz[i] * dt;
    dead += age[i] >= lifetime[i] ? 1 : 0;
  }
  return dead;
}

// Out of the member so that it inlines: it runs twice per particle emitted.
float NextRandom01(uint32_t& rng) {
  rng ^= rng << 13;
  rng ^= rng >> 17;
  rng ^= rng << 5;
  return static_cast<float>(rng & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

}  // namespace

void ParticleSystem::Awake() {
  // A fixed seed per effect keeps headless runs repeatable.
  rng_ = static_cast<uint32_t>(instanceId() * 2654435761u) | 1u;
}

void ParticleSystem::Update() {
  if (playing_) Simulate(engine().deltaTime());
  // At rest (a pooled effect between uses) until Play.
  if (!playing_) SleepUpdate();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Play() {
  if (!emitting_) {
    elapsed_ = 0;
    emitDebt_ = 0;
  }
  playing_ = emitting_ = true;
  WakeUpdate();
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) {
    Clear();
    playing_ = false;
  }
}

void ParticleSystem::Restart() {
  Stop(true);
  Play();
}

void ParticleSystem::Clear() {
  for (auto* a : {&x_, &y_, &z_, &vx_, &vy_, &vz_, &age_, &lifetime_}) a->clear();
  head_ = 0;
}

ParticleSystem::Particle ParticleSystem::particle(int i) const {
  const size_t j = head_ + static_cast<size_t>(i);
  return {{x_[j], y_[j], z_[j]}, {vx_[j], vy_[j], vz_[j]}, age_[j], lifetime_[j]};
}

void ParticleSystem::Emit(int count) {
  count = std::min(count, maxParticles - particleCount());
  if (count <= 0) return;
  const Vec3 origin = transform().position();
  const Quat rot = transform().rotation();
  if (spreadAngle != capAngle_) {
    capAngle_ = spreadAngle;
    cap_ = 1 - std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
  }
  const float cap = cap_;
  const float lifetime = std::max(0.01f, startLifetime);
  const size_t n = static_cast<size_t>(count);
  x_.insert(x_.end(), n, origin.x);
  y_.insert(y_.end(), n, origin.y);
  z_.insert(z_.end(), n, origin.z);
  age_.insert(age_.end(), n, 0.0f);
  lifetime_.insert(lifetime_.end(), n, lifetime);
  for (size_t i = 0; i < n; ++i) {
    // A direction inside the cone, uniform over its cap.
    const float cosA = 1 - NextRandom01(rng_) * cap;
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const float phi = NextRandom01(rng_) * 6.2831853f;
    const Vec3 v = rot * Vec3(sinA * std::cos(phi), sinA * std::sin(phi), cosA) * startSpeed;
    vx_.push_back(v.x), vy_.push_back(v.y), vz_.push_back(v.z);
  }
}

void ParticleSystem::DropDead(int dead) {
  // Particles are kept oldest first, so with one lifetime the dead ones are
  // all in front and leaving them behind head_ costs nothing.
  while (dead > 0 && age_[head_] >= lifetime_[head_]) ++head_, --dead;
  if (dead > 0) {
    size_t w = head_;
    for (size_t i = head_; i < x_.size(); ++i) {
      if (age_[i] >= lifetime_[i]) continue;
      if (w != i)
        for (auto* a : {&x_, &y_, &z_, &vx_, &vy_, &vz_, &age_, &lifetime_}) (*a)[w] = (*a)[i];
      ++w;
    }
    for (auto* a : {&x_, &y_, &z_, &vx_, &vy_, &vz_, &age_, &lifetime_}) a->resize(w);
  }
  // The living move down once the dead in front outnumber them, which keeps
  // the moving to less than one copy per particle over its life.
  if (head_ > 0 && head_ >= x_.size() - head_) {
    for (auto* a : {&x_, &y_, &z_, &vx_, &vy_, &vz_, &age_, &lifetime_})
      a->erase(a->begin(), a->begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!playing_) return;  // nothing alive and nothing to emit
  if (dt < 0) dt = 0;
  if (head_ < x_.size()) {
    const size_t h = head_;
    const int dead = Advance(x_.data() + h, y_.data() + h, z_.data() + h, vx_.data() + h, vy_.data() + h,
                             vz_.data() + h, age_.data() + h, lifetime_.data() + h, x_.size() - h, dt,
                             gravity * dt);
    if (dead > 0) DropDead(dead);
  }
  if (emitting_) {
    elapsed_ += dt;
    float emitTime = dt;
    if (!loop && elapsed_ >= duration) {
      emitTime = std::max(0.0f, dt - (elapsed_ - duration));
      emitting_ = false;
    }
    emitDebt_ += emitTime * std::max(0.0f, emissionRate);
    const int due = static_cast<int>(emitDebt_ + 1e-4f);  // 0.1 s x 100 must give 10, not 9
    emitDebt_ -= static_cast<float>(due);
    if (due > 0) Emit(due);
  }
  if (!emitting_ && particleCount() == 0) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  return Lerp(startColor, endColor, p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return startSize + (endSize - startSize) * std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
}

}  // namespace platform
