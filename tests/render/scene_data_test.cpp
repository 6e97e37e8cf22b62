// Headless drawing data: material copies, procedural meshes, particles,
// lines and camera projection.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace {

using namespace platform;

TEST(MeshRenderer, OwnMaterialCopiesLeaveTwinsAndTheSharedMaterialAlone) {
  Engine engine;
  const MaterialPtr shared = MakeMaterial(Color(0, 0, 1));
  auto& a = engine.CreateObject("A").AddComponent<MeshRenderer>();
  auto& b = engine.CreateObject("B").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);

  a.material().color = Color::Red();
  EXPECT_EQ(Color::Red(), a.material().color);
  EXPECT_EQ(Color(0, 0, 1), b.sharedMaterial()->color);
  EXPECT_EQ(Color(0, 0, 1), shared->color);
  EXPECT_NE(shared.get(), a.sharedMaterial().get());
  EXPECT_TRUE(a.OwnsMaterial(0));
  EXPECT_FALSE(b.OwnsMaterial(0));
  // The copy is made once.
  Material* copy = &a.material();
  EXPECT_EQ(copy, &a.material());

  // A slot past the end grows the list with copies of the last material.
  Material& third = a.GetMaterial(2);
  EXPECT_EQ(3u, a.materialCount());
  EXPECT_EQ(Color::Red(), third.color);
  third.color = Color::Green();
  EXPECT_EQ(Color::Red(), a.material().color);

  // Putting a shared material back drops the copy.
  a.SetSharedMaterial(shared);
  EXPECT_FALSE(a.OwnsMaterial(0));
  EXPECT_EQ(shared.get(), a.sharedMaterial().get());
}

TEST(Meshes, ShapesAreBoundedFacingOutAndShared) {
  struct Case {
    const char* name;
    MeshPtr mesh;
    Vec3 min, max;
  };
  const Case cases[] = {
      {"box", Meshes::Box(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"sphere", Meshes::Sphere(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"cylinder", Meshes::Cylinder(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"cone", Meshes::Cone(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"capsule", Meshes::Capsule(), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"plane", Meshes::Plane(4), {-5, 0, -5}, {5, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    ASSERT_GT(m.triangleCount(), 0u);
    ASSERT_EQ(0u, m.indices().size() % 3);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(c.min[k], m.boundsMin()[k], 1e-4f);
      EXPECT_NEAR(c.max[k], m.boundsMax()[k], 1e-4f);
    }
    for (uint32_t i : m.indices()) ASSERT_LT(i, m.vertices().size());
    // Every non-degenerate triangle's winding agrees with its normals: the
    // renderer culls by winding, so a flipped one would vanish.
    const Vec3 centre = (m.boundsMin() + m.boundsMax()) * 0.5f;
    for (size_t t = 0; t < m.indices().size(); t += 3) {
      const Vertex& a = m.vertices()[m.indices()[t]];
      const Vertex& b = m.vertices()[m.indices()[t + 1]];
      const Vertex& d = m.vertices()[m.indices()[t + 2]];
      const Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
      if (glm::length(n) < 1e-7f) continue;
      ASSERT_LE(glm::dot(n, a.normal), 0.0f) << "triangle " << t / 3;
      if (std::string(c.name) != "plane") {  // normals point away from the centre
        ASSERT_GE(glm::dot(a.normal, a.position - centre), -1e-4f) << "triangle " << t / 3;
      }
    }
  }
  EXPECT_EQ(Meshes::Box().get(), Meshes::Box().get());
  EXPECT_NE(Meshes::Sphere(8).get(), Meshes::Sphere(16).get());
}

TEST(ParticleSystem, PlayStopEmittingAndRestart) {
  Engine engine;
  auto* ps = engine.CreateObject("Sparks", [](GameObject& o) {
    auto& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.emissionRate = 100;
    p.startLifetime = 0.5f;
    p.burstCount = 10;
  }).GetComponent<ParticleSystem>();
  ASSERT_NE(nullptr, ps);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_EQ(10, ps->particleCount());
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  const int living = ps->particleCount();
  EXPECT_GT(living, 20);
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  for (int i = 0; i < 30; ++i) engine.Step(0.02f);  // 0.6 s: every particle has died
  EXPECT_EQ(0, ps->particleCount());
  EXPECT_FALSE(ps->isPlaying());
  ps->Restart();
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_EQ(10, ps->particleCount());
  ps->Stop(true);
  EXPECT_EQ(0, ps->particleCount());
}

// An effect at rest is left out of the frame's updates; playing it again,
// by hand or by the pool waking its object, must bring its updates back.
TEST(ParticleSystem, AnEffectAtRestPlaysAgainWhenAsked) {
  Engine engine;
  GameObject& o = engine.CreateObject("Blast", [](GameObject& g) {
    auto& p = g.AddComponent<ParticleSystem>();
    p.loop = false;
    p.duration = 0.05f;
    p.emissionRate = 100;
    p.startLifetime = 0.1f;
    p.burstCount = 4;
  });
  auto* ps = o.GetComponent<ParticleSystem>();
  ASSERT_NE(nullptr, ps);
  auto runOut = [&] {
    for (int i = 0; i < 20 && ps->isPlaying(); ++i) engine.Step(0.02f);
    ASSERT_FALSE(ps->isPlaying());
    for (int i = 0; i < 5; ++i) engine.Step(0.02f);  // at rest for a while
  };
  using Wake = std::pair<const char*, std::function<void()>>;
  const Wake wakes[] = {
      {"Play", [&] { ps->Play(); }},
      {"Restart", [&] { ps->Restart(); }},
      {"object woken again", [&] {
         o.SetActive(false);
         o.SetActive(true);
       }},
  };
  for (const auto& [name, wake] : wakes) {
    runOut();
    wake();
    EXPECT_EQ(4, ps->particleCount()) << name;
    engine.Step(0.02f);
    EXPECT_EQ(6, ps->particleCount()) << name << ": the frame after must emit";
    EXPECT_NEAR(0.02f, ps->particle(0).age, 1e-6f) << name << ": the frame after must age the burst";
  }
}

TEST(ParticleSystem, OneShotStopsEmittingAfterItsDuration) {
  Engine engine;
  auto& ps = engine.CreateObject("Puff").AddComponent<ParticleSystem>();
  ps.loop = false;
  ps.duration = 0.1f;
  ps.emissionRate = 100;
  ps.Play();
  ps.Simulate(0.25f);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_EQ(10, ps.particleCount());  // only the 0.1 s inside the duration emitted
}

// Every particle, step after step, against a plain model: it ages, falls and
// moves by its velocity, dies at its lifetime and keeps its place oldest
// first. Lifetimes change while it runs, so that young particles die before
// older ones as well as the oldest first, and the cap is reached.
TEST(ParticleSystem, ParticlesMoveFallAndDieInOrder) {
  Engine engine;
  auto& ps = engine.CreateObject("Trail").AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.emissionRate = 60;
  ps.burstCount = 5;
  ps.gravity = 9;
  ps.maxParticles = 18;
  ps.transform().SetPosition({1, 2, 3});
  ps.Play();
  std::vector<ParticleSystem::Particle> model;
  bool capped = false, diedOutOfOrder = false;
  for (int step = 0; step < 200; ++step) {
    for (int i = model.size(); i < ps.particleCount(); ++i) model.push_back(ps.particle(i));
    ps.startLifetime = (step / 7) % 2 ? 0.05f : 0.3f;
    const float dt = step % 3 ? 0.02f : 0.013f;
    for (auto& p : model) {
      p.age += dt;
      p.velocity.y -= ps.gravity * dt;
      p.position += p.velocity * dt;
    }
    const size_t firstDead = std::find_if(model.begin(), model.end(), [](const auto& p) {
                               return p.age >= p.lifetime;
                             }) - model.begin();
    std::erase_if(model, [](const auto& p) { return p.age >= p.lifetime; });
    if (firstDead < model.size()) diedOutOfOrder = true;
    ps.Simulate(dt);
    ASSERT_GE(ps.particleCount(), static_cast<int>(model.size())) << "step " << step;
    ASSERT_LE(ps.particleCount(), ps.maxParticles);
    capped |= ps.particleCount() == ps.maxParticles;
    for (size_t i = 0; i < model.size(); ++i) {
      const ParticleSystem::Particle p = ps.particle(static_cast<int>(i));
      ASSERT_EQ(model[i].position, p.position) << "step " << step << " particle " << i;
      ASSERT_EQ(model[i].velocity, p.velocity) << "step " << step << " particle " << i;
      ASSERT_EQ(model[i].age, p.age) << "step " << step << " particle " << i;
      ASSERT_EQ(model[i].lifetime, p.lifetime) << "step " << step << " particle " << i;
    }
    for (int i = model.size(); i < ps.particleCount(); ++i) {
      EXPECT_EQ(Vec3(1, 2, 3), ps.particle(i).position);
      EXPECT_EQ(0.0f, ps.particle(i).age);
    }
  }
  EXPECT_TRUE(capped);
  EXPECT_TRUE(diedOutOfOrder);
  ps.Stop();
  for (int i = 0; i < 30 && ps.isPlaying(); ++i) ps.Simulate(0.02f);
  EXPECT_EQ(0, ps.particleCount());
  EXPECT_FALSE(ps.isPlaying());
}

// Where particles are is worked out when they are read: read seldom, after a
// long slow motion unread or only at the end, they must be just where those of an
// effect read every step are. Without spread both effects emit alike, and
// every step's speed, pose and lifetime differ, so a particle moved by the
// wrong steps or given another emission's values shows.
TEST(ParticleSystem, ParticlesReadSeldomAreWhereThoseReadEveryStepAre) {
  struct Case {
    const char* name;
    int readEvery;
    int slowSteps;  // of slow motion halfway, with particles living longer than the record of steps
  };
  const Case cases[] = {
      {"read every other step", 2, 0},
      {"read every 7th step", 7, 0},
      {"read every 40th step", 40, 0},
      {"a long slow motion unread", 1000, 600},
      {"read only at the end", 1 << 30, 0},
  };
  for (const Case& c : cases) {
    Engine engine;
    auto make = [&](const char* name) -> ParticleSystem& {
      auto& ps = engine.CreateObject(name).AddComponent<ParticleSystem>();
      ps.playOnAwake = false;
      ps.emissionRate = 60;
      ps.burstCount = 5;
      ps.gravity = 9;
      ps.maxParticles = 20;
      ps.spreadAngle = 0;
      return ps;
    };
    ParticleSystem& eager = make("Eager");
    ParticleSystem& lazy = make("Lazy");
    const int steps = 300 + c.slowSteps;
    bool capped = false;
    for (int step = 0; step < steps; ++step) {
      for (ParticleSystem* ps : {&eager, &lazy}) {
        ps->startLifetime = (step / 7) % 2 ? 0.05f : 0.6f;
        ps->startSpeed = 1 + static_cast<float>(step) * 0.25f;
        ps->transform().SetPositionAndRotation({step * 0.1f, 1, step * -0.05f}, Euler({step * 3.0f, step * 5.0f, 0}));
        if (step == 0) ps->Play();
      }
      const bool slow = step >= 150 && step < 150 + c.slowSteps;
      const float dt = slow ? 0.001f : step % 3 ? 0.02f : 0.013f;
      eager.Simulate(dt);
      lazy.Simulate(dt);
      if (eager.particleCount() > 0) eager.particle(0);
      ASSERT_EQ(eager.particleCount(), lazy.particleCount()) << c.name << ", step " << step;
      capped |= eager.particleCount() == eager.maxParticles;
      if (step % c.readEvery != 0 && step != steps - 1) continue;
      for (int i = 0; i < lazy.particleCount(); ++i) {
        const ParticleSystem::Particle a = eager.particle(i), b = lazy.particle(i);
        ASSERT_EQ(a.position, b.position) << c.name << ", step " << step << ", particle " << i;
        ASSERT_EQ(a.velocity, b.velocity) << c.name << ", step " << step << ", particle " << i;
        ASSERT_EQ(a.age, b.age) << c.name << ", step " << step << ", particle " << i;
        ASSERT_EQ(a.lifetime, b.lifetime) << c.name << ", step " << step << ", particle " << i;
      }
    }
    EXPECT_TRUE(capped) << c.name;
    EXPECT_GT(lazy.particleCount(), 0) << c.name;
  }
}

TEST(LineRenderer, LocalPointsFollowTheObject) {
  Engine engine;
  auto& o = engine.CreateObject("Line");
  auto& line = o.AddComponent<LineRenderer>();
  line.useWorldSpace = false;
  line.SetPositionCount(2);
  line.SetPosition(1, {0, 0, 1});
  line.SetPosition(5, {9, 9, 9});  // out of range: ignored
  o.transform().SetPosition({1, 2, 3});
  const auto world = line.WorldPositions();
  ASSERT_EQ(2u, world.size());
  EXPECT_EQ(Vec3(1, 2, 4), world[1]);
}

TEST(Camera, ScreenCentreRayLooksForwardAndProjectsBack) {
  Engine engine;
  Screen::SetSize(1280, 720);
  auto& o = engine.CreateObject("Main Camera");
  o.SetTag("MainCamera");
  auto& cam = o.AddComponent<Camera>();
  o.transform().SetPosition({0, 1, -10});
  o.transform().SetEulerAngles({0, 90, 0});  // looking along +X
  EXPECT_EQ(&cam, Camera::main());

  const Ray ray = cam.ScreenPointToRay({640, 360, 0});
  EXPECT_NEAR(1.0f, ray.direction.x, 1e-5f);
  EXPECT_NEAR(0.0f, ray.direction.y, 1e-5f);

  const Vec3 world = Vec3(0, 1, -10) + Vec3(20, 3, -2);
  const Vec3 screen = cam.WorldToScreenPoint(world);
  EXPECT_NEAR(20.0f, screen.z, 1e-3f);
  // The ray through that screen point passes through the world point.
  const Ray back = cam.ScreenPointToRay(screen);
  const Vec3 p = back.GetPoint(glm::length(world - back.origin));
  EXPECT_NEAR(0.0f, glm::length(p - world), 1e-2f);
  // Up on screen is up in the world; right on screen is the camera's right.
  EXPECT_GT(screen.y, 360.0f);
  EXPECT_GT(screen.x, 640.0f);  // facing +X, the camera's right is -Z
}

}  // namespace
