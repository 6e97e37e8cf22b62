#pragma once
/// @file
/// KeltoAnalyticsHandle: the usage reports as a program outside the library
/// sends them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kelto/enums.h"
#include "kelto/error.h"
#include "kelto/user.h"

namespace KeltoServices {

/// The usage reports of a KeltoCore (its KeltoAnalytics component). Each
/// action becomes one track event, sent at once in a request of its own;
/// nothing is queued or retried, and the caller never hears the outcome (a
/// failed send logs one error line). A handle is a weak reference: once the
/// service is gone, every operation throws a kelto::Error of kind NotFound.
class KeltoAnalyticsHandle {
 public:
  /// The library's side of a handle.
  struct State;

  /// A handle on the service `state` names; KeltoCore::analyticsHandle makes
  /// them.
  /// A null `state` makes a handle on no service.
  explicit KeltoAnalyticsHandle(std::shared_ptr<State> state);

  /// Whether the service is still there.
  bool alive() const;

  /// Sends one event for `user`'s player address in game `gameId`; an empty
  /// `userEmail` is sent as null. A user without a usable public key sends
  /// nothing.
  void RecordAction(KeltoEnums::KeltoServicesAction action, std::string gameId, const KeltoEntities::KeltoUser& user,
                    std::string userEmail);
  /// The body such an event would be sent with, stamped `unixSeconds`.
  std::string GenerateTrackJson(KeltoEnums::KeltoServicesAction action, std::string_view gameId,
                                std::string_view userId, std::string_view userEmail, int64_t unixSeconds) const;
  /// The SDK version sent with every event.
  std::string sourceVersion() const;
  /// Sets the version sent with the events from now on.
  void setSourceVersion(std::string version);

 private:
  std::shared_ptr<State> state_;
};

}  // namespace KeltoServices
