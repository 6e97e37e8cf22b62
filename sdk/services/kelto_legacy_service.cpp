#include "sdk/services/kelto_legacy_service.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <optional>

#include "platform/log/log.h"
#include "platform/web/web_request.h"
#include "sdk/auth/convert.h"
#include "sdk/auth/player_address.h"
#include "sdk/auth/web_utils.h"
#include "sdk/services/legacy_wire.h"
#include "sdk/services_env.h"

namespace KeltoServices {
namespace {

using KeltoEntities::KeltoLegacyRecord;
using KeltoEnums::LegacyRecordTypeEnum;

constexpr std::string_view kReadFailed = "KeltoLegacyService- Failed to get legecy records: ";
constexpr std::string_view kAddFailed = "KeltoLegacyService- Failed to add legacy: ";

// A request counts as failed when it got no usable connection or the server answered with an error
// status; ReadPages and Add treat every other result as an answer.
bool Failed(const platform::WebRequest& r) {
  return r.result() == platform::WebResult::ConnectionError || r.result() == platform::WebResult::ProtocolError;
}

// The player address, or none after logging and reporting why.
std::optional<std::string> AddressOrFail(const std::string& publicKey, std::string_view line,
                                         const KeltoLegacyService::FailureCallback& onFailure) {
  // PlayerAddress throws on a key it cannot convert. The exception ends here, so onFailure runs
  // before the public method returns and no routine is started.
  try {
    return KeltoUtils::PlayerAddress(publicKey);
  } catch (const std::exception& e) {
    const std::string why = std::string("no player address for the public key: ") + e.what();
    platform::Log::Error(std::string(line) + why);
    if (onFailure) onFailure(why);
    return std::nullopt;
  }
}

void FailRead(const std::string& why, const KeltoLegacyService::FailureCallback& onFailure) {
  platform::Log::Error(std::string(kReadFailed) + why);
  if (onFailure) onFailure(why);
}

// Base64url parts and dots: nothing that could end the header line.
bool LooksLikeJwt(std::string_view token) {
  return !token.empty() && std::all_of(token.begin(), token.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.';
  });
}

}  // namespace

void KeltoLegacyService::Authorize(platform::WebRequest& request) const {
  if (!idToken) return;
  const std::string token = idToken();
  if (token.empty()) return;
  if (!LooksLikeJwt(token)) {
    platform::Log::Warning("KeltoLegacyService- the stored id token is not a JWT; the request goes without it");
    return;
  }
  request.SetRequestHeader("Authorization", "Bearer " + token);
}

void KeltoLegacyService::GetAssetLegacy(std::string assetId, std::string assetType, std::string gameAddress,
                                        std::string publicKey, RecordsCallback onSuccess, FailureCallback onFailure) {
  const auto player = AddressOrFail(publicKey, kReadFailed, onFailure);
  if (!player) return;
  StartCoroutine(QueuedRead(std::move(assetId), std::move(assetType), std::move(gameAddress), *player,
                            std::move(onSuccess), std::move(onFailure)));
}

// Parameters are taken by value because the routine outlives the call that started it; references
// would dangle after the first wait.
platform::Routine KeltoLegacyService::QueuedRead(std::string assetId, std::string assetType, std::string gameAddress,
                                                 std::string playerAddress, RecordsCallback onSuccess,
                                                 FailureCallback onFailure) {
  // Counts stay right when the routine is stopped while it waits or reads.
  struct Count {
    size_t& n;
    explicit Count(size_t& c) : n(c) { ++n; }
    ~Count() { --n; }
  };
  // Covers both waiting and reading, so readsRunning() includes the reads that readsWaiting()
  // reports.
  Count running(running_);
  if (KeltoConsts::ServicesEnv::BatchRequests) {
    // A limit below 1 would leave every read waiting for good, so 0 or a negative setting acts as
    // 1. The value is fixed for this read once taken.
    const auto limit = static_cast<size_t>(std::max(1, KeltoConsts::ServicesEnv::LegacyReadsInFlight));
    const uint64_t ticket = nextTicket_++;
    {
      // In the queue until its turn; a routine stopped while it waits leaves it.
      struct Place {
        std::deque<uint64_t>& queue;
        uint64_t ticket;
        ~Place() { std::erase(queue, ticket); }
      } place{queue_, ticket};
      queue_.push_back(ticket);
      // Needs both the front place and a free slot: with limit 4 and four reads in flight, the
      // fifth waits until the count drops to 3, and a sixth cannot overtake it. front() is valid
      // because this read's own ticket stays queued while the test is in use.
      auto myTurn = [this, ticket, limit] { return queue_.front() == ticket && inFlight_ < limit; };
      while (!myTurn()) co_await platform::WaitUntil(myTurn);
    }
    // The place in the queue was given up just above, and nothing suspends between that and this
    // count, so no other read can take the slot in the gap.
    Count inFlight(inFlight_);
    co_await ReadPages(std::move(assetId), std::move(assetType), std::move(gameAddress), std::move(playerAddress),
                       std::move(onSuccess), std::move(onFailure));
  } else {
    // Without batching, reads start at once, with no limit on how many overlap, and are not
    // counted in inFlight_.
    co_await ReadPages(std::move(assetId), std::move(assetType), std::move(gameAddress), std::move(playerAddress),
                       std::move(onSuccess), std::move(onFailure));
  }
}

platform::Routine KeltoLegacyService::ReadPages(std::string assetId, std::string assetType, std::string gameAddress,
                                                std::string playerAddress, RecordsCallback onSuccess,
                                                FailureCallback onFailure) {
  std::vector<KeltoLegacyRecord> records;
  while (true) {
    const int64_t offset = static_cast<int64_t>(records.size());
    auto request = platform::WebRequest::Get(LegacyWire::ReadUrl(KeltoConsts::ServicesEnv::AssetLegacyServicesUrl,
                                                                 assetType, playerAddress, assetId, gameAddress,
                                                                 requestLimit, offset));
    Authorize(*request);
    co_await request->Send();
    if (Failed(*request)) {
      // The service's own words first; a request that got no answer has none.
      platform::Log::Error(std::string(kReadFailed) + (request->text().empty() ? request->error() : request->text()));
      if (onFailure) onFailure(request->error());
      co_return;
    }
    LegacyRepsonse page;
    try {
      page = LegacyWire::ParseReadResponse(request->text());
    } catch (const LegacyResponseError& e) {
      co_return FailRead(std::string("the answer is not a read response: ") + e.what(), onFailure);
    }
    for (auto& r : page.results) {
      std::string text;
      try {
        const auto bytes = KeltoUtils::Convert::DecodeBase64(r.data);
        text.assign(bytes.begin(), bytes.end());
      } catch (const std::exception& e) {
        platform::Log::Error("KeltoLegacyService- Failed to decode data (assetId: " + r.assetId + "): " + e.what());
        text = r.data;
      }
      records.emplace_back(LegacyRecordTypeEnum::Achievement, std::move(r.assetId), std::move(r.gameId),
                           std::move(text), std::move(r.timestamp));
    }
    if (static_cast<int64_t>(records.size()) >= page.total) break;
    if (page.results.empty())
      co_return FailRead("the page at offset " + std::to_string(offset) + " brought no records, with " +
                             std::to_string(records.size()) + " of " + std::to_string(page.total) + " read",
                         onFailure);
  }
  if (onSuccess) onSuccess(std::move(records));
}

void KeltoLegacyService::AddAssetLegacy(KeltoLegacyRecord legacy, std::string assetType, std::string publicKey,
                                        SuccessCallback onSuccess, FailureCallback onFailure) {
  const auto player = AddressOrFail(publicKey, kAddFailed, onFailure);
  if (!player) return;
  StartCoroutine(Add(std::move(legacy), std::move(assetType), *player, std::move(onSuccess), std::move(onFailure)));
}

platform::Routine KeltoLegacyService::Add(KeltoLegacyRecord legacy, std::string assetType, std::string playerAddress,
                                          SuccessCallback onSuccess, FailureCallback onFailure) {
  auto request = KeltoUtils::WebUtils::CreateRequestJson(
      KeltoConsts::ServicesEnv::AssetLegacyServicesUrl + "/" + assetType, LegacyWire::AddBody(playerAddress, legacy),
      "POST");
  Authorize(*request);
  co_await request->Send();
  if (Failed(*request)) {
    platform::Log::Error(std::string(kAddFailed) + request->error());
    platform::Log::Info(request->text());
    if (onFailure) onFailure(request->error());
    co_return;
  }
  if (onSuccess) onSuccess();
}

}  // namespace KeltoServices
