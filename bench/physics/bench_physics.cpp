// Benchmarks of collisions and navigation. Without arguments (or with Google
// Benchmark's flags) it runs the benchmark cases; with --figures it measures
// in this run and prints each figure as "name: value":
//   raycast_all_ratio   1,000 all-hits ray queries through 200 colliders via
//                       Physics::RaycastAll / the same rays on a bare Bullet
//                       collision world holding the same shapes (goal <= 1.3)
//   nav_crowd_step_us   one crowd update (one physics step) with 50 agents
//                       driving round obstacles, some of them at the most
//                       important priority (reported)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/bare_bullet.h"
#include "platform/physics/physics.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kColliders = 200;
constexpr int kRays = 1000;
constexpr float kRayLength = 215;  // just past the far end of the corridor

struct Placed {
  ColliderShape shape;
  Vec3 position;
  Vec3 euler;
  Vec3 size;  // box edges; x is the radius of spheres and capsules, y a capsule's height
};

// 200 shapes scattered down a corridor 20 x 20 across and 200 long, and
// 1,000 rays down its length: each meets a few dozen of them.
struct Scene {
  std::vector<Placed> shapes;
  std::vector<Ray> rays;
  Scene() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-10, 10), along(0, 200), turn(0, 360), dim(1.5f, 4.0f);
    for (int i = 0; i < kColliders; ++i) {
      const auto shape = static_cast<ColliderShape>(i % 3);
      shapes.push_back({shape, {across(rng), across(rng), along(rng)}, {turn(rng), turn(rng), 0},
                        {dim(rng), dim(rng) * 1.5f, dim(rng)}});
    }
    std::uniform_real_distribution<float> tilt(-0.03f, 0.03f);
    for (int i = 0; i < kRays; ++i)
      rays.push_back({{across(rng) * 0.8f, across(rng) * 0.8f, -5}, glm::normalize(Vec3(tilt(rng), tilt(rng), 1))});
  }
};

struct EngineWorld {
  Engine engine;
  std::vector<RaycastHit> hits;
  explicit EngineWorld(const Scene& s) {
    for (const Placed& p : s.shapes) {
      engine.CreateObject("c", [&](GameObject& o) {
        o.transform().SetPosition(p.position);
        o.transform().SetEulerAngles(p.euler);
        switch (p.shape) {
          case ColliderShape::Box: o.AddComponent<BoxCollider>().SetSize(p.size); break;
          case ColliderShape::Sphere: o.AddComponent<SphereCollider>().SetRadius(p.size.x); break;
          case ColliderShape::Capsule: {
            auto& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(p.size.x * 0.5f);
            c.SetHeight(p.size.y);
            break;
          }
        }
      });
    }
  }
  size_t Run(const Scene& s) {
    size_t n = 0;
    for (const Ray& r : s.rays) n += Physics::RaycastAll(r, hits, kRayLength, Layers::kAll);
    return n;
  }
};

// The same shapes in a collision world of Bullet's own, queried directly.
struct BareWorld {
  std::unique_ptr<physics_bench::BareBulletScene> scene;
  explicit BareWorld(const Scene& s) {
    std::vector<physics_bench::BareShape> shapes;
    for (const Placed& p : s.shapes) {
      physics_bench::BareShape b;
      b.shape = p.shape;
      b.position = p.position;
      b.rotation = Euler(p.euler);
      b.size = p.size;
      b.radius = p.shape == ColliderShape::Sphere ? p.size.x : p.size.x * 0.5f;
      b.height = p.size.y;
      shapes.push_back(b);
    }
    scene = std::make_unique<physics_bench::BareBulletScene>(shapes);
  }
  size_t Run(const Scene& s) {
    size_t n = 0;
    for (const Ray& r : s.rays) n += scene->RaycastAll(r, kRayLength);
    return n;
  }
};

// 50 boats going back and forth across a sea round rocks, as Main has them.
struct Crowd {
  Engine engine;
  std::vector<NavMeshAgent*> agents;
  std::vector<Vec3> ends;
  int frame = 0;
  Crowd() {
    engine.CreateObject("sea", [](GameObject& o) { o.AddComponent<NavMeshSurface>().size = {120, 120}; });
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> across(-40, 40);
    for (int i = 0; i < 6; ++i) {
      engine.CreateObject("rock", [&](GameObject& o) {
        o.transform().SetPosition({across(rng), 0, across(rng) * 0.5f});
        auto& r = o.AddComponent<NavMeshObstacle>();
        r.radius = 3;
        r.carve = i % 2 == 0;
      });
    }
    for (int i = 0; i < 50; ++i) {
      engine.CreateObject("boat", [&](GameObject& o) {
        o.transform().SetPosition({-45.0f + 1.8f * i, 0, -50});
        auto& a = o.AddComponent<NavMeshAgent>();
        a.radius = 0.8f;
        a.speed = 6;
        a.avoidancePriority = i % 5 == 0 ? 0 : 50;
        agents.push_back(&a);
        ends.push_back({across(rng), 0, 50});
      });
    }
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(ends[i]);
    for (int i = 0; i < 100; ++i) Step();
  }
  void Step() {
    // Turn round at either end so that the crowd keeps moving.
    if (++frame % 400 == 0)
      for (size_t i = 0; i < agents.size(); ++i) {
        ends[i].z = -ends[i].z;
        agents[i]->SetDestination(ends[i]);
      }
    engine.Step(0.02f);
  }
};

double Seconds(const std::function<void()>& f) {
  const auto a = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - a).count();
}

int Figures() {
  {
    const Scene scene;
    EngineWorld ours(scene);
    BareWorld bare(scene);
    // The same work on both sides, up to grazes: Bullet's convex cast takes
    // a ray within a millimetre of a shape for a hit and gives up on long
    // shallow grazes of a box, where the exact tests do neither.
    const size_t mine = ours.Run(scene), theirs = bare.Run(scene);
    if (std::max(mine, theirs) - std::min(mine, theirs) > theirs / 100) {
      std::fprintf(stderr, "bench_physics: the two worlds disagree on the hits (%zu, %zu)\n", mine, theirs);
      return 1;
    }
    std::vector<double> a, b;
    for (int i = 0; i < 21; ++i) {
      a.push_back(Seconds([&] { benchmark::DoNotOptimize(ours.Run(scene)); }));
      b.push_back(Seconds([&] { benchmark::DoNotOptimize(bare.Run(scene)); }));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::printf("raycast_all_ratio: %.3f\n", a[a.size() / 2] / b[b.size() / 2]);
  }
  {
    Crowd crowd;
    std::vector<double> t;
    for (int i = 0; i < 400; ++i) t.push_back(Seconds([&] { crowd.Step(); }));
    std::sort(t.begin(), t.end());
    std::printf("nav_crowd_step_us: %.1f\n", t[t.size() / 2] * 1e6);
  }
  return 0;
}

// ---- Google Benchmark cases ----

void BM_RaycastAll(benchmark::State& state) {
  const Scene scene;
  EngineWorld ours(scene);
  for (auto _ : state) benchmark::DoNotOptimize(ours.Run(scene));
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastAll);

void BM_BareBulletRaycastAll(benchmark::State& state) {
  const Scene scene;
  BareWorld bare(scene);
  for (auto _ : state) benchmark::DoNotOptimize(bare.Run(scene));
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_BareBulletRaycastAll);

void BM_CrowdStep(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) crowd.Step();
}
BENCHMARK(BM_CrowdStep);

void BM_NavMeshBuild(benchmark::State& state) {
  // A sea of 200 x 400 with a dozen carved rocks, at the cell size given.
  Engine engine;
  engine.CreateObject("sea", [&](GameObject& o) {
    auto& s = o.AddComponent<NavMeshSurface>();
    s.size = {200, 400};
    s.cellSize = static_cast<float>(state.range(0)) / 100.0f;
  });
  for (int i = 0; i < 12; ++i)
    engine.CreateObject("rock", [&](GameObject& o) {
      o.transform().SetPosition({-80.0f + 15 * i, 0, -150.0f + 25 * i});
      auto& r = o.AddComponent<NavMeshObstacle>();
      r.radius = 4;
      r.carve = true;
    });
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build());
}
BENCHMARK(BM_NavMeshBuild)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--figures") == 0) return Figures();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
