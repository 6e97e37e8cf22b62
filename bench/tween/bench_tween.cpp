// Benchmarks of tweens and splines. Without arguments (or with Google
// Benchmark's flags) it runs the benchmark cases; with --figures it measures
// the figures in this run and prints each as "name: value":
//   tween_update_ns  per-frame cost of one running tween, with 10,000
//                    running (eased world moves of 10,000 objects): a frame
//                    with them minus the same frame without, over 10,000
//                    (goal <= 40)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/spline/spline_follower.h"
#include "platform/tween/tween.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;

// `objects` objects, each with one endless eased tween when `tweened`.
struct TweenScene {
  Engine engine;
  std::vector<GameObject*> objects;
  TweenScene(int count, bool tweened, int kinds = 1) {
    for (int i = 0; i < count; ++i) {
      GameObject& o = engine.CreateObject("box");
      o.transform().SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
      objects.push_back(&o);
    }
    // The service exists in both scenes, so that only the tweens differ.
    Tweens::Kill(*objects.front());
    Tween none = Tweens::MoveX(objects.front()->transform(), 0, 0);
    none.Kill();
    if (tweened)
      for (int i = 0; i < count; ++i) {
        Transform& t = objects[static_cast<size_t>(i)]->transform();
        const float d = 1.0f + 0.001f * static_cast<float>(i % 500);
        Tween tw;
        switch (i % kinds) {
          case 0: tw = Tweens::Move(t, t.position() + Vec3(0, 5, 3), d); break;
          case 1: tw = Tweens::Scale(t, 2.0f, d); break;
          case 2: tw = Tweens::Rotate(t, {0, 120, 10}, d); break;
          default: tw = Tweens::LocalMoveY(t, 4, d); break;
        }
        tw.SetEase(Ease::InOutSine).SetLoops(-1, LoopType::PingPong);
      }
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
  const int n = 10000;
  TweenScene with(n, true), without(n, false);
  const auto [w, wo] =
      MedianPair(41, 30, [&] { with.engine.Step(kDt); }, [&] { without.engine.Step(kDt); });
  std::printf("tween_update_ns: %.1f\n", (w - wo) / n * 1e9);
  return 0;
}

// ---- Google Benchmark cases ----

void BM_TweenStep(benchmark::State& state) {
  TweenScene s(static_cast<int>(state.range(0)), true, static_cast<int>(state.range(1)));
  for (auto _ : state) s.engine.Step(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenStep)->Args({10000, 1})->Args({10000, 4})->ArgNames({"n", "kinds"});

void BM_BareStep(benchmark::State& state) {
  TweenScene s(static_cast<int>(state.range(0)), false);
  for (auto _ : state) s.engine.Step(kDt);
}
BENCHMARK(BM_BareStep)->Arg(10000);

// Making and ending short tweens: the churn of a shooting game's effects.
void BM_TweenChurn(benchmark::State& state) {
  TweenScene s(1000, false);
  size_t i = 0;
  for (auto _ : state) {
    for (int k = 0; k < 100; ++k) {
      Transform& t = s.objects[i++ % s.objects.size()]->transform();
      Tweens::Scale(t, 1.5f, 0.05f).OnComplete([] {});
    }
    s.engine.Step(kDt);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TweenChurn);

void BM_SplineFollowers(benchmark::State& state) {
  Engine engine;
  std::vector<Vec3> points;
  for (int i = 0; i < 12; ++i)
    points.push_back({20.0f * std::sin(i * 0.7f), 10.0f + i, 15.0f * i});
  auto spline = std::make_shared<const Spline>(points);
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& o = engine.CreateObject("plane");
    auto& f = o.AddComponent<SplineFollower>();
    f.SetSpline(spline);
    f.speed = 9;
    f.end = SplineFollower::End::Loop;
  }
  for (int i = 0; i < 3; ++i) engine.Step(kDt);
  for (auto _ : state) engine.Step(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SplineFollowers)->Arg(100)->Arg(1000);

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
