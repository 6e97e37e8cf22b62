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
#include "platform/render/color.h"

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
  int particleCount() const { return static_cast<int>(x_.size() - head_); }
  // The living particle at `i` (0 = the oldest), 0 <= i < particleCount().
  Particle particle(int i) const;
  // Advances the simulation by dt seconds (Update calls it with the frame time).
  void Simulate(float dt);

  // The drawn colour and size of a particle at its age.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

 private:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Emit(int count);
  void DropDead(int dead);

  // One array per field, so that the update runs four particles to an
  // instruction; slots before head_ are dead ones not yet moved out.
  std::vector<float> x_, y_, z_, vx_, vy_, vz_, age_, lifetime_;
  size_t head_ = 0;
  bool playing_ = false, emitting_ = false;
  float elapsed_ = 0, emitDebt_ = 0;
  float capAngle_ = -1, cap_ = 0;  // the cone's cap for spreadAngle, kept between emissions
  uint32_t rng_ = 1;
};

}  // namespace platform
