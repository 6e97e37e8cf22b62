#pragma once
/// @file
/// KeltoLegacyServiceHandle: the legacy records service as a program outside
/// the library uses it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelto/enums.h"
#include "kelto/error.h"
#include "kelto/legacy_record.h"

namespace KeltoServices {

/// The legacy records of a KeltoCore (its KeltoLegacyService component):
/// reads every record of one asset, page by page, and adds records, for any
/// token id, game and player, where the facade's own operations take a
/// fetched record and the logged-in user.
///
/// Every operation returns at once; one of its callbacks comes later. A
/// failed request logs an error line and calls onFailure, when given, with
/// the request's error text. Each request carries the id token stored by the
/// facade's last login, which the service wants for a write. A handle is a
/// weak reference: once the service is gone, an operation reports "the
/// services object is gone" to onFailure and the others throw a kelto::Error
/// of kind NotFound.
class KeltoLegacyServiceHandle {
 public:
  /// Receives every record of one asset, in the service's order.
  using RecordsCallback = std::function<void(std::vector<KeltoEntities::KeltoLegacyRecord>)>;
  /// Called when a record was stored.
  using SuccessCallback = std::function<void()>;
  /// Receives why a request failed.
  using FailureCallback = std::function<void(const std::string&)>;
  /// The library's side of a handle.
  struct State;

  /// A handle on the service `state` names; KeltoCore::legacyServiceHandle
  /// makes them.
  /// A null `state` makes a handle on no service.
  explicit KeltoLegacyServiceHandle(std::shared_ptr<State> state);

  /// Whether the service is still there.
  bool alive() const;

  /// Every record that game `gameAddress` attached to token `assetId`
  /// (decimal) of the player of `publicKey`.
  void GetAssetLegacy(std::string assetId, KeltoEnums::KeltoAssetType assetType, std::string gameAddress,
                      std::string publicKey, RecordsCallback onSuccess, FailureCallback onFailure = {});
  /// Stores `legacy` (its asset id, game address and data; its type and
  /// timestamp are not sent) for the player of `publicKey`.
  void AddAssetLegacy(KeltoEntities::KeltoLegacyRecord legacy, KeltoEnums::KeltoAssetType assetType,
                      std::string publicKey, SuccessCallback onSuccess = {}, FailureCallback onFailure = {});

  /// The page size of every read (20 unless set).
  int32_t requestLimit() const;
  /// Sets the page size of the reads started from now on; throws an
  /// out-of-range kelto::Error for a size below 1.
  void setRequestLimit(int32_t limit);
  /// Reads started and not yet ended.
  std::size_t readsRunning() const;
  /// Reads that wait for a turn (with the request batching setting on).
  std::size_t readsWaiting() const;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace KeltoServices
