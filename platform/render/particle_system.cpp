#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace platform {
namespace {

// Moves n particles on by one step. Kept out of line with restrict arguments
// so that the compiler vectorises it.
[[gnu::noinline]] void Move(float* __restrict x, float* __restrict y, float* __restrict z,
                            const float* __restrict vx, float* __restrict vy, const float* __restrict vz, size_t n,
                            float dt, float fall) {
  for (size_t i = 0; i < n; ++i) {
    vy[i] -= fall;
    x[i] += vx[i] * dt;
    y[i] += vy[i] * dt;
    z[i] += vz[i] * dt;
  }
}

// Ages n batches by dt and returns how many have died.
[[gnu::noinline]] int Age(float* __restrict age, const float* __restrict lifetime, size_t n, float dt) {
  int dead = 0;
  for (size_t i = 0; i < n; ++i) {
    age[i] += dt;
    dead += age[i] >= lifetime[i] ? 1 : 0;
  }
  return dead;
}

inline void Xorshift(uint32_t& rng) {
  rng ^= rng << 13;
  rng ^= rng >> 17;
  rng ^= rng << 5;
}

// Out of the member so that it inlines: it runs twice per particle placed.
float NextRandom01(uint32_t& rng) {
  Xorshift(rng);
  return static_cast<float>(rng & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Unread for this many steps (a long pause, say), the particles are placed
// anyway, which keeps the record of steps small.
constexpr size_t kMaxUnplacedSteps = 256;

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
  batches_.clear();
  batchAge_.clear();
  batchLifetime_.clear();
  head_ = 0;
  count_ = 0;
  for (auto* a : {&x_, &y_, &z_, &vx_, &vy_, &vz_, &age_, &lifetime_}) a->clear();
  placedBatches_ = 0;
  log_.clear();
  placedStep_ = logStart_ = steps_;
}

ParticleSystem::Particle ParticleSystem::particle(int i) const {
  Place();
  const auto j = static_cast<size_t>(i);
  return {{x_[j], y_[j], z_[j]}, {vx_[j], vy_[j], vz_[j]}, age_[j], lifetime_[j]};
}

void ParticleSystem::Emit(int count) {
  count = std::min(count, maxParticles - count_);
  if (count <= 0) return;
  if (spreadAngle != capAngle_) {
    capAngle_ = spreadAngle;
    cap_ = 1 - std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
  }
  const Transform& t = transform();
  batches_.push_back({count, steps_, t.position(), t.rotation(), cap_, startSpeed, rng_});
  batchAge_.push_back(0.0f);
  batchLifetime_.push_back(std::max(0.01f, startLifetime));
  count_ += count;
  // Two draws per particle, made when it is placed.
  for (int i = 0; i < 2 * count; ++i) Xorshift(rng_);
}

void ParticleSystem::Place() const {
  const size_t living = batches_.size() - head_;
  if (placedBatches_ == living && placedStep_ == steps_) return;
  const auto replay = [this](size_t first, size_t n, uint64_t from) {
    for (uint64_t s = from; s < steps_; ++s) {
      const Step& step = log_[s - logStart_];
      Move(x_.data() + first, y_.data() + first, z_.data() + first, vx_.data() + first, vy_.data() + first,
           vz_.data() + first, n, step.dt, step.fall);
    }
  };
  if (!x_.empty()) replay(0, x_.size(), placedStep_);
  for (size_t b = head_ + placedBatches_; b < batches_.size(); ++b) {
    const Batch& batch = batches_[b];
    const size_t first = x_.size(), n = static_cast<size_t>(batch.count);
    uint32_t rng = batch.rng;
    for (size_t i = 0; i < n; ++i) {
      // A direction inside the cone, uniform over its cap.
      const float cosA = 1 - NextRandom01(rng) * batch.cap;
      const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
      const float phi = NextRandom01(rng) * 6.2831853f;
      const Vec3 v = batch.rotation * Vec3(sinA * std::cos(phi), sinA * std::sin(phi), cosA) * batch.speed;
      vx_.push_back(v.x), vy_.push_back(v.y), vz_.push_back(v.z);
    }
    x_.insert(x_.end(), n, batch.origin.x);
    y_.insert(y_.end(), n, batch.origin.y);
    z_.insert(z_.end(), n, batch.origin.z);
    replay(first, n, batch.born);
  }
  age_.resize(x_.size());
  lifetime_.resize(x_.size());
  auto j = age_.begin();
  auto k = lifetime_.begin();
  for (size_t b = head_; b < batches_.size(); ++b) {
    j = std::fill_n(j, batches_[b].count, batchAge_[b]);
    k = std::fill_n(k, batches_[b].count, batchLifetime_[b]);
  }
  placedBatches_ = living;
  placedStep_ = logStart_ = steps_;
  log_.clear();
}

void ParticleSystem::DropDead(int dead) {
  // Batches are kept oldest first and age alike, so with one lifetime the
  // dead are all in front and leaving them behind head_ costs nothing.
  size_t frontPlaced = 0;  // placed particles of those
  while (dead > 0 && batchAge_[head_] >= batchLifetime_[head_]) {
    count_ -= batches_[head_].count;
    if (placedBatches_ > 0) --placedBatches_, frontPlaced += static_cast<size_t>(batches_[head_].count);
    ++head_, --dead;
  }
  if (frontPlaced > 0)
    for (auto* a : {&x_, &y_, &z_, &vx_, &vy_, &vz_}) a->erase(a->begin(), a->begin() + static_cast<std::ptrdiff_t>(frontPlaced));
  if (dead > 0) {
    size_t kept = head_, keptPlaced = 0, read = 0, write = 0;
    for (size_t i = head_; i < batches_.size(); ++i) {
      const auto n = static_cast<size_t>(batches_[i].count);
      const bool died = batchAge_[i] >= batchLifetime_[i];
      if (i - head_ < placedBatches_) {
        if (!died) {
          if (write != read)
            for (auto* a : {&x_, &y_, &z_, &vx_, &vy_, &vz_})
              std::copy_n(a->begin() + static_cast<std::ptrdiff_t>(read), n,
                          a->begin() + static_cast<std::ptrdiff_t>(write));
          write += n;
          ++keptPlaced;
        }
        read += n;
      }
      if (died) {
        count_ -= batches_[i].count;
        continue;
      }
      if (kept != i) {
        batches_[kept] = batches_[i];
        batchAge_[kept] = batchAge_[i];
        batchLifetime_[kept] = batchLifetime_[i];
      }
      ++kept;
    }
    batches_.resize(kept);
    batchAge_.resize(kept);
    batchLifetime_.resize(kept);
    for (auto* a : {&x_, &y_, &z_, &vx_, &vy_, &vz_}) a->resize(write);
    placedBatches_ = keptPlaced;
  }
  // The living move down once the dead in front outnumber them.
  if (head_ > 0 && head_ >= batches_.size() - head_) {
    const auto front = static_cast<std::ptrdiff_t>(head_);
    batches_.erase(batches_.begin(), batches_.begin() + front);
    batchAge_.erase(batchAge_.begin(), batchAge_.begin() + front);
    batchLifetime_.erase(batchLifetime_.begin(), batchLifetime_.begin() + front);
    head_ = 0;
  }
  // The steps nothing alive still needs go, once they are half of those kept.
  const uint64_t need = placedBatches_ > 0         ? placedStep_
                        : head_ == batches_.size() ? steps_
                                                   : batches_[head_].born;
  const auto drop = static_cast<size_t>(need - logStart_);
  if (drop > 0 && drop * 2 >= log_.size()) {
    log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(drop));
    logStart_ = need;
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!playing_) return;  // nothing alive and nothing to emit
  if (dt < 0) dt = 0;
  if (count_ > 0) {
    log_.push_back({dt, gravity * dt});
    ++steps_;
    const int dead = Age(batchAge_.data() + head_, batchLifetime_.data() + head_, batches_.size() - head_, dt);
    if (dead > 0) DropDead(dead);
    if (log_.size() >= kMaxUnplacedSteps) Place();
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
