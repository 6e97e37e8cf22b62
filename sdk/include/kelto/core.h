#pragma once
/// @file
/// KeltoCore: the one object through which a program uses the Kelto SDK.
///
/// The constructor makes the hidden services object "KeltoServices" (kept
/// across scene loads) and adds the service components to it, in order:
/// legacy records, analytics, authentication, ownership queries, overrides.
/// Each operation hands its work to one component and wraps the caller's
/// callback; every callback runs on the main thread. Nothing blocks.
///
/// Inside a program with an engine of its own (the game), the facade lives
/// on the current engine and its work runs in that engine's frames. Made
/// where no engine is current, the facade owns one of its own, and the
/// caller runs the pending work from its own loop with Poll.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelto/analytics.h"
#include "kelto/auth.h"
#include "kelto/debug.h"
#include "kelto/dna_filter.h"
#include "kelto/dna_record.h"
#include "kelto/enums.h"
#include "kelto/event.h"
#include "kelto/legacy_record.h"
#include "kelto/legacy_service.h"
#include "kelto/smart_contract.h"
#include "kelto/user.h"

namespace KeltoServices {

// The service components; their headers are the library's own.
class KeltoAuth;
class KeltoAnalytics;
class KeltoDebug;
class KeltoLegacyService;
class KeltoSmartContractManager;
struct KeltoCoreAccess;

/// The one object through which a program uses the SDK: logins, asset
/// fetches and legacy records, each reported through callbacks.
///
/// Every operation starts its work and returns; the callbacks come later, on
/// the thread that runs the work (the engine's frames, or Poll). A callback
/// never runs after the facade is destroyed.
class KeltoCore {
 public:
  /// Receives the logged-in user.
  using UserCallback = std::function<void(const KeltoEntities::KeltoUser&)>;
  /// Receives why an operation failed, as a message text.
  using FailureCallback = std::function<void(const std::string&)>;

  /// A facade for `gameId`, the id the identity service and the legacy
  /// records know the game by. With `enableDebug` the fetched lists pass
  /// through the asset override file of the data folder. Makes an engine of
  /// its own when none is current (see Poll).
  explicit KeltoCore(std::string gameId, bool enableDebug = true);
  /// Ends this facade's pending browser login: nobody is left to receive it.
  ~KeltoCore();
  KeltoCore(const KeltoCore&) = delete;
  KeltoCore& operator=(const KeltoCore&) = delete;

  /// Raised after a successful login whose caller gave no completion callback.
  kelto::Event<const KeltoEntities::KeltoUser&> OnUserProfileLoaded;
  /// The logged-in user; empty until a login succeeds. Callers may set it.
  std::optional<KeltoEntities::KeltoUser> CurrentUser;

  /// Starts the browser login with this facade's game id. `onFailure` gets
  /// why a login could not start (the listener cannot bind, no browser) or
  /// ended without a user (its timeout); a cancelled login calls neither.
  void AuthenticateCurrentUser(UserCallback onComplete = {}, FailureCallback onFailure = {});
  /// Logs the last user in from the token stored for this game id: success,
  /// or "Failed to authenticate last user: " + reason. Before returning when
  /// the issuer's key set is cached (or no token is stored); otherwise as
  /// soon as the key set has been fetched, or its request has timed out.
  void AuthenticateLastUser(UserCallback onComplete = {}, FailureCallback onFailure = {});
  /// Ends a pending browser login; its answers are refused from then on.
  void CancelAuthentication();

  /// Runs the work that is due (answers that arrived, waits that ran out,
  /// the callbacks they lead to) on the calling thread, and returns at once.
  /// Returns true while work is still pending, so that a caller's loop can
  /// poll until it is false. With an engine of the caller's own, its frames
  /// run the work: Poll does nothing and returns false.
  bool Poll();

  // ---- Assets ----
  /// Decoded records of type T, shared so that GetAssetId can find them.
  template <class T>
  using RecordList = std::vector<std::shared_ptr<T>>;
  /// Receives a fetched list; it may change the list in place.
  template <class T>
  using ListCallback = std::function<void(RecordList<T>&)>;
  /// Receives every legacy record of one asset.
  using LegacyListCallback = std::function<void(std::vector<KeltoEntities::KeltoLegacyRecord>)>;
  /// Receives the legacy record that was stored.
  using LegacyCallback = std::function<void(const KeltoEntities::KeltoLegacyRecord&)>;

  /// Every avatar (item) token that `user`'s address owns, decoded into T (a
  /// KeltoEntities::DNA::KeltoDNARecord with a static Fields() table)
  /// through `filter`, in owner-index order; with the debug flag set the list
  /// first passes through the asset overrides. onComplete receives the list
  /// object; a failed fetch logs and calls onFailure (when given) instead.
  /// Records the action avatars_requested (items_requested) for CurrentUser
  /// as soon as the fetch has started.
  template <class T>
  void GetUserAvatars(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                      ListCallback<T> onComplete, FailureCallback onFailure = {}) {
    FetchRecords(true, user, filter, &MakeRecord<T>, Typed<T>(std::move(onComplete)), std::move(onFailure));
  }
  /// The same as GetUserAvatars, for the item contract and item overrides.
  template <class T>
  void GetUserItems(const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                    ListCallback<T> onComplete, FailureCallback onFailure = {}) {
    FetchRecords(false, user, filter, &MakeRecord<T>, Typed<T>(std::move(onComplete)), std::move(onFailure));
  }
  /// All legacy records of a record that a fetch of this facade returned,
  /// for CurrentUser; an empty `gameId` stands for the facade's own. An
  /// unknown asset logs "Asset ID was not found!"; that, no logged-in user,
  /// or a failed read reach onFailure when it is given.
  void GetLegacyRecords(const std::shared_ptr<const void>& asset, KeltoEnums::KeltoAssetType assetType,
                        LegacyListCallback onSuccess, std::string gameId = "", FailureCallback onFailure = {});
  /// Stores an Achievement record with `data` for a fetched record and
  /// CurrentUser; logs "Legacy record created" and calls onSuccess with it.
  void AddLegacyRecord(const std::shared_ptr<const void>& asset, KeltoEnums::KeltoAssetType assetType,
                       std::string data, LegacyCallback onSuccess = {}, FailureCallback onFailure = {});
  /// The token id of a fetched record in decimal, or "-1".
  std::string GetAssetId(const std::shared_ptr<const void>& asset) const;

  /// The game id given to the constructor.
  const std::string& gameId() const { return _gameId; }
  /// Whether fetched lists pass through the asset overrides.
  bool debugEnabled() const { return _debugEnabled; }
  /// The login service of this facade, for what its own login operations
  /// do not cover: token checks, deep links, the pending login's state.
  KeltoAuthHandle authHandle() const;
  /// The asset contracts' queries: fetches without the overrides, one token
  /// by id, the token ids of decoded records.
  KeltoSmartContractManagerHandle smartContractHandle() const;
  /// The legacy records of any token, game and player.
  KeltoLegacyServiceHandle legacyServiceHandle() const;
  /// The usage reports.
  KeltoAnalyticsHandle analyticsHandle() const;
  /// The asset overrides for testing.
  KeltoDebugHandle debugHandle() const;

  /// The authentication component, or null once the engine is gone, as are
  /// the components below. Its class is the library's own: programs built
  /// with the SDK's sources reach it through its header there; others use
  /// authHandle and the other handles.
  KeltoAuth* auth() const;
  /// The legacy records component.
  KeltoLegacyService* legacyService() const;
  /// The usage analytics component.
  KeltoAnalytics* analytics() const;
  /// The ownership queries component.
  KeltoSmartContractManager* smartContract() const;
  /// The asset overrides component.
  KeltoDebug* debug() const;

 private:
  friend struct KeltoCoreAccess;
  struct Impl;
  using Record = KeltoEntities::DNA::KeltoDNARecord;
  using MakeFn = std::shared_ptr<Record> (*)(const DNA::KeltoDNAFilter& filter, std::string_view bits);
  using RecordsCallback = std::function<void(RecordList<Record>&)>;

  template <class T>
  static std::shared_ptr<Record> MakeRecord(const DNA::KeltoDNAFilter& filter, std::string_view bits) {
    return filter.FilterDNA<T>(bits);
  }
  template <class T>
  static RecordsCallback Typed(ListCallback<T> onComplete) {
    if (!onComplete) return {};
    return [onComplete = std::move(onComplete)](RecordList<Record>& records) {
      RecordList<T> list;
      list.reserve(records.size());
      for (const auto& r : records) list.push_back(std::static_pointer_cast<T>(r));
      onComplete(list);
    };
  }
  // The fetch behind both templates: records made by `make`.
  void FetchRecords(bool avatars, const KeltoEntities::KeltoUser& user, const DNA::KeltoDNAFilter& filter,
                    MakeFn make, RecordsCallback onComplete, FailureCallback onFailure);
  // The login completion both login operations share.
  void CompleteLogin(const KeltoEntities::KeltoUser& user, const UserCallback& onComplete);
  // Reports a usage action for `user` to the analytics component; nothing
  // is sent without a user.
  void RecordAction(KeltoEnums::KeltoServicesAction action, const std::optional<KeltoEntities::KeltoUser>& user);

  // Callbacks held by components check it: the facade may die first.
  std::shared_ptr<int> _life = std::make_shared<int>(0);
  std::unique_ptr<Impl> _impl;
  std::string _gameId;
  bool _debugEnabled;
};

}  // namespace KeltoServices
