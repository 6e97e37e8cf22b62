// One game per data folder: while a tarnfell holds the folder, every other
// start that would write to it is refused with the holder's pid and the
// store untouched; reads of the settings still work; the lock goes with the
// holder however it ends.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/durability/store_runs.h"

namespace tests {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Text(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits until `holder` has written its pid into the folder's lock file.
::testing::AssertionResult HoldsTheLock(Child& holder, const fs::path& dir) {
  const std::string want = std::to_string(holder.pid()) + "\n";
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < end) {
    if (Text(dir / "tarnfell.lock") == want) return ::testing::AssertionSuccess();
    if (!holder.Running()) return ::testing::AssertionFailure() << "the first game ended:\n" << holder.Wait().output;
    std::this_thread::sleep_for(10ms);
  }
  return ::testing::AssertionFailure() << "the first game never took the lock";
}

TEST(StoreLock, ASecondTarnfellOnTheFolderIsRefusedWhileTheFirstRuns) {
  ScratchDir scratch;
  const fs::path dir = scratch.path() / "data", other = scratch.path() / "other";
  Seed(dir, 3, 250);
  const fs::path recording = scratch.path() / "run.jsonl";
  const ChildResult recorded = Child::Start({Tarnfell(), "--headless", "--frames", "30", "--data-dir", other.string(),
                                             "--record", recording.string()})
                                   .Wait();
  ASSERT_EQ(recorded.status, 0) << recorded.output;

  // The menu, for far longer than the test lasts.
  Child first = Child::Start({Tarnfell(), "--headless", "--scene", "Menu", "--frames", "100000000", "--data-dir",
                              dir.string()});
  ASSERT_TRUE(HoldsTheLock(first, dir));
  const std::string inUse =
      "data folder " + dir.string() + " is in use by another tarnfell (pid " + std::to_string(first.pid()) + ")";

  const struct {
    const char* what;
    std::vector<std::string> args;
  } writers[] = {
      {"a level", LevelEnd(dir)},
      {"settings set", {Tarnfell(), "settings", "set", "Coin", "5", "--data-dir", dir.string()}},
      {"settings reset", {Tarnfell(), "settings", "reset", "--data-dir", dir.string()}},
      {"a replay", {Tarnfell(), "--replay", recording.string(), "--data-dir", dir.string()}},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.what);
    const ChildResult r = Child::Start(w.args).Wait();
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_TRUE(Has(r.output, inUse)) << r.output;
  }
  const ChildResult get = Child::Start({Tarnfell(), "settings", "get", "Coin", "--data-dir", dir.string()}).Wait();
  EXPECT_EQ(get.status, 0) << get.output;
  EXPECT_EQ(get.output, "250\n");
  const ChildResult list = Child::Start({Tarnfell(), "settings", "list", "--data-dir", dir.string()}).Wait();
  EXPECT_EQ(list.status, 0) << list.output;
  EXPECT_EQ(ReadProgress(dir), (Progress{3, 250, -1})) << "a refused start changes nothing";

  // Killed outright, the holder leaves nothing that keeps the next game out.
  ASSERT_EQ(first.Stop(SIGKILL).status, 128 + SIGKILL);
  const ChildResult next = Child::Start(LevelEnd(dir)).Wait();
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_EQ(ReadProgress(dir).level, 4);
}

}  // namespace
}  // namespace tests
