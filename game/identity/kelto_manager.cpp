/*
 * Runs the login and the fetch of a user's assets as one chain of facade callbacks. The
 * remember-me login in Awake and the browser login in StartLogin both end in OnUserLoggedIn, which
 * starts GetPlayerInfo; that asks for the avatars, waits on playerInfoGetStep until their list has
 * arrived, then asks for the items. An arriving list replaces the old one and requests legacy
 * records, which pile up in assetLegacyRecords for ReadLegacyRecord. loginIntentQueued marks a
 * browser login under way, while loginState is what listeners are shown. Awake has to make
 * keltoCore first, as logins and requests do nothing without it.
 */
#include "game/identity/kelto_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <utility>

#include "platform/analytics/analytics.h"
#include "platform/browser/browser.h"
#include "platform/engine/random.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"
#include "sdk/auth/kelto_auth.h"
#include "sdk/dna/kelto_dna_filter.h"
#include "sdk/kelto_core.h"

namespace tarnfell::identity {
namespace {

using KeltoEntities::KeltoLegacyRecord;
using KeltoEnums::KeltoAssetType;
using KeltoServices::DNA::KeltoDNAFilter;

// The missing browser is told once a run, however often a login is asked for.
bool toldNoBrowser = false;

// The cast through unsigned char is needed because toupper is undefined for negative values, which
// a plain char can hold for non-ASCII bytes.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A setting that cannot be read counts as 0, the same as a missing one, so a settings failure is
// logged but does not stop the login.
int NewPlayerFlag() {
  try {
    return platform::Settings().GetInt(KeltoManager::newPlayerKey, 0);
  } catch (const std::exception& e) {
    KeltoManager::LogError(std::string(KeltoManager::newPlayerKey) + " not read: " + e.what());
    return 0;
  }
}

// Empty fields are kept: "a__b" split at '_' gives "a", "" and "b", and an empty text gives one
// empty part. The parts are views into the text, so they may be used only while it lives
// unchanged.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t to = text.find(at, from);
    parts.push_back(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
    if (to == std::string_view::npos) return parts;
    from = to + 1;
  }
}

}  // namespace

// Both are defined here, not in the header, because the unique_ptr member needs the full KeltoCore
// type, which the header only forward-declares.
KeltoManager::KeltoManager() = default;
KeltoManager::~KeltoManager() = default;

void KeltoManager::ResetStaticsForTests() {
  OnLoginRequest.Clear();
  OnLoginProccessed.Clear();
  OnAvatarListFetch.Clear();
  OnItemListFetch.Clear();
  OnLoginStateChanged.Clear();
  loginAreaAllowed = true;
  toldNoBrowser = false;
}

void KeltoManager::Awake() {
  KeltoManager* living = Instance();
  if (living && living != this) {
    // The living manager keeps its facade and user; this copy goes once
    // the load is done.
    LogInfo("A second identity manager was loaded; the first one stays", "INFO");
    // Returning before StartKeltoDB leaves keltoCore null, which is how ownsFacade tells the copy
    // from the living manager.
    return;
  }
  StartKeltoDB();
  platform::DontDestroyOnLoad(gameObject());
  // Set before the call because the answer can come while AuthenticateLastUser is still running;
  // set afterwards, the flag would stay true for good.
  rememberMePending = true;
  // The handle yields null once the manager is destroyed, so a late answer changes nothing.
  platform::Handle<KeltoManager> self(this);
  keltoCore->AuthenticateLastUser(
      [self](const KeltoEntities::KeltoUser& user) {
        if (KeltoManager* m = self.get()) {
          // Cleared first, so that listeners called from OnUserLoggedIn already see remember-me as
          // answered.
          m->rememberMePending = false;
          m->OnUserLoggedIn(user);
        }
      },
      [self](const std::string& message) {
        if (KeltoManager* m = self.get()) m->rememberMePending = false;
        LogError("Remember me failed with error: " + message);
      });
}

void KeltoManager::OnDestroy() {
  // Pending facade callbacks check the facade's life and stay silent.
  keltoCore.reset();
}

void KeltoManager::StartKeltoDB() { keltoCore = std::make_unique<KeltoServices::KeltoCore>(_gameId, true); }

// Both fields are stored before the event is raised, since listeners read them from the manager. A
// repeat of the same state and problem raises nothing, but Unavailable with a new reason does.
// Leaving the problem out clears the old one.
void KeltoManager::SetLoginState(LoginState state, std::string problem) {
  if (state == loginState && problem == loginProblem) return;
  loginState = state;
  loginProblem = std::move(problem);
  OnLoginStateChanged.Raise();
}

void KeltoManager::StartLogin() {
  // A login under way makes a second call a no-op, so several overlays or buttons may ask without
  // opening more than one page.
  if (loginIntentQueued || !keltoCore) return;
  if (!platform::CanOpenUrl()) {
    const std::string why = platform::NoOpenerReason();
    // Only the log line is limited to once a run; the state is set on each attempt, so the card
    // still shows the reason.
    if (!toldNoBrowser) LogError("Login not started: " + why);
    toldNoBrowser = true;
    SetLoginState(LoginState::Unavailable, why);
    return;
  }
  if (NewPlayerFlag() == 0) platform::Analytics::NewDesignEvent("Kelto Try Login");
  // Has to be set before the call below, as its callbacks may run at once and clear it.
  loginIntentQueued = true;
  // True only while AuthenticateCurrentUser is running. The failure callback shares it, and so can
  // tell a login that failed during the call from one that failed later, such as by a timeout.
  auto starting = std::make_shared<bool>(true);
  platform::Handle<KeltoManager> self(this);
  keltoCore->AuthenticateCurrentUser([this](const KeltoEntities::KeltoUser& user) { OnUserLoggedIn(user); },
                                     [self, starting](const std::string& why) {
                                       KeltoManager* m = self.get();
                                       if (!m) return;
                                       m->loginIntentQueued = false;
                                       LogError("Login failed: " + why);
                                       // One that could not even start, or that no browser could show,
                                       // is not going to work here as things are.
                                       const bool here = *starting || why.rfind(KeltoServices::KeltoAuth::kNoBrowserReason, 0) == 0;
                                       m->SetLoginState(here ? LoginState::Unavailable : LoginState::Failed, why);
                                     });
  *starting = false;
  // If a callback has already ended the login within the call, its state stands; going on would
  // overwrite Unavailable or LoggedIn with LoggingIn.
  if (!loginIntentQueued) return;
  SetLoginState(LoginState::LoggingIn);
  OnLoginRequest.Raise();
}

// Works on a browser login only; a remember-me still pending is left alone. Going back to
// LoggedOut lets StartLogin be called again.
void KeltoManager::CancelLogin() {
  if (!loginIntentQueued) return;
  if (keltoCore) keltoCore->CancelAuthentication();
  loginIntentQueued = false;
  LogInfo("Login cancelled", "LOGIN");
  SetLoginState(LoginState::LoggedOut);
}

// While loginAreaAllowed is false the result is dropped before anything is stored or raised.
// Otherwise the user and isUserLoggedIn are set before the two events, so their listeners find the
// login complete. The time scale goes back to 1, which sets a paused game running.
void KeltoManager::OnUserLoggedIn(const KeltoEntities::KeltoUser& user) {
  if (!loginAreaAllowed) return;
  platform::Analytics::NewDesignEvent("Kelto Login Success");
  currentUser = user;
  // A browser login still open (remember-me answered after it began) is not needed now.
  if (loginIntentQueued && keltoCore) keltoCore->CancelAuthentication();
  loginIntentQueued = false;
  platform::Time::SetTimeScale(1);
  LogInfo("Login Success! User " + user.Name, "LOGIN");
  isUserLoggedIn = true;
  SetLoginState(LoginState::LoggedIn);
  OnLoginProccessed.Raise();
  StartCoroutine(GetPlayerInfo());
}

// The items wait for the avatar list: GetAvatarRecords sets playerInfoGetStep and so ends the
// wait. The analytics event marks the item request being made, not the list's arrival.
platform::Routine KeltoManager::GetPlayerInfo() {
  GetAvatarsList();
  playerInfoGetStep = false;
  co_await platform::WaitUntil([this] { return playerInfoGetStep; });
  GetItemsList();
  platform::Analytics::NewDesignEvent("Kelto Player Info Retrieved");
}

// A request that throws is logged here so that the exception does not leave the GetPlayerInfo
// routine. No list arrives then, and the routine stays at its wait.
void KeltoManager::GetAvatarsList() {
  if (!keltoCore) return;
  try {
    keltoCore->GetUserAvatars<KeltoDNACustomAvatar>(currentUser, KeltoDNAFilter::DefaultAvatarFilter(),
                                                    [this](std::vector<AvatarPtr>& list) { OnReturnListGotten(list); });
  } catch (const std::exception& e) {
    LogError(std::string("Avatars not requested: ") + e.what());
  }
}

void KeltoManager::GetItemsList() {
  if (!keltoCore) return;
  try {
    keltoCore->GetUserItems<KeltoDNADefaultItem>(currentUser, KeltoDNAFilter::DefaultItemFilter(),
                                                 [this](std::vector<ItemPtr>& list) { OnReturnListGotten(list); });
  } catch (const std::exception& e) {
    LogError(std::string("Items not requested: ") + e.what());
  }
}

// The list is replaced, not extended, so a later login does not mix two users' avatars. The copy
// shares the assets through their pointers. The records are requested before the event, so
// playerInfoGetStep is already true when listeners run.
void KeltoManager::OnReturnListGotten(std::vector<AvatarPtr>& avatars) {
  _userAvatars.clear();
  _userAvatars = avatars;
  LogInfo("Avatar data fetched!", "AVATARS");
  for (const AvatarPtr& a : _userAvatars) LogInfo("Avatar info :: " + a->ToString(), "AVATARS");
  GetAvatarRecords();
  OnAvatarListFetch.Raise();
}

void KeltoManager::OnReturnListGotten(std::vector<ItemPtr>& items) {
  _userItems.clear();
  _userItems = items;
  LogInfo("Items data fetched!", "ITEMS");
  for (const ItemPtr& i : _userItems) LogInfo("Item info :: " + i->ToString(), "ITEMS");
  GetRecordsFromLogin();
  OnItemListFetch.Raise();
}

void KeltoManager::GetAvatarRecords() {
  LogInfo("User Avatar count: " + std::to_string(_userAvatars.size()), "INFO");
  for (const AvatarPtr& a : _userAvatars) GetLegacyRecords(a);
  // The item step goes on without waiting for the records.
  playerInfoGetStep = true;
}

void KeltoManager::GetRecordsFromLogin() {
  LogInfo("User record count: " + std::to_string(_userItems.size()), "INFO");
  for (const ItemPtr& i : _userItems) GetLegacyRecords(i);
}

void KeltoManager::GetLegacyRecords(const AvatarPtr& asset) {
  if (!keltoCore) return;
  keltoCore->GetLegacyRecords(
      asset, KeltoAssetType::avatar,
      [this, asset](std::vector<KeltoLegacyRecord> records) { GetLegacy(asset, std::move(records)); }, _gameId);
}

void KeltoManager::GetLegacyRecords(const ItemPtr& asset) {
  if (!keltoCore) return;
  keltoCore->GetLegacyRecords(
      asset, KeltoAssetType::item,
      [this, asset](std::vector<KeltoLegacyRecord> records) { GetLegacy(asset, std::move(records)); }, _gameId);
}

// The records are appended in order of arrival, avatars' and items' together, so a position in
// assetLegacyRecords says nothing about a position in _userItems.
void KeltoManager::GetLegacy(const std::shared_ptr<const void>& /*asset*/, std::vector<KeltoLegacyRecord> records) {
  LogInfo("Total legacy count: " + std::to_string(records.size()), "LEGACY");
  assetLegacyRecords.insert(assetLegacyRecords.end(), std::make_move_iterator(records.begin()),
                            std::make_move_iterator(records.end()));
}

// The answer is ignored, so the new record does not appear in assetLegacyRecords through this
// call.
void KeltoManager::AddLegacyRecord(const ItemPtr& asset, std::string data) {
  if (!keltoCore) return;
  keltoCore->AddLegacyRecord(asset, KeltoAssetType::item, std::move(data), [](const KeltoLegacyRecord&) {});
}

std::optional<int> KeltoManager::ReadLegacyRecord(int objectPositionOnArray) {
  platform::Log::Info(std::to_string(_userItems.size()));
  platform::Log::Info(std::to_string(objectPositionOnArray));
  if (objectPositionOnArray < 0 || static_cast<size_t>(objectPositionOnArray) >= assetLegacyRecords.size()) {
    LogError("No legacy record at position " + std::to_string(objectPositionOnArray) + " (there are " +
             std::to_string(assetLegacyRecords.size()) + ")");
    return std::nullopt;
  }
  const KeltoLegacyRecord& record = assetLegacyRecords[static_cast<size_t>(objectPositionOnArray)];
  // A record of another kind or another game is an ordinary case, so it gives none without an
  // error line.
  if (record.data.find("upgrade") == std::string::npos || record.gameAddress != _gameId) return std::nullopt;
  const std::vector<std::string_view> parts = Split(record.data, '_');
  int level = 0;
  // The number must fill the whole second field. "upgrade_3" gives 3; "upgrade_3x" stops at the x
  // and is refused, as are "upgrade", which has one field, and "item_upgrade_3", whose second
  // field is a word.
  if (parts.size() < 2 || parts[1].empty() ||
      std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), level).ptr !=
          parts[1].data() + parts[1].size()) {
    LogError("Upgrade record without a level in its second field: \"" + record.data + "\"");
    return std::nullopt;
  }
  platform::Log::Info("Item upgrade level: " + std::to_string(level));
  return level;
}

void KeltoManager::LogInfo(std::string_view dataInfo, std::string_view eventInfo) {
  platform::Log::Info("<color=cyan>[KELTO_MANAGER::" + Upper(eventInfo) + "]</color> - " + std::string(dataInfo));
}

void KeltoManager::LogError(std::string_view stackTrace) {
  platform::Log::Info("<color=red>[KELTO_MANAGER::ERROR]</color> - " + std::string(stackTrace));
}

void KeltoManager::Debug_KeltoForceFakeItems() {
  std::vector<ItemPtr> items = _userItems;
  // Each pass doubles the list, so five passes give 32 copies: 3 items become 96. The copy is
  // needed because inserting a vector's own range into itself is not allowed.
  for (int i = 0; i < 5; ++i) {
    const std::vector<ItemPtr> copy = items;
    items.insert(items.end(), copy.begin(), copy.end());
  }
  std::vector<std::pair<int, ItemPtr>> keyed;
  keyed.reserve(items.size());
  // Sorting by a random key shuffles the list; equal keys keep their order, as the sort is stable.
  for (ItemPtr& item : items) keyed.emplace_back(platform::Random::Range(-50, 50), std::move(item));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  _userItems.clear();
  // Starting at 1 drops the first entry, so 3 items end as 95; an empty list stays empty.
  for (size_t i = 1; i < keyed.size(); ++i) _userItems.push_back(std::move(keyed[i].second));
}

}  // namespace tarnfell::identity
