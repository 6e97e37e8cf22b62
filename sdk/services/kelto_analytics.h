#pragma once
// Usage analytics: each recorded action becomes one track event sent at once
// in its own request to the analytics endpoint. Nothing is queued or retried
// and the caller never hears the outcome; a failed send logs one error line.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "sdk/auth/kelto_user.h"
#include "sdk/kelto_enums.h"

namespace KeltoServices {

class KeltoAnalytics : public platform::Component {
 public:
  // The SDK version sent with every event.
  std::string sourceVersion;
  // Names the client as the engine's plug-in.
  static constexpr std::string_view kSource = "tarnfell_plugin";

  KeltoAnalytics() : sourceVersion("5.2.0") {}

  // Sends one event for `user`'s player address; an empty `userEmail` is
  // written as null. A user without a usable public key sends nothing.
  void RecordAction(KeltoEnums::KeltoServicesAction action, std::string gameId, const KeltoEntities::KeltoUser& user,
                    std::string userEmail);

  // The body of one track request: a JSON array holding one event, stamped
  // with the current time (or `unixSeconds`).
  std::string GenerateTrackJson(KeltoEnums::KeltoServicesAction action, std::string_view gameId,
                                std::string_view userId, std::string_view userEmail) const;
  std::string GenerateTrackJson(KeltoEnums::KeltoServicesAction action, std::string_view gameId,
                                std::string_view userId, std::string_view userEmail, int64_t unixSeconds) const;

 private:
  platform::Routine Send(std::string body);
};

}  // namespace KeltoServices
