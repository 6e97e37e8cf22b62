#pragma once
// KeltoManager: the game's one way into the Kelto SDK. It lives on the
// persistent identity object (with the inventory controller) across scene
// loads.
//
// Timing:
//   Awake   makes the facade, keeps the object across loads and logs the
//           last user back in from the stored token. With a stored token
//           and the issuer's key set cached (any earlier run) the whole
//           login runs here: "Kelto Login Success", OnLoginProccessed and the
//           start of the fetch all happen before Awake returns; without the
//           key set, once it has been fetched. No frame waits for it.
//           A second manager (brought in by a later load of the scene that
//           made the first) does none of this and is removed after the load.
//   login   OnUserLoggedIn: the user is kept, OnLoginProccessed is raised and
//           the player-info routine fetches the avatars, then the items; each
//           list's arrival raises its event and requests every asset's legacy
//           records, which are appended to assetLegacyRecords as they come.
// Nothing here retries: a request that never answers leaves its step
// waiting and the game goes on without the user's assets.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/mono_singleton.h"
#include "platform/engine/engine.h"
#include "platform/resources/tuning_table.h"
#include "sdk/auth/kelto_user.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/services/kelto_legacy_record.h"

namespace KeltoServices {
class KeltoCore;
}

namespace tarnfell::identity {

using KeltoDNACustomAvatar = Tarnfell::KeltoIntegration::KeltoDNACustomAvatar;
using KeltoDNADefaultItem = KeltoEntities::DNA::KeltoDNADefaultItem;
using AvatarPtr = std::shared_ptr<KeltoDNACustomAvatar>;
using ItemPtr = std::shared_ptr<KeltoDNADefaultItem>;

// The login as the cards show it.
enum class LoginState {
  LoggedOut,    // no login yet, or one that was cancelled
  LoggingIn,    // the page is open; a cancel ends it
  Unavailable,  // a login cannot start here (no browser or display, the return port taken)
  Failed,       // a login ended without a user (its timeout); it may be tried again
  LoggedIn,
};

// "KeltoManager": the game id given to the SDK.
struct KeltoManagerFields {
  std::string _gameId = "KeltoDemo";

  static const platform::TuningTable<KeltoManagerFields>& Tuning() {
    static const platform::TuningTable<KeltoManagerFields> table(
        "KeltoManager", {{"_gameId", &KeltoManagerFields::_gameId}});
    return table;
  }
};

class KeltoManager : public core::MonoSingleton<KeltoManager>, public KeltoManagerFields {
 public:
  KeltoManager();
  ~KeltoManager() override;

  static inline platform::Event<> OnLoginRequest;     // an interactive login starts
  static inline platform::Event<> OnLoginProccessed;  // a user is logged in
  static inline platform::Event<> OnAvatarListFetch;  // the avatar list has arrived
  static inline platform::Event<> OnItemListFetch;    // the item list has arrived
  static inline platform::Event<> OnLoginStateChanged;  // loginState or loginProblem changed

  // The settings key read when a login starts; the game never writes it.
  static constexpr std::string_view newPlayerKey = "NewKeltoPlayer";

  // Made on creation; empty on a second manager.
  std::unique_ptr<KeltoServices::KeltoCore> keltoCore;
  bool loginIntentQueued = false;
  bool playerInfoGetStep = false;
  bool isUserLoggedIn = false;  // never cleared
  // Remember-me has not answered yet (it waits for the issuer's key set
  // when none is cached).
  bool rememberMePending = false;
  LoginState loginState = LoginState::LoggedOut;
  std::string loginProblem;  // why, for Unavailable and Failed
  // Login results are accepted only while it is true.
  static inline bool loginAreaAllowed = true;
  KeltoEntities::KeltoUser currentUser;
  std::vector<AvatarPtr> _userAvatars;
  std::vector<ItemPtr> _userItems;
  // Every legacy record fetched in the run; only ever appended to.
  std::vector<KeltoEntities::KeltoLegacyRecord> assetLegacyRecords;

  void StartKeltoDB();
  // Starts a browser login, unless one is under way. With no display or
  // browser to show the page, logs that once a run, starts nothing and
  // turns Unavailable. A login that cannot start (the return port taken)
  // is Unavailable too, and one that ends without a user is Failed; either
  // may be started again.
  void StartLogin();
  // Ends the pending login (the player said "Not now", or cancelled).
  void CancelLogin();
  // The completion of both kinds of login.
  void OnUserLoggedIn(const KeltoEntities::KeltoUser& user);
  platform::Routine GetPlayerInfo();
  void GetAvatarsList();
  void GetItemsList();
  void OnReturnListGotten(std::vector<AvatarPtr>& avatars);
  void OnReturnListGotten(std::vector<ItemPtr>& items);
  void GetAvatarRecords();
  void GetRecordsFromLogin();
  // One legacy read for a fetched asset, handed to GetLegacy.
  void GetLegacyRecords(const AvatarPtr& asset);
  void GetLegacyRecords(const ItemPtr& asset);
  void GetLegacy(const std::shared_ptr<const void>& asset, std::vector<KeltoEntities::KeltoLegacyRecord> records);
  // Adds an Achievement record with `data` to a fetched item.
  void AddLegacyRecord(const ItemPtr& asset, std::string data);
  // The upgrade level in the collected record at `objectPositionOnArray`,
  // when its data has "upgrade" in it, it belongs to this game and its
  // second "_"-separated field is a decimal number; logged. A position
  // outside the records, or an upgrade record without a number, is logged
  // as an error and gives none.
  std::optional<int> ReadLegacyRecord(int objectPositionOnArray);

  // "<color=cyan>[KELTO_MANAGER::EVENT]</color> - data", an information line.
  static void LogInfo(std::string_view dataInfo, std::string_view eventInfo);
  // "<color=red>[KELTO_MANAGER::ERROR]</color> - trace", also an information line.
  static void LogError(std::string_view stackTrace);

  // Test aid for paging: the item list 32 times over in a random order,
  // less its first entry.
  void Debug_KeltoForceFakeItems();

  // True for the manager that made the facade (the one that lives on).
  bool ownsFacade() const { return keltoCore != nullptr; }

  // Tests only: events and run-wide flags back to program start.
  static void ResetStaticsForTests();

 private:
  void Awake() override;
  void OnDestroy() override;
  void SetLoginState(LoginState state, std::string problem = "");
};

}  // namespace tarnfell::identity
