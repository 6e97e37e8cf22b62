/*
 * Turns an action into a JSON track event and posts it from a coroutine. RecordAction resolves the
 * user's public key to a player address, which serves as the event's identity, then builds the
 * body and starts Send. Failures end in the log and do not reach the caller.
 */
#include "sdk/services/kelto_analytics.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/web/web_request.h"
#include "sdk/auth/player_address.h"
#include "sdk/services_env.h"

namespace KeltoServices {

void KeltoAnalytics::RecordAction(KeltoEnums::KeltoServicesAction action, std::string gameId,
                                  const KeltoEntities::KeltoUser& user, std::string userEmail) {
  std::string player;
  // A key that yields no address throws; catching it here keeps a usage report from breaking the
  // operation that made it.
  try {
    player = KeltoUtils::PlayerAddress(user.PublicKey);
  } catch (const std::exception& e) {
    platform::Log::Error(std::string("KeltoAnalytics- Failed to record an action: no player address: ") + e.what());
    return;
  }
  // The body is complete before the coroutine starts, so the time stamp is that of the action and
  // not of the sending.
  StartCoroutine(Send(GenerateTrackJson(action, gameId, player, userEmail)));
}

std::string KeltoAnalytics::GenerateTrackJson(KeltoEnums::KeltoServicesAction action, std::string_view gameId,
                                              std::string_view userId, std::string_view userEmail) const {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return GenerateTrackJson(action, gameId, userId, userEmail, static_cast<int64_t>(now));
}

std::string KeltoAnalytics::GenerateTrackJson(KeltoEnums::KeltoServicesAction action, std::string_view gameId,
                                              std::string_view userId, std::string_view userEmail,
                                              int64_t unixSeconds) const {
  // The ordered type writes the keys in the order they are assigned.
  nlohmann::ordered_json properties;
  properties["time"] = unixSeconds;
  properties["$insert_id"] = unixSeconds;
  properties["distinct_id"] = userId;
  properties["user_id"] = userId;
  properties["username"] = userEmail.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(userEmail);
  properties["game_id"] = gameId;
  properties["token"] = KeltoConsts::ServicesEnv::AnalyticsToken;
  properties["source"] = kSource;
  properties["source_ver"] = sourceVersion;
  nlohmann::ordered_json event;
  event["event"] = KeltoEnums::ToString(action);
  event["properties"] = std::move(properties);
  // Gives compact text of the form [{"event":"user_login","properties":{...}}]. The replace
  // handler swaps invalid UTF-8, say in an email, for the replacement character, where the default
  // handler would throw.
  return nlohmann::ordered_json::array({std::move(event)}).dump(-1, ' ', false,
                                                                  nlohmann::json::error_handler_t::replace);
}

// The body is taken by value so that it lives in the coroutine's own frame, independent of the
// caller's string.
platform::Routine KeltoAnalytics::Send(std::string body) {
  auto request = platform::WebRequest::Post(KeltoConsts::ServicesEnv::AnalyticsUrl, std::move(body));
  request->SetRequestHeader("Content-Type", "application/json");
  // Suspends until the request is done; the result is read only after that.
  co_await request->Send();
  if (request->result() == platform::WebResult::ConnectionError ||
      request->result() == platform::WebResult::ProtocolError)
    platform::Log::Error("KeltoAnalytics- Failed to record an action: " + request->error());
}

}  // namespace KeltoServices
