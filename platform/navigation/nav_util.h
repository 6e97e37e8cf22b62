#pragma once
// Small helpers the navigation world's files share. Internal to
// platform/navigation.

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/engine.h"
#include "platform/math/functions.h"
#include "platform/navigation/nav_mesh.h"

namespace platform::nav_detail {

// Room in a new crowd for agents and obstacles together. Detour walks every
// slot several times an update, so it is kept near what a scene holds; a
// crowd that fills up is built again twice the size, its agents placed anew
// (keeping their velocities) and their paths asked for again.
inline constexpr int kFirstCapacity = 32;
inline constexpr int kMaxPriority = 99;
// How far an agent looks for neighbours, in its radii (plus the widest
// obstacle's radius).
inline constexpr float kNeighbourRadii = 12.0f;

inline std::string Text(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

inline std::string Who(const NavMeshAgent& a) { return "NavMeshAgent on '" + a.gameObject().name() + "'"; }

inline Vec3 FromDt(const float* p) { return {p[0], p[1], p[2]}; }

inline int PriorityOf(const NavMeshAgent& a) { return std::clamp(a.avoidancePriority, 0, kMaxPriority); }

// Detour's adaptive velocity sampling for each quality but None.
struct Sampling {
  unsigned char divisions, rings, depth;
};
inline const Sampling& SamplingOf(AvoidanceQuality q) {
  static constexpr Sampling kLow{5, 2, 1}, kMedium{5, 2, 2}, kGood{7, 2, 2}, kHigh{7, 2, 3};
  switch (q) {
    case AvoidanceQuality::Low: return kLow;
    case AvoidanceQuality::Medium: return kMedium;
    case AvoidanceQuality::Good: return kGood;
    default: return kHigh;
  }
}
// The crowd's slot of avoidance settings for a quality; High keeps slot 0,
// the one obstacles and the rest use.
inline unsigned char AvoidanceSlot(AvoidanceQuality q) {
  switch (q) {
    case AvoidanceQuality::Low: return 3;
    case AvoidanceQuality::Medium: return 2;
    case AvoidanceQuality::Good: return 1;
    default: return 0;
  }
}

// The radius of an obstacle's footprint, world-scaled.
inline float ObstacleRadius(const NavMeshObstacle& o) {
  const Vec3 s = glm::abs(o.transform().lossyScale());
  if (o.shape == NavMeshObstacleShape::Box)
    return 0.5f * Hypot(o.size.x * s.x, o.size.z * s.z);
  return o.radius * std::max(s.x, s.z);
}

inline bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
         a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
         a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
         a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType;
}

inline bool Pending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace platform::nav_detail
