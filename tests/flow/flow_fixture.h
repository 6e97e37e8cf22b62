/*
 * Gives each flow test a clean start and a clean end around one engine. Members are built in the
 * order data folder, log, engine, and only then does the constructor body reset the statics; the
 * destructor ends the engine first and resets again. Between the two, a test steps the engine by
 * frame count or until a condition holds, and reads back the analytics written to the file.
 */
#pragma once
// A scratch data folder and settings store, a fresh engine, and the game's
// run-wide statics put back before and after each case.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/advert_manager.h"
#include "game/flow/enemy_spawn.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_manager.h"
#include "game/hud/end_text_list.h"
#include "game/hud/white_overlay.h"
#include "game/hud/aim_ui.h"
#include "game/player/player.h"
#include "game/player/player_shoot.h"
#include "game/player/power_up.h"
#include "game/progression/gun_display_manger.h"
#include "game/progression/upgrade_button.h"
#include "game/progression/upgrade_manager.h"
#include "game/flow/pool_hub.h"
#include "game/flow/progress_store.h"
#include "platform/ads/ads.h"
#include "platform/analytics/analytics.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/log/log.h"
#include "tests/common/scratch.h"

namespace tests {

// Called from both ends of the fixture, so a case neither inherits state from an earlier test nor
// leaves its own behind. A class that gains run-wide statics needs its reset added here, or its
// values carry over from case to case.
inline void ResetGameStatics() {
  tarnfell::GameManager::ResetStaticsForTests();
  tarnfell::progress::ResetForTests();
  tarnfell::LoadingManager::ResetStaticsForTests();
  tarnfell::AdvertManager::ResetStaticsForTests();
  tarnfell::EnemySpawn::ResetStaticsForTests();
  tarnfell::EndTextList::ResetStaticsForTests();
  tarnfell::WhiteOverlay::ResetStaticsForTests();
  tarnfell::Player::ResetStaticsForTests();
  tarnfell::PlayerShoot::ResetStaticsForTests();
  tarnfell::PowerUp::ResetStaticsForTests();
  tarnfell::AimUI::ResetStaticsForTests();
  tarnfell::GunDisplayManger::ResetStaticsForTests();
  tarnfell::UpgradeButton::ResetStaticsForTests();
  tarnfell::UpgradeManager::ResetStaticsForTests();
  tarnfell::core::PoolHub::Instance().ResetForTests();
  // Null takes out whatever a case installed; a sink left in place would go on receiving the
  // events of later cases.
  platform::Analytics::SetSink(nullptr);
  platform::Ads::SetNetwork(nullptr);
  platform::Random::SetSource(nullptr);
}

class FlowFixture : public ::testing::Test {
 protected:
  FlowFixture() { ResetGameStatics(); }
  ~FlowFixture() override {
    // The engine goes before the statics are reset, so whatever its teardown changes in them is
    // cleared as well. Left to member destruction, it would go only after the reset.
    engine.reset();
    ResetGameStatics();
  }

  // Runs frames of `dt` seconds.
  void Run(int frames, float dt = 0.25f) { engine->RunFrames(frames, dt); }
  // Runs frames until `done` or `maxFrames`; true when done.
  template <class F>
  bool RunUntil(F done, int maxFrames, float dt = 0.25f) {
    // The condition is tested before each step, so one that already holds runs no frames. With
    // maxFrames 3 there are at most three steps and four tests.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine->Step(dt);
    }
    // Catches a condition that came true on the very last step.
    return done();
  }

  // Every analytics record written so far.
  std::vector<nlohmann::json> AnalyticsRecords() const {
    std::vector<nlohmann::json> out;
    // Reads only the file: events taken by a sink set in its place don't show up, and if nothing
    // was written the stream fails to open and the result is empty.
    std::ifstream in(platform::Analytics::EventFile());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  // Declared ahead of the engine so that the folder and the log exist before it is made and
  // outlive it.
  ScratchData data;
  platform::CapturingLog log;
  std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
};

}  // namespace tests
