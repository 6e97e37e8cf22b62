// Fetching 20 items (41 read calls) through the SDK, against the development
// stack's node, compared in the same run with ethers making the same calls
// and with 41 bare keep-alive eth_call requests; and the batched fetch
// against the one-call-at-a-time fetch through a proxy that delays every
// request by 100 ms, as a distant node would.
//
//   bench_sdk_fetch            Google Benchmark runs of the SDK fetch and the bare calls
//   bench_sdk_fetch --figures  fetch20_vs_ethers_ratio, fetch20_vs_raw_ratio and
//                              fetch20_batched_rtt100_ratio (medians)

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ethereum/eth_call.h"
#include "platform/log/log.h"
#include "platform/web/bare_post.h"
#include "sdk/contracts/kelto_contract_functions.h"
#include "sdk/contracts/kelto_smart_contract_manager.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/services_env.h"
#include "bench/sdk_fetch/latency_proxy.h"
#include "tests/integration/dev_stack.h"

namespace {

using Clock = std::chrono::steady_clock;
using KeltoConsts::ServicesEnv;
using KeltoEntities::DNA::KeltoDNADefaultItem;

constexpr int kRuns = 31;
constexpr int kDelayedRuns = 3;
constexpr int kDelayMs = 100;

struct Bench {
  integration::DevStack stack{{"node"}};
  std::string node, contract, player, publicKey;
  size_t items = 0;

  Bench() {
    ServicesEnv::Load(stack.configFile());
    const auto& bulk = stack.Player("bulk");
    node = ServicesEnv::SmartContractUrl;
    contract = ServicesEnv::SmartContractItems;
    player = bulk["address"];
    publicKey = bulk["publicKey"];
    items = bulk["items"].size();
  }
};

Bench& TheBench() {
  static Bench bench;
  return bench;
}

// One SDK fetch of every item of the bulk player. The frame loop runs as fast
// as it can but yields the processor between frames, as a game loop does,
// so that it does not starve the node it waits for.
class SdkFetch {
 public:
  SdkFetch() : filter_(KeltoServices::DNA::KeltoDNAFilter::DefaultItemFilter()) {
    manager_ = &engine_.CreateObject("KeltoServices").AddComponent<KeltoServices::KeltoSmartContractManager>();
  }
  size_t Run(bool batched = false) {
    ServicesEnv::BatchRequests = batched;
    size_t got = 0;
    bool failed = false;
    manager_->GetItems<KeltoDNADefaultItem>(
        KeltoEntities::KeltoUser(TheBench().publicKey), filter_, [&](auto list) { got = list->size() + 1; },
        [&](const std::string& why) {
          std::cerr << "bench_sdk_fetch: " << why << "\n";
          failed = true;
        });
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (!got && !failed && Clock::now() < until) {
      engine_.Step(0.001f);
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    if (!got) throw std::runtime_error("the SDK fetch did not complete");
    return got - 1;
  }

 private:
  platform::Engine engine_;
  KeltoServices::DNA::KeltoDNAFilter filter_;
  KeltoServices::KeltoSmartContractManager* manager_ = nullptr;
};

// The same 41 eth_call bodies, sent one after another on one keep-alive
// connection with nothing else around them.
class RawCalls {
 public:
  RawCalls() : poster_(TheBench().node) {
    const auto& b = TheBench();
    KeltoServices::Contracts::BalanceOfFunction balance;
    balance.Owner = b.player;
    bodies_.push_back(platform::eth::EthCallBody(1, b.player, b.contract, balance.CallData()));
    const auto& items = b.stack.Player("bulk")["items"];
    for (size_t i = 0; i < b.items; ++i) {
      KeltoServices::Contracts::TokenOfOwnerByIndexFunction byIndex;
      byIndex.Owner = b.player;
      byIndex.Index = i;
      bodies_.push_back(platform::eth::EthCallBody(2 + 2 * i, b.player, b.contract, byIndex.CallData()));
      KeltoServices::Contracts::TokenURIFunction uri;
      uri.TokenId = platform::eth::ParseDecimal(items[i]["tokenId"].get<std::string>());
      bodies_.push_back(platform::eth::EthCallBody(3 + 2 * i, b.player, b.contract, uri.CallData()));
    }
  }
  size_t Run() {
    for (const auto& body : bodies_) {
      std::string error;
      if (!poster_.Post(body, answer_, error) || answer_.find("\"result\"") == std::string::npos)
        throw std::runtime_error("a bare eth_call failed: " + (error.empty() ? answer_ : error));
    }
    return bodies_.size();
  }

 private:
  platform::web_bench::BarePoster poster_;
  std::vector<std::string> bodies_;
  std::string answer_;
};

// ethers in a child process that runs one fetch per line it reads.
class EthersFetch {
 public:
  EthersFetch() {
    const auto& b = TheBench();
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      const std::string script = std::string(TF_SOURCE_DIR) + "/bench/sdk_fetch/ethers_fetch.js";
      execlp("node", "node", script.c_str(), b.node.c_str(), b.contract.c_str(), b.player.c_str(), nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
    const std::string ready = Line();
    if (ready != "ready " + std::to_string(1 + 2 * b.items))
      throw std::runtime_error("the ethers reference did not start (\"" + ready + "\")");
  }
  ~EthersFetch() {
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  double RunMs() {
    fputs("go\n", to_);
    fflush(to_);
    return std::stod(Line());
  }

 private:
  std::string Line() {
    char buf[256];
    if (!fgets(buf, sizeof buf, from_)) throw std::runtime_error("the ethers reference stopped");
    std::string s(buf);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

template <class F>
double Ms(F&& f) {
  const auto t = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_SdkFetch20(benchmark::State& state) {
  TheBench();  // the stack starts outside the timing
  SdkFetch fetch;
  fetch.Run();
  for (auto _ : state) benchmark::DoNotOptimize(fetch.Run());
}
BENCHMARK(BM_SdkFetch20)->Unit(benchmark::kMillisecond);

void BM_RawCalls41(benchmark::State& state) {
  RawCalls raw;
  for (auto _ : state) benchmark::DoNotOptimize(raw.Run());
}
BENCHMARK(BM_RawCalls41)->Unit(benchmark::kMillisecond);

// The batched fetch against the one-call-at-a-time fetch of the same 20
// items, both through one proxy that delays each request; the median of
// per-round ratios.
int DelayedFigure() {
  bench::LatencyProxy proxy(TheBench().node, kDelayMs);
  const std::string direct = ServicesEnv::SmartContractUrl;
  ServicesEnv::SmartContractUrl = proxy.origin();
  SdkFetch fetch;
  if (fetch.Run(true) != 20) throw std::runtime_error("the batched fetch did not bring 20 items");
  std::vector<double> ratios, batchedMs, oneByOneMs;
  for (int round = 0; round < kDelayedRuns; ++round) {
    const double one = Ms([&] { fetch.Run(false); });
    const double batched = Ms([&] { fetch.Run(true); });
    ratios.push_back(batched / one);
    batchedMs.push_back(batched);
    oneByOneMs.push_back(one);
  }
  ServicesEnv::SmartContractUrl = direct;
  ServicesEnv::BatchRequests = false;
  std::cout << "fetch20_batched_rtt100_ratio: " << Median(ratios) << "\n";
  std::cerr << "bench_sdk_fetch: medians at " << kDelayMs << " ms a request: batched " << Median(batchedMs)
            << " ms, one by one " << Median(oneByOneMs) << " ms\n";
  return 0;
}

int Figures() {
  const auto& b = TheBench();
  if (b.items != 20) throw std::runtime_error("the bulk player holds " + std::to_string(b.items) + " items, not 20");
  SdkFetch fetch;
  RawCalls raw;
  EthersFetch ethers;
  fetch.Run();
  raw.Run();
  // The three run side by side, one fetch each per round, and each figure is
  // the median of its per-round ratios: a slow moment of a shared machine
  // touches all three alike.
  std::vector<double> vsEthers, vsRaw, sdkMs, ethersMs, rawMs;
  for (int round = 0; round < kRuns; ++round) {
    const double s = Ms([&] { fetch.Run(); });
    const double r = Ms([&] { raw.Run(); });
    const double e = ethers.RunMs();
    vsEthers.push_back(s / e);
    vsRaw.push_back(s / r);
    sdkMs.push_back(s);
    ethersMs.push_back(e);
    rawMs.push_back(r);
  }
  std::cout << "fetch20_vs_ethers_ratio: " << Median(vsEthers) << "\n";
  std::cout << "fetch20_vs_raw_ratio: " << Median(vsRaw) << "\n";
  std::cerr << "bench_sdk_fetch: medians per 41 calls: sdk " << Median(sdkMs) << " ms, ethers " << Median(ethersMs)
            << " ms, bare " << Median(rawMs) << " ms\n";
  return DelayedFigure();
}

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetStderrLevel(platform::LogLevel::Warning);
  try {
    for (int i = 1; i < argc; ++i)
      if (std::strcmp(argv[i], "--figures") == 0) return Figures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  } catch (const std::exception& e) {
    std::cerr << "bench_sdk_fetch: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
