#pragma once
// The navigation world of one engine: the mesh, a query on it and Detour's
// crowd. Internal to platform/navigation.
//
// Priorities: Detour's crowd treats every neighbour alike, so each step runs
// the crowd once per distinct priority present, most important first. In
// the pass of priority p only agents of priority p move; more important
// agents (already moved this step) and obstacles stand in the crowd frozen,
// to be steered round; less important agents are left out. One priority
// (the usual case) is one ordinary crowd update.
//
// Obstacles that do not carve are frozen crowd members too, placed at their
// objects each step with the velocity they moved at.

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/navigation/nav_build.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_shortcuts.h"

namespace platform::nav_detail {

struct AgentRecord {
  NavMeshAgent* agent = nullptr;
  int idx = -1;  // in the crowd, or -1
  unsigned char state = 0;  // the crowd state, kept while frozen
  bool hasTarget = false;
  Vec3 target{0, 0, 0};
  bool targetSent = false;  // requested from the crowd
  bool targetOk = false;    // the last request found the mesh near its target
  bool arrived = false;     // within stoppingDistance: braked, target kept
  float arrivedAt = 0;      // the distance left when it began to brake
  bool loggedOffMesh = false;
  Vec3 written{0, 0, 0};  // position last written to the transform
  Vec3 velocity{0, 0, 0};
  float remaining = 0;
  // Standing still: a pass of the crowd was seen to leave it exactly where
  // and as it was, at restAt on restPoly, so passes that find it the same
  // and out of everyone's reach may leave it out.
  bool settled = false;
  float restAt[3] = {0, 0, 0};
  dtPolyRef restPoly = 0;
  bool still = false;    // left out of the pass under way
  bool resting = false;  // Resting when the pass under way began
  int priority = 0;      // for the step under way
  bool witness = false;  // in the pass under way to see whether it settles
  // The boundary centred here was found valid (the mesh does not change
  // under a crowd, so it stays so).
  bool boundaryChecked = false;
  float boundaryAt[3] = {0, 0, 0};
};

struct ObstacleRecord {
  NavMeshObstacle* obstacle = nullptr;
  int idx = -1;
  bool carved = false;   // cut into the current mesh
  bool carveWanted = false;
  Vec3 carvedAt{0, 0, 0};
  Vec3 lastPos{0, 0, 0};
  bool placed = false;
  // The polygon last found nearest its centre, and its bounds in x and z.
  dtPolyRef under = 0;
  float underMin[2] = {0, 0}, underMax[2] = {0, 0};
};

class NavWorld final : public EngineSystem {
 public:
  explicit NavWorld(Engine& engine);
  ~NavWorld() override;
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  static NavWorld* Find();

  void Add(NavMeshSurface& s);
  void Remove(NavMeshSurface& s);
  void Add(NavMeshObstacle& o);
  void Remove(NavMeshObstacle& o);
  void Add(NavMeshAgent& a);
  void Remove(NavMeshAgent& a);

  bool Build();
  bool EnsureBuilt();
  bool SamplePosition(const Vec3& p, float maxDistance, Vec3& hit);
  bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);

  bool SetDestination(AgentRecord& r, const Vec3& target);
  void ResetPath(AgentRecord& r);
  bool Warp(AgentRecord& r, const Vec3& position);
  bool PathPending(const AgentRecord& r) const;
  bool HasPath(const AgentRecord& r) const;

  void PhysicsStep(float dt) override;

  bool shortcuts = true;
  ShortcutCounts counts;

 private:
  bool Standing(const AgentRecord& r) const;
  dtCrowdAgentParams ParamsOf(const AgentRecord& r) const;
  dtCrowdAgentParams ParamsOf(const ObstacleRecord& o, float radius) const;
  float WidestObstacle() const;  // of those that do not carve
  bool Nearest(const Vec3& p, const Vec3& halfExtents, dtPolyRef& ref, Vec3& point) const;
  bool Place(AgentRecord& r, const Vec3& at);
  void Unplace(AgentRecord& r);
  bool SendTarget(AgentRecord& r);
  void PlaceObstacle(ObstacleRecord& o, float dt);
  bool OverFlat(const ObstacleRecord& o, const Vec3& c, const Vec3& halfExtents) const;
  void KeepUnder(ObstacleRecord& o, dtPolyRef ref) const;
  void ResetCrowd(int capacity);
  void FindFlat();
  void CheckCarves();
  void BeforeUpdate(AgentRecord& r);
  void AfterUpdate(AgentRecord& r, float dt);
  void UpdateCrowd(float dt);
  void Pass(int priority, bool only, float dt);
  bool Resting(const AgentRecord& r) const;
  bool BoundaryHolds(AgentRecord& r);
  bool ChooseStill(int priority, bool only, float dt);
  void AfterPass(int priority, bool only);
  void SetAside();
  void Abandon(const AgentRecord& r);
  void NoteRequests();
  float Remaining(const AgentRecord& r) const;
  Vec3 AgentPosition(const AgentRecord& r) const;
  void OnSceneLoaded();

  Engine& engine_;
  std::vector<NavMeshSurface*> surfaces_;
  std::vector<std::unique_ptr<ObstacleRecord>> obstacles_;
  std::vector<std::unique_ptr<AgentRecord>> agents_;
  bool dirty_ = false;
  NavMeshPtr mesh_;
  BuildSettings settings_;
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
  };
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  // The crowd's agents, which Detour keeps side by side (from crowd_'s
  // last init): read here without a call into the library per agent.
  dtCrowdAgent* slots_ = nullptr;
  dtCrowdAgent& Slot(int idx) const { return slots_[idx]; }
  dtQueryFilter filter_;
  int capacity_ = 0;
  // Every vertex of the mesh at one height (a sea): each point on it is at
  // that height, whichever polygon Detour picks.
  bool flat_ = false;
  float flatY_ = 0;
  float maxRadius_ = 1.0f;
  float widestNow_ = -1;  // WidestObstacle kept while agents are prepared for a step
  std::vector<int> priorities_;  // kept to spare an allocation per step
  // Crowd members of the pass under way, as ChooseStill sees them.
  struct Mover {
    AgentRecord* agent = nullptr;  // null for an obstacle or a frozen agent
    float x = 0, z = 0, radius = 0;
    float extent = 0;  // its radius and how far it can move in the pass
    float push = 0;    // how much further pushes can carry it
    bool resting = false;
    bool pushed = false;
  };
  std::vector<Mover> movers_;
  std::vector<Mover*> reached_;  // pushed, in the order found
  // The crowd's members in the update under way, and those that SetAside
  // took out of it.
  std::vector<int> walkers_, frozen_, setAside_;
  // Detour's path queue is known empty once no agent has had a request in
  // flight for this many updates and none has dropped one unread: a pass
  // then has nothing to do but move its walking agents.
  int quietUpdates_ = 0;
  bool requestDropped_ = false;
};

}  // namespace platform::nav_detail
