#pragma once
// A simple particle effect: particles leave the object's position in a cone
// around its forward axis, fall by gravity, fade from startColor to endColor
// and grow from startSize to endSize over their life. Simulated in Update,
// with game time, headless as well as drawn.
//
//   Play()          starts (or resumes) emitting; a burst is emitted at once
//   Stop()          stops emitting; living particles run out their life
//   Stop(true)      stops and removes every particle
//   Restart()       Stop(true) then Play()
// A non-looping effect stops emitting after `duration` seconds and stops
// playing when its last particle dies.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/math/math.h"
#include "platform/math/color.h"

namespace platform {

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
  };

  // ---- Settings ----
  float duration = 1.0f;
  bool loop = true;
  bool playOnAwake = true;
  float emissionRate = 20.0f;  // particles per second while emitting
  int burstCount = 0;          // particles emitted at each Play
  float startLifetime = 1.0f;
  float startSpeed = 3.0f;
  float spreadAngle = 25.0f;   // cone half-angle, degrees
  float startSize = 0.3f, endSize = 0.1f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float gravity = 0.0f;        // units per second squared, down
  int maxParticles = 500;

  // ---- Control ----
  void Play();
  void Stop(bool clear = false);
  void Restart();
  void Clear();
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return count_; }
  // The living particle at `i` (0 = the oldest), 0 <= i < particleCount().
  // Where particles are is worked out when they are read: the first read
  // after some steps replays them, so an effect nobody draws costs little.
  Particle particle(int i) const;
  // Advances the simulation by dt seconds (Update calls it with the frame time).
  void Simulate(float dt);

  // The drawn colour and size of a particle at its age.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

 private:
  // The particles of one emission share their age and lifetime, so they
  // age and die together; their directions are drawn when first read, from
  // the random state and pose they were emitted with.
  struct Batch {
    int count;
    uint64_t born;  // steps taken before it was emitted
    Vec3 origin;
    Quat rotation;
    float cap, speed;
    uint32_t rng;
  };
  struct Step {
    float dt, fall;
  };

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Emit(int count);
  void DropDead(int dead);
  // Brings the particles' arrays up to the current step.
  void Place() const;

  // Oldest first; the batches' ages and lifetimes in arrays of their own, so
  // that the ageing runs four to an instruction. Batches before head_ are dead
  // ones not yet moved out.
  std::vector<Batch> batches_;
  std::vector<float> batchAge_, batchLifetime_;
  size_t head_ = 0;
  int count_ = 0;
  uint64_t steps_ = 0;
  // What the reads have placed: the first placedBatches_ living batches, one array
  // per field (so the moves run four particles to an instruction), as of
  // step placedStep_, and the steps taken since by anything not placed.
  mutable std::vector<float> x_, y_, z_, vx_, vy_, vz_, age_, lifetime_;
  mutable size_t placedBatches_ = 0;
  mutable uint64_t placedStep_ = 0, logStart_ = 0;
  mutable std::vector<Step> log_;
  bool playing_ = false, emitting_ = false;
  float elapsed_ = 0, emitDebt_ = 0;
  float capAngle_ = -1, cap_ = 0;  // the cone's cap for spreadAngle, kept between emissions
  uint32_t rng_ = 1;
};

}  // namespace platform
