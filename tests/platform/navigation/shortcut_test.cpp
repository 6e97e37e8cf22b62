// The navigation step's shortcuts: agents at rest sitting out the crowd's
// passes, idle passes, obstacle heights on a flat sea. They must change no
// result, and must not hold an agent still once something reaches it.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/navigation/nav_shortcuts.h"
#include "tests/platform/navigation/nav_fixture.h"

namespace tests {
namespace {

using namespace nav;
namespace nav_detail = platform::nav_detail;

uint64_t Mix(uint64_t h, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return (h ^ bits) * 1099511628211ull;
}

// Boats that arrive and stand (the important ones), others crossing between
// them and sent on again, a rock drifting through a standing boat's place and
// one leaving the sea and coming back, a boat set off again after a long
// stand, one removed, and at the end one priority for all. The poses of every
// frame, hashed.
std::vector<uint64_t> Harbour(bool shortcuts, nav_detail::ShortcutCounts& counts) {
  Engine engine;
  Sea(engine, 60);
  nav_detail::UseShortcuts(engine, shortcuts);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 4; ++i) {
    NavMeshAgent& a = Agent(engine, "stander", {-15.0f + 10 * i, 0, -20}, 0);
    a.radius = 1.5f;
    a.stoppingDistance = 0.5f;
    a.SetDestination({-15.0f + 10 * i, 0, 5});
    agents.push_back(&a);
  }
  for (int i = 0; i < 3; ++i) {
    NavMeshAgent& a = Agent(engine, "crosser", {-20, 0, -2.0f + 4 * i});
    a.SetDestination({20, 0, 2.0f - 4 * i});
    agents.push_back(&a);
  }
  NavMeshObstacle& drifter = Rock(engine, {-28, 0, 7}, false, 1.5f);
  NavMeshObstacle& leaver = Rock(engine, {20, 0, 15}, false, 1);
  std::vector<uint64_t> poses;
  for (int frame = 0; frame < 1600; ++frame) {
    if (frame >= 400) drifter.transform().Translate({0.08f, 0, 0}, platform::Space::World);
    leaver.transform().Translate({0, 0, frame < 800 ? 0.04f : -0.04f}, platform::Space::World);
    if (frame % 300 == 299)
      for (int i = 4; i < 7; ++i) agents[i]->SetDestination({frame % 600 == 299 ? -20.0f : 20.0f, 0, 0});
    if (frame == 900) agents[1]->SetDestination({-5, 0, -10});
    if (frame == 1000) engine.Destroy(agents[2]->gameObject());
    if (frame == 1200)
      for (NavMeshAgent* a : agents)
        if (a != agents[2]) a->avoidancePriority = 50;
    engine.Step(kFrame);
    uint64_t h = 1469598103934665603ull;
    for (NavMeshAgent* a : agents) {
      if (a == agents[2] && frame >= 1000) continue;
      const Vec3 p = a->transform().position();
      for (float f : {p.x, p.y, p.z, a->velocity().x, a->velocity().z, a->remainingDistance()}) h = Mix(h, f);
    }
    poses.push_back(h);
  }
  counts = nav_detail::Shortcuts(engine);
  return poses;
}

TEST(NavShortcuts, ChangeNoResult) {
  nav_detail::ShortcutCounts with, without;
  const std::vector<uint64_t> fast = Harbour(true, with), plain = Harbour(false, without);
  ASSERT_EQ(fast.size(), plain.size());
  for (size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(fast[i], plain[i]) << "frame " << i;
  // Each shortcut was taken, and none without them.
  EXPECT_GT(with.agentsLeftOut, 0);
  EXPECT_GT(with.passesSkipped, 0);
  EXPECT_GT(with.obstaclesPlaced, 0);
  EXPECT_GT(with.membersSetAside, 0);
  EXPECT_EQ(without.agentsLeftOut + without.passesSkipped + without.obstaclesPlaced + without.membersSetAside, 0);
}

// Important boats sent the long way through a maze at once, so that their
// path searches run on into the pass of a less important one far off, which
// must not leave them out while it does. The poses of every frame, hashed.
std::vector<uint64_t> Maze(bool shortcuts, nav_detail::ShortcutCounts& counts) {
  Engine engine;
  Sea(engine, 60);
  for (int k = 0; k < 5; ++k) {
    NavMeshObstacle& wall = Rock(engine, {k % 2 == 0 ? -6.0f : 6.0f, 0, -20.0f + 10 * k}, true);
    wall.shape = platform::NavMeshObstacleShape::Box;
    wall.size = {48, 2, 1};
  }
  nav_detail::UseShortcuts(engine, shortcuts);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 6; ++i) {
    agents.push_back(&Agent(engine, "important", {-27.0f + 2 * i, 0, -27}, 0));
    agents.back()->SetDestination({-27.0f + 2 * i, 0, 27});
  }
  NavMeshAgent& far = Agent(engine, "far", {27, 0, -27});
  agents.push_back(&far);
  std::vector<uint64_t> poses;
  for (int frame = 0; frame < 300; ++frame) {
    if (frame % 100 == 0) far.SetDestination({27, 0, frame % 200 == 0 ? -23.0f : -27.0f});
    engine.Step(kFrame);
    uint64_t h = 1469598103934665603ull;
    for (NavMeshAgent* a : agents) {
      const Vec3 p = a->transform().position();
      for (float f : {p.x, p.z, a->velocity().x, a->velocity().z, a->remainingDistance()}) h = Mix(h, f);
    }
    poses.push_back(h);
  }
  counts = nav_detail::Shortcuts(engine);
  return poses;
}

TEST(NavShortcuts, ChangeNoResultWhileSearchesRunOn) {
  nav_detail::ShortcutCounts with, without;
  const std::vector<uint64_t> fast = Maze(true, with), plain = Maze(false, without);
  ASSERT_EQ(fast.size(), plain.size());
  for (size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(fast[i], plain[i]) << "frame " << i;
  EXPECT_GT(with.membersSetAside, 0);
}

// However long an agent has stood at rest, a rock drifting into it or a
// more important walker heading through its place shoves it aside, and an
// arrived one goes back afterwards.
TEST(NavShortcuts, AnAgentAtRestIsStillPushed) {
  enum class By { Rock, Walker };
  for (const By by : {By::Rock, By::Walker}) {
    for (const int stood : {5, 400}) {
      SCOPED_TRACE(testing::Message() << (by == By::Rock ? "rock" : "walker") << " after " << stood << " frames");
      Engine engine;
      Sea(engine);
      NavMeshAgent& still = Agent(engine, "still", {0, 0, -3});
      still.stoppingDistance = 0.5f;
      still.SetDestination({0, 0, 0});
      Steps(engine, 150 + stood);
      const Vec3 place = still.transform().position();
      ASSERT_LT(glm::length(still.velocity()), 1e-3f);

      platform::Transform* other = nullptr;
      float reach = 0;
      if (by == By::Rock) {
        NavMeshObstacle& rock = Rock(engine, place + Vec3(-8, 0, 0.2f), false, 1);
        other = &rock.transform();
        reach = rock.radius + still.radius;
      } else {
        NavMeshAgent& walker = Agent(engine, "walker", place + Vec3(-8, 0, 0.2f), 0);
        walker.SetDestination(place + Vec3(8, 0, 0.2f));
        other = &walker.transform();
        reach = walker.radius + still.radius;
      }
      float drift = 0, closest = 1e9f;
      Steps(engine, 400, [&] {
        if (by == By::Rock && other->position().x < place.x + 8)
          other->Translate({0.04f, 0, 0}, platform::Space::World);
        drift = std::max(drift, FlatDistance(still.transform().position(), place));
        closest = std::min(closest, FlatDistance(still.transform().position(), other->position()));
      });
      EXPECT_GT(drift, 0.3f);
      EXPECT_GE(closest, 0.75f * reach);
      EXPECT_LT(FlatDistance(still.transform().position(), {0, 0, 0}), 0.8f);  // went back
    }
  }
}

// A rock counts where the sea is within its reach below or above it, also
// when it leaves that reach after being steered round.
TEST(NavShortcuts, ARockCountsOnlyNearTheSea) {
  struct Case {
    float y;          // where the rock is when the boat passes
    bool risesLater;  // at sea level first, raised once the boat sets off
    bool avoided;
  };
  for (const Case c : {Case{0, false, true}, Case{3.5f, false, true}, Case{10, false, false},
                       Case{10, true, false}}) {
    SCOPED_TRACE(testing::Message() << "rock at y " << c.y << (c.risesLater ? ", raised later" : ""));
    Engine engine;
    Sea(engine);
    NavMeshObstacle& rock = Rock(engine, {0, c.risesLater ? 0 : c.y, 0}, false, 1.5f);
    NavMeshAgent& boat = Agent(engine, "boat", {0, 0, -12});
    Steps(engine, 20);
    boat.SetDestination({0, 0, 12});
    if (c.risesLater) rock.transform().SetPosition({0, c.y, 0});
    float closest = 1e9f;
    Steps(engine, 500, [&] { closest = std::min(closest, FlatDistance(boat.transform().position(), {0, 0, 0})); });
    if (c.avoided) {
      EXPECT_GE(closest, 0.9f * (rock.radius + boat.radius));
    } else {
      EXPECT_LT(closest, 0.2f);  // straight through under it
    }
    EXPECT_LT(FlatDistance(boat.transform().position(), {0, 0, 12}), 0.5f);
  }
}

}  // namespace
}  // namespace tests
