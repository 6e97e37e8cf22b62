// The event log's sound line: each clip that starts, named as its Sound
// asset is, in a level of "Main" where enemies go down.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "game/enemies/enemy_ai.h"
#include "game/qa/trace.h"
#include "game/scenes/scenes.h"
#include "platform/audio/audio_system.h"
#include "tests/flow/flow_fixture.h"

namespace {

class TraceHudTest : public tests::FlowFixture {};

TEST_F(TraceHudTest, EachClipThatStartsIsLoggedByItsSoundAsset) {
  const char* root = std::getenv("TARNFELL_ASSETS");
  ASSERT_NE(root, nullptr) << "the tests' assets folder";
  std::set<std::string> assets;
  // The stem drops the extension, so the set holds the bare names that a sound line's clip is
  // compared with.
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(root) / "Sound"))
    assets.insert(f.path().stem().string());

  std::ostringstream text;
  platform::AudioSystem audio(*engine, platform::AudioSystem::Mode::Silent);
  tarnfell::qa::TraceLog log(*engine, text);
  // Attached before the scene loads, so that sounds started while it loads can be logged too.
  log.Attach();
  tarnfell::RegisterGameScenes(*engine);
  engine->LoadScene("Main");
  for (int frame = 0; frame < 60 * 40; ++frame) {
    engine->Step(1.0f / 60);
    // Every 120th frame, first at frame 119, each living enemy takes damage meant to kill it. Over
    // 2400 frames that makes 20 rounds, enough for repeated blasts.
    for (tarnfell::EnemyAI* e : engine->FindObjectsOfType<tarnfell::EnemyAI>())
      if (e->isAlive && frame % 120 == 119) e->TakeDamage(100000);
  }
  log.Detach();

  std::vector<nlohmann::json> lines;
  int firstDeath = -1;
  std::istringstream in(text.str());
  for (std::string line; std::getline(in, line);) {
    // All lines are parsed before any sound is judged, because the frame of the first death must
    // be known first. It stays -1 if nothing died, which the assertion below rejects.
    lines.push_back(nlohmann::json::parse(line));
    if (lines.back()["event"] == "death" && firstDeath < 0) firstDeath = lines.back()["frame"];
  }
  ASSERT_GE(firstDeath, 0);
  // A multiset keeps repeats, so the last check can tell three explosions from one.
  std::multiset<std::string> heard;
  for (const auto& l : lines) {
    if (l["event"] != "sound") continue;
    SCOPED_TRACE(l.dump());
    ASSERT_TRUE(l["clip"].is_string());
    if (l["clip"] == "Explosion" || l["clip"] == "Splash") {
      EXPECT_GE(l["frame"].get<int>(), firstDeath) << "no blast before something dies (the pool's copies are silent)";
    }
    EXPECT_TRUE(assets.count(l["clip"].get<std::string>())) << "named as in the Sound folder";
    heard.insert(l["clip"].get<std::string>());
  }
  for (const char* clip : {"Music", "GunStart", "Explosion", "Splash"})
    EXPECT_GE(heard.count(clip), 1u) << clip;
  EXPECT_GE(heard.count("Explosion"), 3u) << "each blast, not only the first";
}

}  // namespace
