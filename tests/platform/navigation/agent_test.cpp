// Navigation agents on a flat sea: reaching a destination round obstacles,
// keeping apart, priorities, speed limits, stopping, failures and removal.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/navigation/nav_mesh.h"
#include "tests/platform/navigation/nav_fixture.h"

namespace tests {
namespace {

using namespace nav;
using platform::NavMeshObstacleShape;

// Puts agents and obstacles into a fresh Engine, gives out destinations, steps a fixed number of
// frames and checks where everyone ended up. Most of what must not happen happens on the way, so a
// callback run each frame keeps the closest approach, the widest drift or the top speed. Fifty
// frames make one second, and the frame counts have to leave time for the whole route at the
// agents' speed. Tolerances allow for some squeezing and for stopping slightly short.
TEST(NavAgent, ReachesADestinationRoundACarvedWall) {
  Engine engine;
  Sea(engine);
  NavMeshObstacle& wall = Rock(engine, {0, 0, 0}, true);
  wall.shape = NavMeshObstacleShape::Box;
  // Centred on the origin, the wall spans x from -8 to 8 and z from -1 to 1, the numbers the
  // checks below use.
  wall.size = {16, 2, 2};
  NavMeshAgent& a = Agent(engine, "boat", {0, 0, -10});
  a.speed = 5;
  ASSERT_TRUE(a.SetDestination({0, 0, 10}));

  // The path itself goes round an end of the wall.
  std::vector<Vec3> corners;
  // No frame has run yet, so the query must already see the carved wall. A straight path would
  // have two corners; a third means a bend.
  ASSERT_TRUE(platform::NavMesh::CalculatePath({0, 0, -10}, {0, 0, 10}, corners));
  ASSERT_GE(corners.size(), 3u);
  float widest = 0;
  for (const Vec3& c : corners) widest = std::max(widest, std::abs(c.x));
  // Half the wall's width: some corner has to lie beyond an end of it.
  EXPECT_GT(widest, 8.0f);

  bool crossedWall = false;
  Steps(engine, 500, [&] {
    const Vec3 p = a.transform().position();
    if (std::abs(p.x) < 8 && std::abs(p.z) < 1) crossedWall = true;
  });
  EXPECT_FALSE(crossedWall);
  EXPECT_LT(FlatDistance(a.transform().position(), {0, 0, 10}), 0.3f);
  EXPECT_LT(a.remainingDistance(), 0.3f);
  EXPECT_TRUE(a.isOnNavMesh());
}

TEST(NavAgent, TwoAgentsHeadOnPassWithoutOverlapping) {
  Engine engine;
  Sea(engine);
  NavMeshAgent& a = Agent(engine, "a", {0, 0, -8});
  // Offset by 0.1, so the two meet almost, but not exactly, head on.
  NavMeshAgent& b = Agent(engine, "b", {0.1f, 0, 8});
  a.SetDestination({0, 0, 8});
  b.SetDestination({0.1f, 0, -8});
  // Starts far above any real distance, so the first frame replaces it.
  float closest = 1e9f;
  Steps(engine, 600, [&] {
    closest = std::min(closest, FlatDistance(a.transform().position(), b.transform().position()));
  });
  // Touching is the sum of the radii; a squeeze of a tenth is let through.
  EXPECT_GE(closest, 0.9f * (a.radius + b.radius));
  EXPECT_LT(FlatDistance(a.transform().position(), {0, 0, 8}), 0.5f);
  EXPECT_LT(FlatDistance(b.transform().position(), {0.1f, 0, -8}), 0.5f);
}

TEST(NavAgent, ACrowdSentToOnePointSpreadsOut) {
  Engine engine;
  Sea(engine);
  std::vector<NavMeshAgent*> crowd;
  for (int i = 0; i < 8; ++i) {
    crowd.push_back(&Agent(engine, std::string("a").append(std::to_string(i)), {-6.0f + 1.7f * i, 0, -12}));
    crowd.back()->SetDestination({0, 0, 5});
  }
  Steps(engine, 600);
  // Looks at each of the 28 pairs once. Only the spacing is checked, since eight agents cannot all
  // stand on the one point.
  for (size_t i = 0; i < crowd.size(); ++i)
    for (size_t j = i + 1; j < crowd.size(); ++j)
      EXPECT_GE(FlatDistance(crowd[i]->transform().position(), crowd[j]->transform().position()), 0.8f)
          << i << " " << j;
}

TEST(NavAgent, SteersRoundAMovingObstacleWithoutPushingIt) {
  Engine engine;
  Sea(engine);
  // Not carved, so the mesh has no hole here and the agent must avoid the rock by steering.
  NavMeshObstacle& rock = Rock(engine, {0, 0, 4}, false, 1.5f);
  NavMeshAgent& a = Agent(engine, "boat", {0, 0, -10});
  a.SetDestination({0, 0, 14});
  float closest = 1e9f;
  Steps(engine, 600, [&] {
    // The rock drifts sideways a little each frame, as scrolled things do.
    rock.transform().Translate({0.002f, 0, 0}, platform::Space::World);
    closest = std::min(closest, FlatDistance(a.transform().position(), rock.transform().position()));
  });
  EXPECT_GE(closest, 0.9f * (rock.radius + a.radius));
  // 600 frames of 0.002 make 1.2; a push from the agent would add to it.
  EXPECT_NEAR(rock.transform().position().x, 1.2f, 1e-3f);  // only its own drift
  EXPECT_LT(FlatDistance(a.transform().position(), {0, 0, 14}), 0.5f);
}

TEST(NavAgent, TheMoreImportantAgentIsNotPushedAside) {
  struct Case {
    int standing, moving;
    bool standingStays;
  };
  // The lower number is the more important. At 0 against 50 the standing agent holds its place; at
  // 50 against 50 it gives way a little.
  for (const Case c : {Case{0, 50, true}, Case{50, 50, false}}) {
    SCOPED_TRACE(testing::Message() << c.standing << " vs " << c.moving);
    Engine engine;
    Sea(engine);
    NavMeshAgent& still = Agent(engine, "still", {0, 0, 0}, c.standing);
    NavMeshAgent& mover = Agent(engine, "mover", {0, 0, -8}, c.moving);
    // Its destination is where it already stands, so any drift comes from the other agent.
    still.SetDestination({0, 0, 0});
    mover.SetDestination({0, 0, 8});
    float drift = 0, closest = 1e9f;
    Steps(engine, 500, [&] {
      drift = std::max(drift, FlatDistance(still.transform().position(), {0, 0, 0}));
      closest = std::min(closest, FlatDistance(still.transform().position(), mover.transform().position()));
    });
    if (c.standingStays) {
      EXPECT_LT(drift, 0.05f);
      EXPECT_GE(closest, 0.85f * (still.radius + mover.radius));
    } else {
      EXPECT_GT(drift, 0.05f);  // equals share the avoiding
    }
    EXPECT_LT(FlatDistance(mover.transform().position(), {0, 0, 8}), 0.5f);
  }
}

// An agent standing still (arrived, without a destination or stopped) takes
// no step aside of its own while another walks at it: one of equal priority
// steers round it, a more important one shoves it (and an arrived agent
// goes back). Set off again, it steers round others itself.
TEST(NavAgent, AStandingAgentHoldsItsPlaceAndWalkersSteerRound) {
  enum class Standing { Arrived, NoDestination, Stopped };
  for (const Standing how : {Standing::Arrived, Standing::NoDestination, Standing::Stopped}) {
    // Agents made without a priority count as 50, so 50 is an equal walker and 0 a more important
    // one. With three ways of standing that makes six runs.
    for (const int walkerPriority : {50, 0}) {
      SCOPED_TRACE(testing::Message() << "standing " << static_cast<int>(how) << ", walker " << walkerPriority);
      Engine engine;
      Sea(engine);
      NavMeshAgent& still = Agent(engine, "still", {0, 0, -6});
      still.stoppingDistance = 0.5f;
      const Vec3 onward(0, 0, 12);
      if (how == Standing::Arrived) still.SetDestination({0, 0, -4});
      if (how == Standing::Stopped) {
        still.SetStopped(true);
        // A stopped agent takes a destination but does not set off; it is used only once the stop
        // is lifted further down.
        still.SetDestination(onward);
      }
      Steps(engine, 150);
      // Taken after three seconds, once an agent that had somewhere to go has settled. Drift is
      // measured from here, not from the start.
      const Vec3 place = still.transform().position();
      if (how == Standing::Arrived) {
        // It stops 0.5 short of z = -4, coming from -6, so near -4.5.
        EXPECT_NEAR(place.z, -4.5f, 0.3f);
      }

      NavMeshAgent& walker = Agent(engine, "walker", place + Vec3(0.05f, 0, -8), walkerPriority);
      walker.stoppingDistance = 0.3f;
      const Vec3 goal = place + Vec3(0, 0, 9);
      walker.SetDestination(goal);
      // Slightly more than the sum of the radii, so that the approach counts as contact just
      // before the two really meet.
      const float touching = 1.05f * (still.radius + walker.radius);
      float drift = 0, closest = 1e9f, untouchedDrift = 0;
      Steps(engine, 500, [&] {
        drift = std::max(drift, FlatDistance(still.transform().position(), place));
        closest = std::min(closest, FlatDistance(still.transform().position(), walker.transform().position()));
        // closest never rises again, so once the walker has come within touching this stops being
        // updated and holds the drift from before contact.
        if (closest > touching) untouchedDrift = drift;
      });
      // Not a step aside before the walker reaches it.
      EXPECT_LT(untouchedDrift, 1e-3f);
      // Only an equal walker must go round; one of priority 0 may shove, so no limit is set on the
      // drift then.
      if (walkerPriority == 50) {
        EXPECT_LT(drift, 0.05f);
        EXPECT_GE(closest, 0.85f * (still.radius + walker.radius));
      }
      EXPECT_LT(FlatDistance(walker.transform().position(), goal), 0.6f);
      if (how == Standing::Arrived) {
        // The stopping distance of 0.5 plus some slack: after a shove it returns to within reach
        // of its destination, not to the exact place.
        EXPECT_LT(FlatDistance(still.transform().position(), still.destination()), 0.8f);  // went back
      }

      // Now the walker stands at its goal and the other sets off through it.
      walker.avoidancePriority = 50;
      const Vec3 stop = walker.transform().position();
      // The stopped agent already has its destination and only needs the stop lifted; the others
      // are given it now.
      if (how == Standing::Stopped) {
        still.SetStopped(false);
      } else {
        still.SetDestination(onward);
      }
      // Started afresh for the second half, where the roles are swapped: drift now belongs to the
      // walker, which is standing.
      drift = 0, closest = 1e9f;
      Steps(engine, 600, [&] {
        drift = std::max(drift, FlatDistance(walker.transform().position(), stop));
        closest = std::min(closest, FlatDistance(still.transform().position(), walker.transform().position()));
      });
      EXPECT_LT(drift, 0.05f);
      EXPECT_GE(closest, 0.85f * (still.radius + walker.radius));
      EXPECT_LT(FlatDistance(still.transform().position(), onward), 1.0f);
    }
  }
}

TEST(NavAgent, AgentsOfManyPrioritiesAllFindTheirWayRoundAWall) {
  Engine engine;
  Sea(engine, 60);
  for (float x : {-12.0f, 12.0f}) {
    NavMeshObstacle& wall = Rock(engine, {x, 0, 0}, true);
    wall.shape = NavMeshObstacleShape::Box;
    // The walls cover x from -22 to -2 and from 2 to 22, leaving a gap of 4 in the middle.
    wall.size = {20, 2, 2};
  }
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 10; ++i) {
    // Priorities run from 0 to 90, no two alike. Starts run from x = -20 to 16 and goals from 20
    // to -16, so the routes cross.
    agents.push_back(&Agent(engine, std::string("a").append(std::to_string(i)), {-20.0f + 4 * i, 0, -20}, i * 10));
    agents.back()->SetDestination({20.0f - 4 * i, 0, 20});
  }
  Steps(engine, 1500);
  for (int i = 0; i < 10; ++i)
    EXPECT_LT(FlatDistance(agents[i]->transform().position(), {20.0f - 4 * i, 0, 20}), 0.6f) << i;
}

TEST(NavAgent, SpeedAccelerationAndStoppingDistance) {
  Engine engine;
  Sea(engine);
  NavMeshAgent& a = Agent(engine, "boat", {0, 0, -15});
  a.speed = 4;
  a.acceleration = 2;
  a.stoppingDistance = 3;
  a.SetDestination({0, 0, 15});
  Steps(engine, 50);  // one second from rest
  // Speed is acceleration times time: 2 for one second gives 2, still below the limit of 4.
  EXPECT_NEAR(glm::length(a.velocity()), 2.0f, 0.15f);
  float top = 0;
  Steps(engine, 400, [&] { top = std::max(top, glm::length(a.velocity())); });
  EXPECT_LE(top, 4.0f + 1e-3f);
  // The remaining distance is measured to the destination itself, so an agent at rest still shows
  // its stopping distance of 3.
  EXPECT_NEAR(a.remainingDistance(), 3.0f, 0.3f);
  EXPECT_LT(glm::length(a.velocity()), 0.01f);
  // Facing the way it went.
  EXPECT_NEAR(a.transform().forward().z, 1.0f, 0.02f);
}

TEST(NavAgent, NoPathLeavesTheAgentWhereItIsAndSaysWhy) {
  // One capture spans all three engines, so each block looks for a text of its own.
  platform::CapturingLog log;
  {
    Engine engine;
    Sea(engine, 20);
    NavMeshAgent& a = Agent(engine, "boat", {0, 0, 0});
    // Refused at once, before any frame has run; the frames after it show that the agent does not
    // drift either.
    EXPECT_FALSE(a.SetDestination({100, 0, 100}));
    Steps(engine, 20);
    EXPECT_LT(FlatDistance(a.transform().position(), {0, 0, 0}), 1e-3f);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Debug, "NavMeshAgent on 'boat': no path to (100.00, 0.00, 100.00)"));
  }
  {
    Engine engine;
    Sea(engine, 20);
    NavMeshAgent& a = Agent(engine, "ashore", {50, 0, 0});
    EXPECT_TRUE(a.SetDestination({0, 0, 0}));  // the target is fine, the agent is not
    Steps(engine, 20);
    EXPECT_FALSE(a.isOnNavMesh());
    ExpectPosition(a, {50, 0, 0});
    EXPECT_TRUE(log.Contains(platform::LogLevel::Debug, "NavMeshAgent on 'ashore': not on the navigation mesh"));
    // Put on the sea, it goes.
    a.transform().SetPosition({5, 0, 0});
    // SetDestination is not called again: the destination given while ashore was kept and is taken
    // up once the agent is on the mesh.
    Steps(engine, 200);
    EXPECT_LT(FlatDistance(a.transform().position(), {0, 0, 0}), 0.3f);
  }
  {
    Engine engine;  // no surface at all
    NavMeshAgent& a = Agent(engine, "lost", {0, 0, 0});
    EXPECT_FALSE(a.SetDestination({1, 0, 1}));
    Steps(engine, 5);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Debug, "there is no navigation mesh"));
  }
}

TEST(NavAgent, RemovedAgentsLeaveTheCrowd) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "disabled");
    Engine engine;
    Sea(engine);
    // Priority 0, so while it is present the mover would have to go round it.
    NavMeshAgent& blocker = Agent(engine, "blocker", {0, 0, 0}, 0);
    NavMeshAgent& mover = Agent(engine, "mover", {0, 0, -8});
    mover.SetDestination({0, 0, 8});
    // Lets both take part for two frames, so that the blocker is removed from a running crowd and
    // not before it ever joined.
    Steps(engine, 2);
    if (destroy) {
      engine.Destroy(blocker);
    } else {
      blocker.SetEnabled(false);
    }
    float closest = 1e9f;
    Steps(engine, 400, [&] { closest = std::min(closest, FlatDistance(mover.transform().position(), {0, 0, 0})); });
    EXPECT_LT(closest, 0.1f);  // straight through where the blocker stood
    // The blocker is touched again only if it was disabled; after Destroy the reference must not
    // be used.
    if (!destroy) {
      ExpectPosition(blocker, {0, 0, 0});  // a disabled agent stays put
      blocker.SetEnabled(true);
      Steps(engine, 5);
      EXPECT_TRUE(blocker.isOnNavMesh());
    }
  }
}

// More agents and rocks than a new crowd has room for, the last arriving
// while the first are under way: none is dropped, and those under way keep
// their speed and destinations.
TEST(NavAgent, ACrowdThatFillsUpKeepsEveryoneGoing) {
  Engine engine;
  Sea(engine, 70);
  std::vector<NavMeshAgent*> agents;
  std::vector<Vec3> goals;
  // Sixteen agents from x = -30 to 30, four apart, each with a goal straight ahead. The second
  // row's goals stop short of the first row's, so it need not pass through those who have arrived.
  const auto row = [&](float z, float to) {
    for (int i = 0; i < 16; ++i) {
      const float x = -30.0f + 4 * i;
      agents.push_back(&Agent(engine, "a", {x, 0, z}));
      goals.push_back({x, 0, to});
      agents.back()->SetDestination(goals.back());
    }
  };
  row(-26, 24);
  Steps(engine, 100);
  std::vector<float> speeds;
  for (NavMeshAgent* a : agents) speeds.push_back(glm::length(a->velocity()));
  for (float x : {-30.0f, 30.0f}) Rock(engine, {x, 0, 30}, false, 1);
  row(-30, 18);
  // One frame only: if making room lost the velocities, the first row would show it now, before it
  // could speed up again.
  Steps(engine, 1);
  // speeds holds just the first row, so the newcomers, barely moving yet, are left out. The check
  // for more than 3 makes sure there was real speed to lose.
  for (size_t i = 0; i < speeds.size(); ++i) {
    EXPECT_GT(speeds[i], 3.0f) << i;
    EXPECT_GT(glm::length(agents[i]->velocity()), 0.9f * speeds[i]) << i;
  }
  Steps(engine, 800);
  for (size_t i = 0; i < agents.size(); ++i) {
    EXPECT_TRUE(agents[i]->isOnNavMesh()) << i;
    EXPECT_LT(FlatDistance(agents[i]->transform().position(), goals[i]), 0.6f) << i;
  }
}

// Ten agents crossing a field round a carved rock, hashed by their poses.
uint64_t Crossing() {
  Engine engine;
  Sea(engine);
  Rock(engine, {0, 0, 0}, true, 2);
  Rock(engine, {4, 0, 3}, false, 1);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 10; ++i) {
    // Agents 0, 3, 6 and 9 get priority 0 and the other six 50, so both equal and unequal meetings
    // go into the result.
    agents.push_back(&Agent(engine, "a", {-9.0f + 2 * i, 0, -12}, i % 3 == 0 ? 0 : 50));
    agents.back()->SetDestination({9.0f - 2 * i, 0, 12});
  }
  Steps(engine, 300);
  uint64_t h = 1469598103934665603ull;
  for (NavMeshAgent* a : agents) {
    const Vec3 p = a->transform().position();
    for (float f : {p.x, p.y, p.z}) {
      uint32_t bits;
      // The raw bits are hashed, so a difference in the last place of one coordinate changes the
      // result.
      std::memcpy(&bits, &f, 4);
      // Mixing and then multiplying makes the order count: two agents that swapped places would
      // give another hash.
      h = (h ^ bits) * 1099511628211ull;
    }
  }
  return h;
}

// Both runs share the process but not the Engine, so state left over from the first would show in
// the second. No fixed hash is expected, so agents may move differently after a change as long as
// they do so each time.
TEST(NavAgent, TheSameRunGivesTheSameResult) { EXPECT_EQ(Crossing(), Crossing()); }

}  // namespace
}  // namespace tests
