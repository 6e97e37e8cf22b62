// Drawing cost of the demo in a real window under Xvfb (Mesa's software
// renderer): draw calls of the instanced crowd, and the demo's frame time
// over an empty clear-and-swap frame.
//
//   bench_render --figures   prints instanced_draw_calls, instanced_ui_batches,
//                            instanced_total_draw_calls, instanced_instances,
//                            frame_overhead_ratio, demo_frame_ms, empty_frame_ms
//   bench_render             the same frames as Google Benchmark cases

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/render/display.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/window/render_system.h"
#include "platform/window/window.h"
#include "tools/tarnfell/demo_scene.h"

namespace {

using namespace platform;

// One window and engine for every measurement.
struct Rig {
  bench::Display display;
  Engine engine;
  InputSystem input{engine};
  std::unique_ptr<Window> window;
  std::unique_ptr<RenderSystem> render;
  std::unique_ptr<AudioSystem> audio;
  std::string error;

  Rig() {
    if (!display.ok()) {
      error = display.error();
      return;
    }
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;  // measure the work, not the display's pace
    window = Window::Open(o, &error);
    if (!window) return;
    input.AddSource(window.get());
    render = std::make_unique<RenderSystem>(engine, *window);
    audio = std::make_unique<AudioSystem>(engine, AudioSystem::Mode::Silent);
    tarnfell::RegisterDemoScenes(engine);
    engine.RegisterScene("empty", [](Engine&) {});
  }
  bool ok() const { return window != nullptr; }

  void Open(const char* scene, bool draw) {
    engine.LoadScene(scene);
    render->drawScene = draw;
    for (int i = 0; i < 10; ++i) Frame();  // warm caches, shaders and text
  }
  void Frame() {
    engine.Step(1.0f / 60.0f);
    window->Present();
  }
  // Mean milliseconds per frame over `frames` frames.
  double TimeFrames(int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) Frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
  }
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

int Figures() {
  Rig& rig = TheRig();
  if (!rig.ok()) {
    std::fprintf(stderr, "bench_render: no window: %s\n", rig.error.c_str());
    return 1;
  }
  rig.Open("demo-crowd", true);
  const RenderStats crowd = rig.window->renderer().stats();
  std::printf("instanced_draw_calls: %d\n", crowd.sceneBatches);
  std::printf("instanced_ui_batches: %d\n", crowd.uiBatches);
  std::printf("instanced_total_draw_calls: %d\n", crowd.drawCalls);
  std::printf("instanced_instances: %d\n", crowd.instances);

  // Alternate the two kinds of frame so that drift in the machine's load
  // hits both alike.
  double demo = 0, empty = 0;
  for (int round = 0; round < 3; ++round) {
    rig.Open("demo", true);
    demo += rig.TimeFrames(60);
    rig.Open("empty", false);
    empty += rig.TimeFrames(60);
  }
  std::printf("demo_frame_ms: %.3f\n", demo / 3);
  std::printf("empty_frame_ms: %.3f\n", empty / 3);
  std::printf("frame_overhead_ratio: %.2f\n", empty > 0 ? demo / empty : 0.0);
  return 0;
}

void BM_DemoFrame(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ok()) {
    state.SkipWithError(rig.error.c_str());
    return;
  }
  rig.Open("demo", true);
  for (auto _ : state) rig.Frame();
  state.counters["draw_calls"] = rig.window->renderer().stats().drawCalls;
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ok()) {
    state.SkipWithError(rig.error.c_str());
    return;
  }
  rig.Open("empty", false);
  for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::SetStderrLevel(LogLevel::Warning);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--figures") == 0) return Figures();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
