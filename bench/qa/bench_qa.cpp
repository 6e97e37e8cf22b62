// How fast and how small the game runs, measured on the tarnfell program
// itself:
//
//   bench_qa --figures   prints sim_speed_x_realtime (game seconds per wall
//                        second for the last level of the campaign played by
//                        the autopilot, headless; goal >= 1000),
//                        sim_peak_rss_mb (that run's peak resident memory;
//                        goal <= 64) and window_peak_rss_mb ("Main" in a
//                        window under Xvfb for 600 frames; goal <= 300)
//   bench_qa             the headless level as a Google Benchmark case

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/render/display.h"
#include "game/flow/level_data.h"
#include "platform/settings/settings.h"
#include "tests/common/scratch.h"

extern char** environ;

namespace {

struct Child {
  bool ok = false;
  double wallSeconds = 0;
  double peakMb = 0;
  std::string out;
};

// Runs the program with `args`, timing it and reading its peak memory.
Child Run(const std::vector<std::string>& args) {
  tests::ScratchDir io;
  const std::string out = (io.path() / "out").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string program = tests::BinPath("tarnfell").string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Child c;
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    c.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    c.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  c.out = s.str();
  return c;
}

// The last level of the campaign, by the autopilot, headless.
struct LevelRun {
  Child child;
  double gameSeconds = 0;
};

LevelRun PlayLastLevel() {
  tests::ScratchDir data;
  platform::SettingsStore(data.path() / "settings.db").SetInt("", tarnfell::CampaignSize() - 1);
  LevelRun r;
  r.child = Run({"--headless", "--autopilot", "--seed", "1", "--data-dir", data.path().string()});
  // "scene Main: N frames, T s of game time, ..."
  const size_t at = r.child.out.find(" frames, ");
  if (at != std::string::npos) r.gameSeconds = std::atof(r.child.out.c_str() + at + 9);
  return r;
}

int Figures() {
  int status = 0;
  // The best of three: the least disturbed by the machine's other work.
  double speed = 0, rss = 0;
  for (int i = 0; i < 3; ++i) {
    const LevelRun r = PlayLastLevel();
    if (!r.child.ok || r.gameSeconds <= 0) {
      std::fprintf(stderr, "bench_qa: the headless level did not run: %s\n", r.child.out.c_str());
      return 1;
    }
    speed = std::max(speed, r.gameSeconds / r.child.wallSeconds);
    rss = std::max(rss, r.child.peakMb);
  }
  std::printf("sim_speed_x_realtime: %.0f\n", speed);
  std::printf("sim_peak_rss_mb: %.1f\n", rss);

  bench::Display display;
  if (!display.ok()) {
    std::fprintf(stderr, "bench_qa: no display: %s\n", display.error().c_str());
    return 1;
  }
  tests::ScratchDir data;
  const Child window = Run({"--window", "--scene", "Main", "--frames", "600", "--data-dir", data.path().string()});
  if (!window.ok) {
    std::fprintf(stderr, "bench_qa: the windowed run failed: %s\n", window.out.c_str());
    status = 1;
  } else {
    std::printf("window_peak_rss_mb: %.1f\n", window.peakMb);
  }
  return status;
}

void BM_LastLevelHeadless(benchmark::State& state) {
  double gameSeconds = 0, wall = 0;
  for (auto _ : state) {
    const LevelRun r = PlayLastLevel();
    if (!r.child.ok) {
      state.SkipWithError("the headless level did not run");
      return;
    }
    gameSeconds += r.gameSeconds;
    wall += r.child.wallSeconds;
  }
  state.counters["x_realtime"] = wall > 0 ? gameSeconds / wall : 0;
}
BENCHMARK(BM_LastLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--figures") == 0) return Figures();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
