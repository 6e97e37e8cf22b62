// The game killed at each point where the store syncs to disk, during a
// level's end and during a purchase: whatever point the kill hits, the store
// holds what the run started from or what the whole run leaves, never a mix
// (coins paid without the level, or spent without the upgrade).

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/tools/durability/store_runs.h"

namespace tests {
namespace {

namespace fs = std::filesystem;

// strace drives the kills; a machine that forbids tracing cannot run this.
::testing::AssertionResult StraceCanTrace(bool& skip) {
  skip = false;
  const ChildResult r = Child::Start({"strace", "-f", "-o", "/dev/null", "true"}).Wait();
  if (r.status == 0) return ::testing::AssertionSuccess();
  if (r.status == 127) return ::testing::AssertionFailure() << "strace is not installed (scripts/deps installs it)";
  skip = true;
  return ::testing::AssertionFailure() << "strace cannot trace a program here (ptrace is not permitted?): "
                                       << r.output;
}

// The leak checker traces the program at its exit, which it cannot do under
// strace: it stays off there (the same runs without strace keep it).
EnvChanges UntracedLeakCheck() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0"};
}

struct Scenario {
  const char* what;
  int level, coin;  // the progress the run starts from
  std::function<std::vector<std::string>(const fs::path&)> args;
};

void KillAtEverySync(const Scenario& s) {
  SCOPED_TRACE(s.what);
  ScratchDir scratch;
  const fs::path whole = scratch.path() / "whole";
  Seed(whole, s.level, s.coin);
  const Progress before = ReadProgress(whole);
  const ChildResult uncut = Child::Start(s.args(whole)).Wait();
  ASSERT_EQ(uncut.status, 0) << uncut.output;
  const Progress after = ReadProgress(whole);
  ASSERT_NE(after, before) << "the run stored nothing to cut";

  int keptBefore = 0, keptAfter = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("killed at sync " + std::to_string(n));
    ASSERT_LT(n, 500) << "the run never got past the kills";
    const fs::path dir = scratch.path() / ("cut-" + std::to_string(n));
    Seed(dir, s.level, s.coin);
    std::vector<std::string> argv{"strace", "-f", "-o", "/dev/null", "-e", "trace=fdatasync",
                                  "-e", "inject=fdatasync:signal=KILL:when=" + std::to_string(n)};
    for (std::string& a : s.args(dir)) argv.push_back(std::move(a));
    const ChildResult r = Child::Start(argv, UntracedLeakCheck()).Wait();
    Progress p;
    try {
      p = ReadProgress(dir);
    } catch (const platform::SettingsError& e) {
      FAIL() << "the store does not open after the kill: " << e.what();
    }
    EXPECT_TRUE(p == before || p == after) << p << " is neither " << before << " nor " << after;
    if (r.status == 0) break;  // past the last sync: nothing left to cut
    ASSERT_EQ(r.status, 128 + SIGKILL) << r.output;
    keptBefore += p == before;
    keptAfter += p == after;
  }
  // Kills landed on both sides of the commit, so the one that matters was hit.
  EXPECT_GT(keptBefore, 0);
  EXPECT_GT(keptAfter, 0);
}

TEST(StoreKill, ALevelEndIsStoredWholeOrNotAtAll) {
  bool skip = false;
  if (auto ok = StraceCanTrace(skip); !ok) {
    if (skip) GTEST_SKIP() << ok.message();
    FAIL() << ok.message();
  }
  KillAtEverySync({"a won level", 2, 500, [](const fs::path& dir) { return LevelEnd(dir); }});
}

TEST(StoreKill, APurchaseIsStoredWholeOrNotAtAll) {
  bool skip = false;
  if (auto ok = StraceCanTrace(skip); !ok) {
    if (skip) GTEST_SKIP() << ok.message();
    FAIL() << ok.message();
  }
  ScratchDir scratch;
  const PurchaseScript script(scratch.path());
  ASSERT_EQ(script.error(), "");
  KillAtEverySync({"a purchase of Damage", 6, 400, [&script](const fs::path& dir) { return script.Args(dir); }});
}

}  // namespace
}  // namespace tests
