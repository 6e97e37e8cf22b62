#pragma once
// The identity tests' common ground: a scratch data folder, a fresh engine,
// the run-wide statics put back, game analytics captured in memory, and a
// browser that only records the pages it was asked to open (no test opens a
// real one).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/game_manager.h"
#include "game/flow/pool_hub.h"
#include "game/identity/kelto_login_cta.h"
#include "game/identity/kelto_login_overlay.h"
#include "game/identity/kelto_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/browser/browser.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/log/log.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/auth/token_verifier.h"
#include "sdk/services_env.h"
#include "tests/common/scratch.h"

namespace identity_test {

// Keeps every analytics record in memory.
class RecordingSink : public platform::AnalyticsSink {
 public:
  void Write(const nlohmann::json& event) override { events.push_back(event); }
  std::vector<nlohmann::json> events;
};

inline int FreePort() { return tests::FreeLoopbackPort(); }

inline void ResetIdentityStatics() {
  tarnfell::identity::KeltoManager::ResetStaticsForTests();
  tarnfell::identity::KeltoLoginOverlay::isHidden = false;
  tarnfell::identity::KeltoLoginCTA::instance.Reset();
  tarnfell::GameManager::ResetStaticsForTests();
  tarnfell::core::PoolHub::Instance().ResetForTests();
  platform::Random::SetSource(nullptr);
  KeltoServices::TokenVerifier::Shared().ClearCache();
  KeltoServices::KeltoAuth::ForgetUsedTokensForTests();
}

class IdentityFixture : public ::testing::Test {
 protected:
  IdentityFixture() {
    ResetIdentityStatics();
    KeltoConsts::ServicesEnv::ResetToDefaults();
    // Nothing reaches a stack someone runs on the default ports: these
    // addresses refuse at once. Tests with a stack load its config.
    for (std::string* url :
         {&KeltoConsts::ServicesEnv::SmartContractUrl, &KeltoConsts::ServicesEnv::AssetLegacyServicesUrl,
          &KeltoConsts::ServicesEnv::AnalyticsUrl, &KeltoConsts::ServicesEnv::AuthJwksUrl})
      *url = "http://127.0.0.1:9/closed";
    // Each test's login return listens on a port of its own.
    KeltoConsts::ServicesEnv::HttpListenerUrl = "http://127.0.0.1:" + std::to_string(FreePort()) + "/auth/";
    platform::Analytics::SetSink(analytics_);
    platform::SetUrlOpener([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
    engine = std::make_unique<platform::Engine>();
  }
  ~IdentityFixture() override {
    engine.reset();
    platform::SetUrlOpener({});
    platform::Analytics::SetSink(nullptr);
    KeltoConsts::ServicesEnv::ResetToDefaults();
    ResetIdentityStatics();
  }

  // The names of the custom (design) events reported so far, in order.
  std::vector<std::string> DesignEvents() const {
    std::vector<std::string> names;
    for (const auto& e : analytics_->events)
      if (e.value("type", "") == "design") names.push_back(e.value("event", ""));
    return names;
  }

  // A manager on an object of its own, woken at once (its creation runs now).
  tarnfell::identity::KeltoManager& MakeManager(const std::string& gameId = "KeltoDemo") {
    tarnfell::identity::KeltoManager* made = nullptr;
    engine->CreateObject("KeltoManager", [&](platform::GameObject& o) {
      made = &o.AddComponent<tarnfell::identity::KeltoManager>();
      made->_gameId = gameId;
    });
    return *made;
  }

  // Lines of the log that contain `text`.
  size_t LogCount(std::string_view text) const {
    size_t n = 0;
    for (const auto& line : log.Lines())
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }

  tests::ScratchData data;
  platform::CapturingLog log;
  std::vector<std::string> opened;  // pages the browser was asked to open
  std::unique_ptr<platform::Engine> engine;

 private:
  std::shared_ptr<RecordingSink> analytics_ = std::make_shared<RecordingSink>();
};

}  // namespace identity_test
