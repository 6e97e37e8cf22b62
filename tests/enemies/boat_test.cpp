/*
 * Runs boats through simulated seconds of engine time and checks how they claim a point, drive to
 * it, fire, leave, sink and react to the end of the level. Points go into the spawner's free list,
 * and a boat takes one out in its first step, so a test adds its points before stepping. Once a
 * boat has arrived, startShoot() turns true and its firing clock runs. Every launch raises the
 * static Missile::OnAnyFired, which the fixture records in a list that the tests count per boat.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/enemies/boat.h"
#include "game/enemies/missile.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "tests/enemies/enemy_fixture.h"
#include "tests/flow/scripted_random.h"

namespace {

using platform::GameObject;
using platform::Handle;
using platform::Vec3;
using tarnfell::Boat;
using tarnfell::Missile;

class BoatTest : public tests::EnemyFixture {
 protected:
  BoatTest() {
    engine->CreateObject("Sea", [](GameObject& o) {
      o.transform().SetPosition({0, 0, 50});
      o.AddComponent<platform::NavMeshSurface>().size = {200, 200};
    });
    missile = platform::Prefab("Missile", [](GameObject& o) {
      auto& m = o.AddComponent<Missile>();
      m.explosionFXName = "Explosion";
    });
    Missile::OnAnyFired.Add(this, [this](Missile&, tarnfell::EnemyAI& by) { shots.push_back(&by); });
  }
  // OnAnyFired is static and outlives the fixture, so a handler left behind would write into a
  // destroyed shots list when a later test fires.
  ~BoatTest() override { Missile::OnAnyFired.Remove(this); }

  // The point must be in the list before the boat's first step, because a boat that finds no free
  // point then leaves the level.
  GameObject& AddPoint(Vec3 at) {
    GameObject& p = engine->CreateObject("Point");
    p.transform().SetPosition(at);
    spawn->toFollowPoints.push_back(p);
    return p;
  }
  // Start and normal speed are equal here, so the change at resetSpeedTime shows only in tests
  // that set them apart. A speed of 0 keeps the boat where it was put. The boat has not been
  // stepped on return, so a test can still change its fields.
  Boat& MakeBoat(Vec3 at, float speed = 10) {
    Boat* b = nullptr;
    engine->CreateObject("Boat", [&](GameObject& o) {
      o.transform().SetPosition(at);
      b = &o.AddComponent<Boat>();
      b->health = 100;
      b->explosionFXName = "Explosion";
      b->startSpeed = speed;
      b->normalSpeed = speed;
      b->resetSpeedTime = 1;
      b->timeToShoot = 3;
      b->timeToHitPlayer = 30;  // no missile lands during a test
      b->missileTemplate = missile;
      auto& agent = o.AddComponent<platform::NavMeshAgent>();
      agent.acceleration = 40;
      b->agent = agent;
      GameObject& gunner = engine->CreateObject("Gunner");
      gunner.transform().SetParent(&o.transform(), false);
      b->gunnerPivot = gunner;
      auto& anim = gunner.AddComponent<platform::Animator>();
      anim.AddState("Idle");
      b->gunnerAnimator = anim;
    });
    return *b;
  }
  int ShotsBy(const Boat& b) const {
    int n = 0;
    for (auto* by : shots) n += by == &b;
    return n;
  }

  platform::Prefab missile;
  // Who fired, in order of firing. The pointers are only compared, never followed, so entries may
  // outlast their boats.
  std::vector<tarnfell::EnemyAI*> shots;
};

TEST_F(BoatTest, ItFiresTimeToShootAfterArrivingThenAtThatRhythm) {
  AddPoint({0, 0, 60});
  Boat& boat = MakeBoat({0, 0, 40});
  // Arrival means being less than 1 unit short in Z, so the boat covers 19 units, from 40 to 59.
  // At 10 units per second that is about 1.9 s, or 95 frames, well inside the limit of 500.
  const int frames = tests::FramesUntil(*engine, [&] { return boat.startShoot(); }, 500, kDt);
  ASSERT_GT(frames, 50);  // it had to drive there
  EXPECT_GT(boat.transform().position().z, 59);
  // timeToShoot is 3 s, or 150 frames of 0.02 s. This runs 148 of them without a shot, and the
  // next two reach the 150th.
  Seconds(2.96f);
  EXPECT_EQ(ShotsBy(boat), 0);
  Seconds(0.04f);
  EXPECT_EQ(ShotsBy(boat), 1);
  EXPECT_EQ(boat.gunnerAnimator->TriggerCount("Shoot"), 1);
  Seconds(3);
  EXPECT_EQ(ShotsBy(boat), 2);
  EXPECT_EQ(boat.gunnerAnimator->TriggerCount("Shoot"), 2);
  // Arrived, it comes first among the boats that steer round each other.
  EXPECT_EQ(boat.agent->avoidancePriority, 0);
}

TEST_F(BoatTest, ABoatThatNeverComesWithinAUnitInZNeverFires) {
  AddPoint({0, 0, 90});
  Boat& boat = MakeBoat({0, 0, 40}, 0);  // it cannot move
  // More than three firing intervals pass, so the silence comes from not having arrived and not
  // from too short a wait.
  Seconds(10);
  EXPECT_FALSE(boat.startShoot());
  EXPECT_EQ(ShotsBy(boat), 0);
}

// The test is along Z only and signed: a boat beyond its point (whatever
// the sideways distance) has arrived at once.
TEST_F(BoatTest, ABoatBeyondItsPointFiresFromTheStart) {
  AddPoint({40, 0, 60});
  Boat& boat = MakeBoat({-40, 0, 70}, 0);
  // One step is enough for the boat to claim its point and to find that it is already past it.
  engine->Step(kDt);
  EXPECT_TRUE(boat.startShoot());
}

TEST_F(BoatTest, ItStartsFastThenDrivesAtItsNormalSpeed) {
  AddPoint({0, 0, 90});
  Boat& boat = MakeBoat({0, 0, 40});
  boat.startSpeed = 12;
  boat.normalSpeed = 4;
  boat.resetSpeedTime = 1.5f;
  engine->Step(kDt);
  EXPECT_EQ(boat.agent->speed, 12);
  // With the step above this makes 74 frames, or 1.48 s, just under resetSpeedTime. Two more
  // frames reach 1.52 s, and the speed has changed.
  Seconds(1.46f);
  EXPECT_EQ(boat.agent->speed, 12);
  Seconds(0.04f);
  EXPECT_EQ(boat.agent->speed, 4);
}

TEST_F(BoatTest, WithNoFreePointItLeavesUncounted) {
  Boat& boat = MakeBoat({0, 0, 40});
  // At 10 a death would drop something on every draw, so zero drops shows that leaving skips the
  // drop altogether.
  boat.dropPowerUpPercentage = 10;
  int drops = 0;
  boat.toDrop = {platform::Prefab("PowerUp", [&](GameObject&) { ++drops; })};
  // The handle turns false once the object is destroyed, whereas the reference boat must not be
  // used after that.
  Handle<GameObject> o = boat.gameObject();
  engine->Step(kDt);
  engine->Step(kDt);
  EXPECT_FALSE(o);
  EXPECT_EQ(spawn->enemySpawned, 1);
  EXPECT_EQ(spawn->enemyDead, 0);
  EXPECT_EQ(panel.manager->kills, 0) << "nobody sank it";
  EXPECT_TRUE(spawn->enemies.empty());
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(explosionsShown(), 0);
}

TEST_F(BoatTest, ADeadBoatsPointIsFreeForTheNextAtOnce) {
  GameObject& point = AddPoint({0, 0, 60});
  Boat& first = MakeBoat({0, 0, 40});
  engine->Step(kDt);
  ASSERT_EQ(first.followPoint(), &point);
  EXPECT_TRUE(spawn->toFollowPoints.empty());
  // The damage equals the boat's full health and kills it. No step follows before the list is
  // checked, so the point has to come back within this call.
  first.TakeDamage(100);
  ASSERT_EQ(spawn->toFollowPoints.size(), 1u);
  Boat& next = MakeBoat({10, 0, 40});
  engine->Step(kDt);
  EXPECT_EQ(next.followPoint(), &point);
}

// It explodes, sinks 2 units and drifts 50 back over 2.5 s, rolling 30 to 44
// degrees to one side (the left when the second draw is 5 or less), and is
// gone after 3 s; its agent goes at once.
TEST_F(BoatTest, ItSinksAndRollsOverToOneSide) {
  const struct {
    int magnitude, side;  // the draws
    float roll;
  } cases[] = {{30, 5, -30}, {44, 6, 44}, {37, 0, -37}, {41, 9, 41}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roll);
    // The boat sunk in the previous case gave its point back, so the list is emptied to leave
    // exactly one point.
    spawn->toFollowPoints.clear();
    AddPoint({0, 0, 200});
    Boat& boat = MakeBoat({0, 0, 40}, 0);
    engine->Step(kDt);
    Handle<GameObject> o = boat.gameObject();
    Handle<platform::NavMeshAgent> agent = boat.agent;
    const Vec3 at = boat.transform().position();
    const int shown = explosionsShown();
    // Scripted only after the boat has taken its point, since choosing a point can draw a number
    // too and would use up the script.
    tests::ScopedRandom random;
    random.script().ints = {9, c.magnitude, c.side};  // no drop, then the roll
    boat.TakeDamage(100);
    EXPECT_EQ(explosionsShown(), shown + 1);
    engine->Step(kDt);
    EXPECT_FALSE(agent);
    // With the step above 0.52 s have passed and the roll is complete. The next waits reach 2.52
    // s, just after the drift ends, and 3.02 s, just after the removal.
    Seconds(0.5f);
    // Euler angles may read back as 330 for a roll of -30, so the angle is wrapped before
    // comparing.
    EXPECT_NEAR(platform::WrapAngle(boat.transform().eulerAngles().z), c.roll, 0.01f);
    Seconds(2.0f);
    ASSERT_TRUE(o);
    EXPECT_NEAR(boat.transform().position().y, at.y - 2, 1e-3f);
    EXPECT_NEAR(boat.transform().position().z, at.z - 50, 1e-3f);
    Seconds(0.5f);
    EXPECT_FALSE(o);
  }
}

// The end of the level stops every boat's firing for good, also one that
// only arrives afterwards; both keep steering to their points.
TEST_F(BoatTest, TheEndOfTheLevelStopsAllFiring) {
  AddPoint({-10, 0, 60});
  AddPoint({10, 0, 140});
  tests::ScopedRandom random;
  random.script().ints = {0, 0};  // the first boat takes the near point
  Boat& early = MakeBoat({-10, 0, 40});
  Boat& late = MakeBoat({10, 0, 40});
  ASSERT_GT(tests::FramesUntil(*engine, [&] { return early.startShoot(); }, 500, kDt), 0);
  Seconds(3.1f);
  ASSERT_EQ(ShotsBy(early), 1);
  ASSERT_FALSE(late.startShoot());
  tests::flow::ScopedDraws draws;
  panel.manager->GameOver();
  // The late boat needs about 9.9 s for its 99 units and has driven for about 5 s so far. It
  // arrives with some 7 s left, enough for two shots if firing were still on.
  Seconds(12);
  EXPECT_GT(late.transform().position().z, 139);
  EXPECT_EQ(ShotsBy(early), 1);
  EXPECT_EQ(ShotsBy(late), 0);
}

TEST_F(BoatTest, ItsGunnerTurnsTowardThePlayerAcrossTheWater) {
  AddPoint({0, 0, 200});
  Boat& boat = MakeBoat({20, 0, 60}, 0);
  player->transform().SetPosition({20, 2, 0});  // straight behind it
  Seconds(5);
  const Vec3 f = boat.gunnerPivot->transform().forward();
  // The player is 2 units higher, yet the gunner's aim stays level: it turns about the vertical
  // axis only.
  EXPECT_NEAR(f.y, 0, 1e-4f);
  EXPECT_NEAR(f.z, -1, 1e-3f);
}

}  // namespace
