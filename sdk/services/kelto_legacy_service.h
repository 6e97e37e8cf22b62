#pragma once
// Legacy records: reads every record of one asset page by page, and adds
// records, through the legacy records REST service.
//
// Both operations start a routine on this component and return at once;
// the callbacks run on the main thread in a later frame. A read calls
// onSuccess once with all pages in the service's order, or onFailure once
// when a page fails: a failed request, an answer that is not a read
// response, or a page that brings no new records while fewer than "total"
// have arrived (which would otherwise ask for the same page without end).
// Every failure also logs an error line.
//
// Every request carries the caller's id token, from `idToken`, as
// "Authorization: Bearer <token>", so that the service can refuse writes
// for another player; the query and the body stay as they are, and a
// service that ignores the header works as before.
//
// Reads of several assets overlap. With ServicesEnv::BatchRequests at most
// LegacyReadsInFlight of them have a request in flight; the others wait, in
// the order asked, for one to end. Each read's pages still go one after the
// other.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/web/web_request.h"
#include "sdk/services/kelto_legacy_record.h"

namespace KeltoServices {

class KeltoLegacyService : public platform::Component {
 public:
  using RecordsCallback = std::function<void(std::vector<KeltoEntities::KeltoLegacyRecord>)>;
  using SuccessCallback = std::function<void()>;
  using FailureCallback = std::function<void(const std::string&)>;

  // The page size of every read.
  int32_t requestLimit = 20;
  // Gives the caller's id token for each request; no header when it is not
  // set, gives "", or gives a text that is not a JWT's characters. The
  // facade gives the token stored for its game id.
  std::function<std::string()> idToken;

  // Reads started and not yet ended, and those of them that wait for a turn.
  size_t readsRunning() const { return running_; }
  size_t readsWaiting() const { return queue_.size(); }

  void GetAssetLegacy(std::string assetId, std::string assetType, std::string gameAddress, std::string publicKey,
                      RecordsCallback onSuccess, FailureCallback onFailure = {});
  // Stores `legacy` (its asset id, game address and data; type and timestamp
  // are not sent) for the player of `publicKey`.
  void AddAssetLegacy(KeltoEntities::KeltoLegacyRecord legacy, std::string assetType, std::string publicKey,
                      SuccessCallback onSuccess = {}, FailureCallback onFailure = {});

 private:
  // Waits for a turn when reads are limited, then reads.
  platform::Routine QueuedRead(std::string assetId, std::string assetType, std::string gameAddress,
                               std::string playerAddress, RecordsCallback onSuccess, FailureCallback onFailure);
  platform::Routine ReadPages(std::string assetId, std::string assetType, std::string gameAddress,
                              std::string playerAddress, RecordsCallback onSuccess, FailureCallback onFailure);
  void Authorize(platform::WebRequest& request) const;
  platform::Routine Add(KeltoEntities::KeltoLegacyRecord legacy, std::string assetType, std::string playerAddress,
                        SuccessCallback onSuccess, FailureCallback onFailure);

  size_t running_ = 0;
  size_t inFlight_ = 0;
  // Reads waiting for a turn, in the order asked.
  std::deque<uint64_t> queue_;
  uint64_t nextTicket_ = 0;
};

}  // namespace KeltoServices
