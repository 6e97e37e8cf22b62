// Our build-independent elementary functions against the C library's, in
// float as the game calls them. Without arguments (or with Google
// Benchmark's flags) it runs the benchmark cases; with --figures it prints,
// for each function, "math_<name>_over_libm: <our time / libm's time>"
// (reported: the game spends little of its step in them).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/math/functions.h"

namespace {

// Inputs over the ranges the game feeds each function.
std::vector<float> Inputs(float lo, float hi) {
  std::vector<float> v(1024);
  // This xorshift generator needs a nonzero state, since zero would stay zero for good. The fixed
  // seed gives every call with the same range the same inputs, so both sides of a case are timed
  // on equal data.
  uint32_t s = 2463534242u;
  for (float& x : v) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The top 24 bits convert to float exactly, and dividing by 2^24 scales them to a fraction of
    // the range: 8388608 gives one half, so -10 to 10 yields 0.
    x = lo + (hi - lo) * static_cast<float>(s >> 8) / 16777216.0f;
  }
  return v;
}

// Both sides are plain function pointers, so each pays the same indirect call.
struct Case {
  const char* name;
  float lo, hi;
  float (*ours)(float);
  float (*libm)(float);
};

// Two-argument functions derive or fix their second argument: x = 1 becomes Atan2(1, 0.5). The tan
// range stops short of the poles near 1.5708, and pow keeps its base positive because a negative
// one with exponent 1.7 gives NaN.
const Case kCases[] = {
    {"sin", -10, 10, [](float x) { return platform::Sin(x); }, [](float x) { return std::sin(x); }},
    {"cos", -10, 10, [](float x) { return platform::Cos(x); }, [](float x) { return std::cos(x); }},
    {"tan", -1.5f, 1.5f, [](float x) { return platform::Tan(x); }, [](float x) { return std::tan(x); }},
    {"asin", -1, 1, [](float x) { return platform::Asin(x); }, [](float x) { return std::asin(x); }},
    {"acos", -1, 1, [](float x) { return platform::Acos(x); }, [](float x) { return std::acos(x); }},
    {"atan2", -10, 10, [](float x) { return platform::Atan2(x, 1.5f - x); },
     [](float x) { return std::atan2(x, 1.5f - x); }},
    {"exp", -20, 20, [](float x) { return platform::Exp(x); }, [](float x) { return std::exp(x); }},
    {"pow", 0.01f, 4, [](float x) { return platform::Pow(x, 1.7f); }, [](float x) { return std::pow(x, 1.7f); }},
};

// One iteration is a pass over all 1,024 inputs, so the reported time is per pass; the items count
// gives the rate per call.
void Run(benchmark::State& state, float (*f)(float), float lo, float hi) {
  const std::vector<float> in = Inputs(lo, hi);
  for (auto _ : state) {
    float sum = 0;
    for (float x : in) sum += f(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

double NsPerCall(float (*f)(float), float lo, float hi) {
  const std::vector<float> in = Inputs(lo, hi);
  double best = 1e300;
  for (int round = 0; round < 7; ++round) {
    const auto t0 = std::chrono::steady_clock::now();
    float sum = 0;
    for (int rep = 0; rep < 200; ++rep)
      for (float x : in) sum += f(x);
    // Without a use of the sum the compiler could drop the calls being timed.
    benchmark::DoNotOptimize(sum);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    // Interference only adds time, so the smallest of the rounds, each 204,800 calls, is kept.
    best = std::min(best, ns / (200.0 * in.size()));
  }
  return best;
}

int Figures() {
  for (const Case& c : kCases)
    std::printf("math_%s_over_libm: %.2f\n", c.name, NsPerCall(c.ours, c.lo, c.hi) / NsPerCall(c.libm, c.lo, c.hi));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Checked before Google Benchmark parses the arguments, which would report this flag as
  // unrecognized.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--figures") == 0) return Figures();
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("ours/") + c.name).c_str(), Run, c.ours, c.lo, c.hi);
    benchmark::RegisterBenchmark((std::string("libm/") + c.name).c_str(), Run, c.libm, c.lo, c.hi);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
