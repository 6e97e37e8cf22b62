// Benchmarks of the engine layer. Without arguments (or with Google
// Benchmark's flags) it runs the benchmark cases; with --figures it measures
// the figures in this run and prints each as "name: value":
//   update_dispatch_ratio        per-frame cost of 10,000 components' Update
//                                through Engine::Step / a bare loop of virtual
//                                calls over the same components (goal <= 2)
//   delayed_calls_scaling_ratio  per-frame cost with 10,000 pending delayed
//                                calls, 10 due / with 10 pending, 10 due (<= 2)
//   routine_resume_ns            cost of resuming one waiting routine (<= 100)
//   settings_write_us            one durable settings write (reported)
//   settings_commit_us           one level end: two keys in one transaction (reported)
//   settings_open_us             opening a store of the game's keys, with its
//                                whole-file check (reported)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/settings/settings.h"
#include "tests/common/scratch.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;

// A component with a per-frame Update that does a little real work.
class Mover : public Component {
 public:
  float x = 0, v = 1;

 private:
  void Update() override { x += v * 0.016f; }
};

// A component with a repeated call and a pile of far-off ones.
class Caller : public Component {
 public:
  int ticks = 0;
  void Tick() { ++ticks; }
  void Later() {}
};

// A component that runs one routine waiting scaled seconds, forever.
class Waiter : public Component {
 public:
  static Routine Loop(int* resumes, float seconds) {
    for (;;) {
      co_await WaitForSeconds(seconds);
      ++*resumes;
    }
  }
};

class Sleeper : public Component {
 public:
  static Routine Loop(int* resumes) {
    for (;;) {
      co_await NextFrame{};
      ++*resumes;
    }
  }
};

struct UpdateScene {
  Engine engine;
  std::vector<Component*> components;
  explicit UpdateScene(int n) {
    for (int i = 0; i < n; ++i)
      engine.CreateObject("mover", [&](GameObject& o) { components.push_back(&o.AddComponent<Mover>()); });
    for (int i = 0; i < 3; ++i) engine.Step(kDt);  // Start, and the hooks it lacks are dropped
  }
  void Bare() {
    for (Component* c : components) detail::HookAccess::Update(*c);
  }
};

struct CallScene {
  Engine engine;
  std::vector<Caller*> callers;
  // `due` callers repeat every frame; `pending - due` calls wait far off.
  CallScene(int due, int pending) {
    for (int i = 0; i < due; ++i) {
      engine.CreateObject("caller", [&](GameObject& o) { callers.push_back(&o.AddComponent<Caller>()); });
      callers.back()->InvokeRepeating(&Caller::Tick, 0, kDt);
    }
    const int far = pending - due;
    Caller* holder = nullptr;
    for (int i = 0; i < far; ++i) {
      if (i % 10 == 0)
        engine.CreateObject("holder", [&](GameObject& o) { holder = &o.AddComponent<Caller>(); });
      // Spread over 100..1000 s: none comes due while measuring.
      holder->Invoke(&Caller::Later, 100.0f + 900.0f * static_cast<float>((i * 7919) % far) / far);
    }
    for (int i = 0; i < 3; ++i) engine.Step(kDt);
  }
};

struct RoutineScene {
  Engine engine;
  int resumes = 0;
  RoutineScene(int n, bool nextFrame) {
    Component* host = nullptr;
    engine.CreateObject("host", [&](GameObject& o) { host = &o.AddComponent<Waiter>(); });
    for (int i = 0; i < n; ++i)
      host->StartCoroutine(nextFrame ? Sleeper::Loop(&resumes) : Waiter::Loop(&resumes, 0.01f));
    for (int i = 0; i < 3; ++i) engine.Step(kDt);
  }
};

// Median seconds per call of f, over `trials` trials of `reps` calls each.
double Median(int trials, int reps, const std::function<void()>& f) {
  std::vector<double> t;
  for (int i = 0; i < trials; ++i) {
    const auto a = Clock::now();
    for (int r = 0; r < reps; ++r) f();
    t.push_back(std::chrono::duration<double>(Clock::now() - a).count() / reps);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// Interleaves the trials of two measurements so that both see the same machine.
std::pair<double, double> MedianPair(int trials, int reps, const std::function<void()>& a,
                                     const std::function<void()>& b) {
  std::vector<double> ta, tb;
  for (int i = 0; i < trials; ++i) {
    ta.push_back(Median(1, reps, a));
    tb.push_back(Median(1, reps, b));
  }
  std::sort(ta.begin(), ta.end());
  std::sort(tb.begin(), tb.end());
  return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

int Figures() {
  {
    UpdateScene s(10000);
    const auto [step, bare] =
        MedianPair(31, 50, [&] { s.engine.Step(kDt); }, [&] { s.Bare(); });
    std::printf("update_dispatch_ratio: %.3f\n", step / bare);
  }
  {
    CallScene few(10, 10), many(10, 10000);
    const auto [m, f] =
        MedianPair(31, 200, [&] { many.engine.Step(kDt); }, [&] { few.engine.Step(kDt); });
    std::printf("delayed_calls_scaling_ratio: %.3f\n", m / f);
  }
  {
    const int n = 10000;
    RoutineScene with(n, false), without(0, false);
    const auto [w, wo] =
        MedianPair(31, 20, [&] { with.engine.Step(kDt); }, [&] { without.engine.Step(kDt); });
    std::printf("routine_resume_ns: %.1f\n", (w - wo) / n * 1e9);
  }
  {
    tests::ScratchDir dir;
    SettingsStore store(dir.path() / "settings.db");
    int i = 0;
    store.SetInt("Coin", i++);
    const double t = Median(5, 20, [&] { store.SetInt("Coin", i++); });
    std::printf("settings_write_us: %.1f\n", t * 1e6);
    const double c = Median(5, 20, [&] {
      ++i;
      store.Commit(SettingsStore::Batch().SetInt("Coin", i).SetInt("", i % 24));
    });
    std::printf("settings_commit_us: %.1f\n", c * 1e6);
  }
  {
    tests::ScratchDir dir;
    {
      SettingsStore store(dir.path() / "settings.db");
      SettingsStore::Batch keys;
      keys.SetInt("", 6).SetInt("Coin", 777).SetInt("Gun", 1).SetFloat("Senci", 1.5f);
      for (const char* gun : {"AR", "M2Browning", "MiniGun"})
        for (const char* up : {"Rate", "Damage", "Ammunition", "ReloadSpeed"}) keys.SetInt(std::string(gun) + up, 3);
      store.Commit(keys);
    }
    const double t = Median(5, 20, [&] { SettingsStore opened(dir.path() / "settings.db"); });
    std::printf("settings_open_us: %.1f\n", t * 1e6);
  }
  return 0;
}

// ---- Google Benchmark cases ----

void BM_StepUpdate(benchmark::State& state) {
  UpdateScene s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.engine.Step(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepUpdate)->Arg(100)->Arg(10000);

void BM_BareVirtualUpdate(benchmark::State& state) {
  UpdateScene s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.Bare();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareVirtualUpdate)->Arg(100)->Arg(10000);

void BM_StepDelayedCalls(benchmark::State& state) {
  CallScene s(10, static_cast<int>(state.range(0)));
  for (auto _ : state) s.engine.Step(kDt);
}
BENCHMARK(BM_StepDelayedCalls)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_RoutineResume(benchmark::State& state) {
  RoutineScene s(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) s.engine.Step(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResume)->Args({10000, 0})->Args({10000, 1})->ArgNames({"n", "nextFrame"});

// Routines waiting 0.01 to 0.99 s: many interleaved streams, most in the heap.
void BM_RoutineResumeMixed(benchmark::State& state) {
  Engine engine;
  int resumes = 0;
  Component* host = nullptr;
  engine.CreateObject("host", [&](GameObject& o) { host = &o.AddComponent<Waiter>(); });
  for (int i = 0; i < 10000; ++i)
    host->StartCoroutine(Waiter::Loop(&resumes, 0.01f * static_cast<float>(1 + (i * 37) % 99)));
  for (int i = 0; i < 120; ++i) engine.Step(kDt);
  const int before = resumes;
  int64_t frames = 0;
  for (auto _ : state) {
    engine.Step(kDt);
    ++frames;
  }
  state.counters["resumes_per_frame"] = static_cast<double>(resumes - before) / static_cast<double>(frames);
}
BENCHMARK(BM_RoutineResumeMixed);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  Engine engine;
  const Prefab prefab("Enemy", [](GameObject& o) {
    o.AddComponent<Mover>();
    o.AddComponent<Caller>();
  });
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) engine.Destroy(engine.Instantiate(prefab), 0.05f);
    engine.Step(kDt);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InstantiateAndDestroy);

void BM_EventRaise(benchmark::State& state) {
  Event<int> e;
  std::vector<int> keys(static_cast<size_t>(state.range(0)));
  int sum = 0;
  for (auto& k : keys) e.Add(&k, [&sum](int v) { sum += v; });
  for (auto _ : state) e.Raise(1);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(100);

void BM_SettingsWrite(benchmark::State& state) {
  tests::ScratchDir dir;
  SettingsStore store(dir.path() / "settings.db");
  int i = 0;
  for (auto _ : state) store.SetInt("Coin", i++);
}
BENCHMARK(BM_SettingsWrite)->Iterations(50);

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
