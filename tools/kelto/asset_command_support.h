#pragma once
// What the asset and legacy commands share: the facade's user from
// --public-key or the stored login, running the frame loop until an answer
// (bounded), and the JSON form of legacy records.

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "sdk/kelto_core.h"
#include "sdk/services_env.h"
#include "sdk/services/kelto_legacy_record.h"
#include "tools/kelto/command.h"
#include "tools/kelto/record_json.h"

namespace kelto {

// Steps the frame loop until `done()` or `seconds` have passed; then lets
// the routines still running (the usage reports) finish, briefly.
template <class F>
void RunUntil(platform::Engine& engine, F done, double seconds, const char* what) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  auto last = Clock::now();
  auto step = [&] {
    const auto now = Clock::now();
    engine.Step(std::chrono::duration<float>(now - last).count());
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  while (!done()) {
    if (Clock::now() > until) throw Failure(std::string("no answer ") + what + " within " +
                                            std::to_string(static_cast<int>(seconds)) + " s");
    step();
  }
  const auto drain = Clock::now() + std::chrono::seconds(5);
  while (engine.runningRoutineCount() > 0 && Clock::now() < drain) step();
}

// --public-key, else the login stored for the facade's game id (which may
// wait for the issuer's key set).
inline KeltoEntities::KeltoUser UserFor(KeltoServices::KeltoCore& core, const std::string& publicKey) {
  if (!publicKey.empty()) {
    core.CurrentUser = KeltoEntities::KeltoUser(publicKey);
    return *core.CurrentUser;
  }
  std::optional<std::string> why;
  core.AuthenticateLastUser({}, [&](const std::string& reason) { why = reason; });
  RunUntil(platform::Engine::Current(), [&] { return core.CurrentUser || why; },
           KeltoConsts::ServicesEnv::RequestTimeoutSeconds + 5, "from the issuer's key set");
  if (!core.CurrentUser) throw Failure(why && !why->empty() ? *why : "no user: give --public-key or log in first");
  return *core.CurrentUser;
}

inline nlohmann::ordered_json LegacyJson(const KeltoEntities::KeltoLegacyRecord& r) {
  return {{"legacyRecordType", std::string(KeltoEnums::ToString(r.legacyRecordType))},
          {"assetId", r.assetId},
          {"gameAddress", r.gameAddress},
          {"timestamp", r.timestamp},
          {"data", r.data}};
}

}  // namespace kelto
