#pragma once
// Ownership queries: reads a player's avatar and item tokens from the two
// asset contracts with read calls (balanceOf, then tokenOfOwnerByIndex and
// tokenURI per token, strictly one after the other: 1 + 2B calls for B
// tokens), decodes each token's DNA through a filter, and remembers which
// token each decoded record came from.
//
// With ServicesEnv::BatchRequests the fetch of all tokens makes three round
// trips whatever their number: balanceOf, then every tokenOfOwnerByIndex as
// one JSON-RPC batch, then every tokenURI as another (split at BatchLimit
// calls). The list, the records entered and the failure messages are the
// ones the one-by-one calls give. A node that does not take batches is found
// out by the first batch; that fetch then goes on one call at a time, with
// one warning in the log.
//
// A node is not trusted with more than the config allows: a balance above
// ServicesEnv::MaxAssetsPerFetch fails the fetch before anything is sized
// by it, and with ServicesEnv::ChainId set the first read from a node asks
// its eth_chainId (once per node URL; reads that start meanwhile wait for
// that answer) and every read from a node on another chain fails.
//
// Every operation starts a routine on this component and returns at once;
// the callbacks run on the main thread in a later frame. When a call fails
// (the node cannot be reached, answers with an error, the token does not
// exist, a DNA does not decode) the routine logs one error line and calls
// onFailure, if given, with the same reason; onComplete is not called, and
// the records already entered stay in the asset id table. Web requests time
// out, so one of the two callbacks always comes while the engine runs.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ethereum/eth_call.h"
#include "platform/ethereum/uint256.h"
#include "sdk/auth/kelto_user.h"
#include "sdk/dna/kelto_dna_filter.h"

namespace KeltoServices {

class KeltoSmartContractManager : public platform::Component {
 public:
  template <class T>
  using Records = std::vector<std::shared_ptr<T>>;
  // Receives the list object itself, shared; callers may change it in place
  // and keep it past the call.
  template <class T>
  using ListCallback = std::function<void(std::shared_ptr<Records<T>>)>;
  template <class T>
  using RecordCallback = std::function<void(std::shared_ptr<T>)>;
  using FailureCallback = std::function<void(const std::string&)>;
  // Makes a record from DNA bits; empty for the filter's own FilterDNA<T>.
  template <class T>
  using Decoder = std::function<std::shared_ptr<T>(const DNA::KeltoDNAFilter&, std::string_view bits)>;

  // All avatars (items) that `user`'s player address owns, in owner-index
  // order. onComplete and onFailure are optional.
  template <class T>
  void GetAvatars(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                  ListCallback<T> onComplete, FailureCallback onFailure = {}, Decoder<T> decode = {});
  template <class T>
  void GetItems(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                ListCallback<T> onCompelte, FailureCallback onFailure = {}, Decoder<T> decode = {});
  // One avatar (item) token by id, whoever owns it.
  template <class T>
  void GetAvatar(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                 platform::eth::uint256 assetId, RecordCallback<T> onComplete, FailureCallback onFailure = {},
                 Decoder<T> decode = {});
  template <class T>
  void GetItem(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
               platform::eth::uint256 assetId, RecordCallback<T> onComplete, FailureCallback onFailure = {},
               Decoder<T> decode = {});

  // Enters a record and its token id; the table keys on the object itself,
  // so a record keeps its entry even after the caller drops it.
  void AddAssetToIdTable(const std::shared_ptr<const void>& asset, platform::eth::uint256 id);
  // The token id of a record this component decoded; none for null or for an
  // object that is not in the table (the "-1" of the facade).
  std::optional<platform::eth::uint256> GetAssetId(const std::shared_ptr<const void>& asset) const;
  size_t assetIdTableSize() const { return assetIdTable_.size(); }

 private:
  enum class Contract { Avatars, Items };
  static std::string ContractAddress(Contract contract);
  static const char* ContractNoun(Contract contract);
  // The player address of `publicKey`, or none after reporting the failure.
  static std::optional<std::string> PlayerAddressOrFail(const std::string& publicKey, const std::string& what,
                                                        const FailureCallback& onFailure);
  static void Fail(const std::string& what, const std::string& reason, const FailureCallback& onFailure);

  template <class T>
  platform::Routine ReadAll(Contract contract, std::string publicKey, DNA::KeltoDNAFilter filter,
                            ListCallback<T> onComplete, FailureCallback onFailure, Decoder<T> decode);
  // The tokens at owner indexes 0 to count - 1, batched, into `list`. On a
  // failure `error` is set; when the node does not take batches neither is
  // touched and `unsupported` is set.
  template <class T>
  platform::Routine ReadBatched(Contract contract, const std::string& from, const DNA::KeltoDNAFilter& filter,
                                const Decoder<T>& decode, int32_t count, Records<T>& list, std::string& error, bool& unsupported);
  template <class T>
  platform::Routine ReadOne(Contract contract, std::string publicKey, DNA::KeltoDNAFilter filter,
                            platform::eth::uint256 id, RecordCallback<T> onComplete, FailureCallback onFailure,
                            Decoder<T> decode);
  // tokenURI of `id`, decoded through `filter` into `out`; `error` otherwise.
  template <class T>
  platform::Routine ReadToken(Contract contract, const std::string& from, const DNA::KeltoDNAFilter& filter,
                              const Decoder<T>& decode, platform::eth::uint256 id, std::shared_ptr<T>& out, std::string& error);
  // Decodes one DNA text; an empty `error` on success.
  template <class T>
  static std::shared_ptr<T> Decode(const Decoder<T>& decode, const DNA::KeltoDNAFilter& filter, const std::string& dna,
                                   std::string& error);
  // `decode`, or the filter's own FilterDNA<T> when it is empty.
  template <class T>
  static Decoder<T> OrFilter(Decoder<T> decode);
  static std::string NodeUrl();
  // Sets `error` when ServicesEnv::ChainId is set and the node is on
  // another chain, or cannot say which.
  platform::Routine CheckChain(std::string& error);

  // What each node URL said its chain is; `asking` while the question is out.
  struct NodeChain {
    bool asking = false;
    std::optional<platform::eth::uint256> id;
  };
  std::map<std::string, NodeChain> nodeChains_;

  std::map<std::weak_ptr<const void>, platform::eth::uint256, std::owner_less<>> assetIdTable_;
};

}  // namespace KeltoServices

#include "sdk/contracts/kelto_smart_contract_manager_impl.h"
