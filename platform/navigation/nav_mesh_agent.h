#pragma once
// Navigation agents: objects that drive themselves over the navigation mesh
// to a destination, avoiding each other and obstacles (Detour's crowd).
//
// An agent is in the crowd while its component is enabled on an active
// object; disabling or destroying it takes it out at once. It enters the
// crowd at the nearest point of the mesh to its object (within about its
// height vertically and twice its radius across); an agent with no mesh
// there stays where it is and logs why at debug level, and tries again at
// each step.
//
// Timing: agents move in the engine's physics steps (EngineSystem::
// PhysicsStep, after that step's FixedUpdate calls), by the fixed step. Each
// step writes the agent's world position (the mesh point raised by
// baseOffset) and, while moving, turns it toward its velocity about world up
// at angularSpeed. Fields are read at each step. Setting the object's
// position yourself moves the agent there (onto the mesh) at the next step.
//
// Avoidance priority: 0 is the most important, 99 the least. An agent steers
// round agents whose priority is the same or more important and takes no
// notice of less important ones, which steer round it instead. An agent
// standing still (arrived, without a destination, or stopped) does no
// steering of its own: it holds its place and the moving ones go round it.
//
// Avoidance quality: how carefully a moving agent picks its velocity round
// its neighbours and the mesh's edges, by sampling velocities near the one
// its path wants and scoring each against what it would run into. Higher
// qualities try more directions and speeds and refine the best further, and
// cost more per step:
//   None    no sampling: it heads where its path leads, kept apart from
//           others only by separation and by the pushes that undo overlaps
//           (two meeting squarely can hold each other up);
//   Low     5 directions, 2 speeds, refined once (11 samples);
//   Medium  5 directions, 2 speeds, refined twice (22 samples);
//   Good    7 directions, 2 speeds, refined twice (30 samples);
//   High    7 directions, 2 speeds, refined three times (45 samples).
// High is the default. Standing agents sample nothing at any quality.
//
// Paths: SetDestination asks for a path; the crowd finds it over the next
// steps (pathPending() meanwhile). A destination off the mesh, or no mesh,
// means no path: the agent stays where it is and logs why at debug level. A
// destination it cannot reach takes it as near as the mesh allows.

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/math/math.h"
#include "platform/resources/tuning_table.h"

namespace platform {

enum class AvoidanceQuality : uint8_t { None, Low, Medium, Good, High };

// "Medium" for AvoidanceQuality::Medium.
std::string_view AvoidanceQualityName(AvoidanceQuality quality);

// A quality name that names none.
class AvoidanceQualityError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The quality named `name` (letter case is ignored). Throws
// AvoidanceQualityError naming the text and the accepted names.
AvoidanceQuality ParseAvoidanceQuality(std::string_view name);

namespace nav_detail {
class NavWorld;
struct AgentRecord;
}  // namespace nav_detail

// The agent's settings, scene-set.
struct NavAgentFields {
  float speed = 3.5f;          // top speed, units per second
  float acceleration = 8.0f;   // units per second squared
  float angularSpeed = 120.0f; // degrees per second
  // The agent stops once this close to its destination (along its path).
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  // How far the object sits above the mesh.
  float baseOffset = 0.0f;
  int avoidancePriority = 50;  // 0..99, 0 most important
  AvoidanceQuality avoidanceQuality = AvoidanceQuality::High;
  bool updatePosition = true;  // write the transform's position
  bool updateRotation = true;  // turn the transform toward the velocity

  // The settings a scene tunes; speed and the update switches are the
  // driver's to set as it goes.
  static const TuningTable<NavAgentFields>& Tuning() {
    using F = NavAgentFields;
    static const TuningTable<F> table(
        "NavMeshAgent",
        {{"acceleration", &F::acceleration, {{0, 10000}}},
         {"angularSpeed", &F::angularSpeed, {{0, 36000}}},
         {"stoppingDistance", &F::stoppingDistance, {{0, 1000}}},
         {"radius", &F::radius, {{0.01, 100}}},
         {"height", &F::height, {{0.01, 100}}},
         {"baseOffset", &F::baseOffset, {{-100, 100}}},
         {"avoidancePriority", &F::avoidancePriority, {{0, 99}}},
         {"avoidanceQuality",
          TuneNamed<F>{[](const SceneSection& s, std::string_view field, F& out) {
                         return s.ReadNamed<AvoidanceQualityError>(field, out.avoidanceQuality,
                                                                   ParseAvoidanceQuality);
                       },
                       [](const F& f) { return nlohmann::json(std::string(AvoidanceQualityName(f.avoidanceQuality))); }}}});
    return table;
  }
};

class NavMeshAgent final : public Component, public NavAgentFields {
 public:

  // Asks for a path to `target` (a point within a few units of the mesh).
  // Returns false, and logs why at debug level, when there is no mesh or no
  // mesh near the target; the agent then stays where it is. The same target
  // asked for again costs nothing.
  bool SetDestination(const Vec3& target);
  Vec3 destination() const;
  // Stops following the path and forgets the destination.
  void ResetPath();
  // A stopped agent keeps its path but brakes to a halt.
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped) { stopped_ = stopped; }

  // In the crowd, on the mesh.
  bool isOnNavMesh() const;
  bool hasPath() const;
  bool pathPending() const;
  // Distance left along the path to the destination (straight-line while
  // the path is pending; 0 without a destination).
  float remainingDistance() const;
  // World units per second, as the last step moved it.
  Vec3 velocity() const;

  // Moves the agent onto the mesh at `position` at once, keeping its
  // destination. False when no mesh is near.
  bool Warp(const Vec3& position);

 private:
  friend class nav_detail::NavWorld;
  void OnEnable() override;
  void OnDisable() override;
  bool stopped_ = false;
  nav_detail::AgentRecord* record_ = nullptr;  // while on
};

}  // namespace platform
