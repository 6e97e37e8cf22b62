// The gun in a real window under Xvfb, played with the mouse as a finger:
// real X input (xdotool) holds the left button down on the firing range's
// target. While it is held the reticle takes its aiming colour, shots are
// fired and the target takes damage.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/common/scratch.h"
#include "tests/common/x_input.h"
#include "tests/common/xvfb.h"

namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& file, const std::string& event) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j["event"] == event) out.push_back(std::move(j));
  }
  return out;
}

TEST(ShootingWindow, HoldingTheButtonOverATargetFiresAndHits) {
  tests::Xvfb& x = tests::Xvfb::Shared();
  ASSERT_TRUE(x.Ready());
  tests::ScratchDir dir;
  const auto trace = dir.path() / "trace.jsonl";
  const auto dump = dir.path() / "dump.json";
  constexpr int kWidth = 960, kHeight = 540;
  // The run ends by itself after its frames, with the button still held: the
  // scene dump then shows the reticle as it was while firing. A short
  // opening camera move leaves the view on the target almost at once.
  tests::Child game = x.Start({TF_TARNFELL_PROGRAM, "--window", "--scene", "Range", "--width",
                               std::to_string(kWidth), "--height", std::to_string(kHeight), "--frames", "1500",
                               "--tune", "CamTransition.time=0.2", "--data-dir", (dir.path() / "data").string(),
                               "--trace", trace.string(), "--dump", dump.string()},
                              {"ASAN_OPTIONS=detect_leaks=0"});
  tests::XWindow window;
  ASSERT_TRUE(tests::XWindow::OfProcess(x, game, window));
  // The window's first focus changes may lift a finger that went down too
  // early, as losing focus does: put it down again a few times, half a second
  // apart, and leave it down.
  for (int i = 0; i < 5 && game.Running(); ++i) {
    if (i > 0) (void)window.ReleaseButton(1);
    ASSERT_TRUE(window.MoveMouse(kWidth / 2, kHeight / 2));
    ASSERT_TRUE(window.PressButton(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  const tests::ChildResult r = game.Wait();
  (void)window.ReleaseButton(1);
  ASSERT_EQ(0, r.status) << r.output;

  const auto shots = Lines(trace, "shot");
  ASSERT_FALSE(shots.empty()) << r.output;
  EXPECT_EQ(shots.front()["gun"], "AR");
  const auto hits = Lines(trace, "hit");
  ASSERT_FALSE(hits.empty()) << "shots: " << shots.size();
  int damage = 0;
  for (const auto& h : hits) {
    EXPECT_EQ(h["id"], hits.front()["id"]) << "only the target dead ahead is under the reticle";
    EXPECT_EQ(h["type"], "Target");
    damage += h["damage"].get<int>();
  }
  EXPECT_GT(damage, 0);
  EXPECT_LE(hits.size(), shots.size());

  std::ifstream in(dump);
  const nlohmann::json scene = nlohmann::json::parse(in);
  int reticles = 0;
  for (const auto& o : scene["objects"]) {
    if (o["path"] != "Canvas/Aim/Scale/Reticle") continue;
    ++reticles;
    EXPECT_EQ(o["ui"]["color"], nlohmann::json::parse("[1.0, 0.3, 0.2, 1.0]")) << "the aiming colour";
  }
  EXPECT_EQ(reticles, 5);
}

}  // namespace
