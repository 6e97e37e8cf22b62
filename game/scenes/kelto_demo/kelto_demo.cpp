/*
 * Runs a demo screen that logs a player in, fetches their avatars and items, and reads and adds
 * legacy records for the selected one. Awake makes the log collector and the core; Start probes
 * the identity service and tries the last user. A login by either route ends in LoggedIn, which
 * calls Fetch; the replies lead through ShowAvatars or ShowItems to Select, which redraws the page
 * and starts a legacy read. showingAvatars_, page_ and selected_ together name the asset shown.
 * Service callbacks hold a weak_ptr to life_ and return once it has expired, before touching the
 * demo.
 */
#include "game/scenes/kelto_demo/kelto_demo.h"

#include <algorithm>
#include <sstream>

#include "game/identity/player_avatar_character.h"
#include "game/identity/skin_manager.h"
#include "platform/browser/browser.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "sdk/auth/player_address.h"
#include "sdk/dna/kelto_dna_filter.h"
#include "platform/web/web_request.h"
#include "sdk/kelto_core.h"
#include "sdk/services_env.h"

namespace tarnfell {
namespace {

using KeltoEnums::KeltoAssetType;
using KeltoServices::DNA::KeltoDNAFilter;

// The record text as "field: value" lines.
std::string Lines(const std::string& text) {
  std::string out;
  // For "a: 1 | b: 2" the separator is found at 4, "a: 1" and a newline are added, and the search
  // goes on from 7, past its three characters. Text without a separator comes back unchanged.
  for (size_t from = 0;;) {
    const size_t at = text.find(" | ", from);
    out += text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (at == std::string::npos) return out;
    out += "\n";
    from = at + 3;
  }
}

// A key that gives no address becomes a readable note in its place, so the rest of the login
// display still goes ahead.
std::string AddressOf(const KeltoEntities::KeltoUser& user) {
  try {
    return KeltoUtils::PlayerAddress(user.PublicKey);
  } catch (const std::exception& e) {
    return std::string("(no address: ") + e.what() + ")";
  }
}

// A handle with no label behind it is skipped, so a scene may leave out labels it does not want.
void SetText(const platform::Handle<platform::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->text = text;
}

}  // namespace

// Keeps the log's warnings and errors until the demo's next frame. The log
// may be written from any thread.
class KeltoDemo::Collector : public platform::LogSink {
 public:
  void Write(platform::LogLevel level, std::string_view message) override {
    // Relies on LogLevel being ordered by severity.
    if (level < platform::LogLevel::Warning) return;
    std::lock_guard lock(mutex_);
    lines_.push_back(std::string(level == platform::LogLevel::Error ? "error: " : "warning: ") +
                     std::string(message));
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex_);
    // Empties the list under the lock and hands the lines out, so that the caller works on them
    // without holding it and other threads can go on logging.
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

KeltoDemo::KeltoDemo() = default;
KeltoDemo::~KeltoDemo() = default;

void KeltoDemo::Awake() {
  // The sink is added before the core is made, so that warnings from the core's construction are
  // collected too.
  collector_ = std::make_shared<Collector>();
  platform::Log::AddSink(collector_);
  core_ = std::make_unique<KeltoServices::KeltoCore>(gameId, true);
  SetText(userText, "Not logged in");
  ShowList();
  ShowSelected();
  SetText(formText, "Data: " + FormData());
}

void KeltoDemo::OnDestroy() {
  // The sink leaves the log before the demo lets go of it. The null check covers a demo destroyed
  // without having woken, and Update stops once collector_ is empty.
  if (collector_) platform::Log::RemoveSink(collector_);
  collector_.reset();
  core_.reset();
}

void KeltoDemo::Start() {
  // The probe and the login of the last user run side by side and may finish in either order. If
  // the probe fails last it overwrites the status; if it fails first, RememberMe's failure sees
  // reachable_ and shows the same text.
  CheckServices();
  RememberMe();
}

std::string KeltoDemo::Unreachable() const {
  return "The Kelto services cannot be reached at " + KeltoConsts::ServicesEnv::AuthServiceUrl +
         ". Start them (node devstack/stack.js start) or point the config at them.";
}

void KeltoDemo::CheckServices() {
  const std::string url = KeltoConsts::ServicesEnv::AuthServiceUrl;
  auto request = platform::WebRequest::Get(url);
  std::weak_ptr<int> life = life_;
  request->OnComplete([this, life, url](platform::WebRequest& r) {
    // Only a connection error counts as unreachable; a service that answers with an error status
    // is still there.
    if (life.expired() || r.result() != platform::WebResult::ConnectionError) return;
    reachable_ = false;
    SetText(statusText, Unreachable());
    platform::Log::Warning("KeltoDemo- the identity service at " + url + " does not answer: " + r.error());
  });
  request->Send();
}

void KeltoDemo::Update() {
  if (!collector_) return;
  // Lines logged on other threads reach the labels here, so the text is changed in the frame
  // update and not on the logging thread.
  for (std::string& line : collector_->Take()) Note(line);
}

// Drops the oldest messages beyond messageLines, then rebuilds the whole text. A limit of zero or
// less still keeps the newest message.
void KeltoDemo::Note(const std::string& line) {
  messages_.push_back(line);
  while (static_cast<int>(messages_.size()) > std::max(1, messageLines)) messages_.pop_front();
  std::string text;
  for (const std::string& m : messages_) text += (text.empty() ? "" : "\n") + m;
  SetText(messagesText, text);
}

// The first text is for the player's status line, the second for the log. An empty first text
// leaves the status as it was.
void KeltoDemo::Fail(const std::string& said, const std::string& what) {
  if (!said.empty()) SetText(statusText, said);
  // The collector brings it into the log panel.
  platform::Log::Error("KeltoDemo- " + what);
}

void KeltoDemo::LoggedIn(const KeltoEntities::KeltoUser& user) {
  // Has to be set before Fetch, which refuses to run without a user.
  user_ = user;
  SetText(userText, user.Name + (user.Email.empty() ? "" : " <" + user.Email + ">") + "\n" +
                        AddressOf(user));
  SetText(statusText, "Logged in");
  Note("logged in as " + user.Name);
  Fetch();
}

void KeltoDemo::Login() {
  if (!core_) return;
  // Both checks come before the waiting text, so that the player is told at once why no login page
  // will open. The second relies on the probe made in Start and sends no request of its own.
  if (!platform::CanOpenUrl()) {
    const std::string why = platform::NoOpenerReason();
    Fail("Login unavailable here: " + why + ".", why);
    return;
  }
  if (!reachable_) {
    Fail(Unreachable(), "login: the identity service at " + KeltoConsts::ServicesEnv::AuthServiceUrl + " does not answer");
    return;
  }
  SetText(statusText, "Waiting for the login page in the browser...");
  std::weak_ptr<int> life = life_;
  core_->AuthenticateCurrentUser(
      [this, life](const KeltoEntities::KeltoUser& user) {
        if (!life.expired()) LoggedIn(user);
      },
      [this, life](const std::string& why) {
        if (!life.expired()) Fail("The login did not finish: " + why + ".", "login failed: " + why);
      });
}

void KeltoDemo::RememberMe() {
  if (!core_) return;
  std::weak_ptr<int> life = life_;
  core_->AuthenticateLastUser(
      [this, life](const KeltoEntities::KeltoUser& user) {
        if (!life.expired()) LoggedIn(user);
      },
      [this, life](const std::string& message) {
        if (life.expired()) return;
        SetText(statusText, reachable_ ? "Not logged in: log in through the browser" : Unreachable());
        // Having no remembered login is an ordinary outcome, so it goes to the message panel as a
        // note and is not logged as an error.
        Note(message);
      });
}

void KeltoDemo::Fetch() {
  if (!core_ || !user_) {
    Fail("Log in first: the avatars and items are fetched for the logged-in player.", "fetch: nobody is logged in");
    return;
  }
  SetText(statusText, "Fetching avatars and items...");
  std::weak_ptr<int> life = life_;
  // Makes the error callback for one of the two requests. The callback keeps the bare pointer in
  // what until the reply comes, so pass string literals, which outlive it.
  const auto failed = [this, life](const char* what) {
    return [this, life, what](const std::string& message) {
      if (life.expired()) return;
      --pending_;
      Fail(std::string("The ") + what + " could not be fetched from " + KeltoConsts::ServicesEnv::SmartContractUrl + ".",
           std::string(what) + " not fetched: " + message);
    };
  };
  try {
    // Both requests are counted before either starts, so a reply that arrives during the call
    // finds its count already there.
    pending_ += 2;
    core_->GetUserAvatars<Avatar>(
        *user_, KeltoDNAFilter::DefaultAvatarFilter(),
        [this, life](std::vector<std::shared_ptr<Avatar>>& list) {
          if (life.expired()) return;
          --pending_;
          avatars_ = list;
          Note("fetched " + std::to_string(list.size()) + " avatars");
          // Redraws only when this list is the one on screen; a reply for the other list must not
          // switch the view or move the selection.
          if (showingAvatars_) ShowAvatars();
        },
        failed("avatars"));
    core_->GetUserItems<Item>(
        *user_, KeltoDNAFilter::DefaultItemFilter(),
        [this, life](std::vector<std::shared_ptr<Item>>& list) {
          if (life.expired()) return;
          --pending_;
          items_ = list;
          Note("fetched " + std::to_string(list.size()) + " items");
          if (!showingAvatars_) ShowItems();
          SetText(statusText, "Logged in");
        },
        failed("items"));
  } catch (const std::exception& e) {
    pending_ = 0;
    Fail(std::string("the default filters cannot be read: ") + e.what());
  }
}

size_t KeltoDemo::ShownCount() const { return showingAvatars_ ? avatars_.size() : items_.size(); }

void KeltoDemo::ShowAvatars() {
  showingAvatars_ = true;
  // The page goes back to 0 before Select, which works out the asset's index from it.
  page_ = 0;
  Select(0);
}

void KeltoDemo::ShowItems() {
  showingAvatars_ = false;
  page_ = 0;
  Select(0);
}

// Rounds the page count up: 7 assets on 3 rows give (7 + 2) / 3 = 3 pages, so page_ runs from 0 to
// 2. An empty list has 0 pages and every move is refused. Counting at least one row avoids a
// division by zero.
void KeltoDemo::Page(int delta) {
  const int rows = std::max<int>(1, static_cast<int>(rowLabels.size()));
  const int pages = static_cast<int>((ShownCount() + static_cast<size_t>(rows) - 1) / static_cast<size_t>(rows));
  const int p = page_ + delta;
  if (p < 0 || p >= pages) return;
  page_ = p;
  Select(0);
}

// Turns a row of the current page into an index in the whole list: with 5 rows, row 1 of page 2 is
// index 11. A row outside the page or past the end of the list selects nothing, kept as -1. The
// old records are cleared first so that they never show under the new asset.
void KeltoDemo::Select(int row) {
  const int rows = static_cast<int>(rowLabels.size());
  const int index = page_ * rows + row;
  selected_ = (row >= 0 && row < rows && static_cast<size_t>(index) < ShownCount()) ? index : -1;
  records_.clear();
  ShowList();
  ShowSelected();
  ShowRecords();
  if (selected_ >= 0) RefreshLegacy();
}

// Null means nothing is selected, or the index lies past the end of the list. The pointer carries
// no type, so callers pass the asset kind from showingAvatars_ along with it.
std::shared_ptr<const void> KeltoDemo::SelectedAsset() const {
  if (selected_ < 0) return nullptr;
  const auto i = static_cast<size_t>(selected_);
  if (showingAvatars_) return i < avatars_.size() ? std::shared_ptr<const void>(avatars_[i]) : nullptr;
  return i < items_.size() ? std::shared_ptr<const void>(items_[i]) : nullptr;
}

void KeltoDemo::ShowList() {
  const int rows = static_cast<int>(rowLabels.size());
  const size_t count = ShownCount();
  const size_t first = static_cast<size_t>(page_ * rows);
  // Positions are shown from 1: with 12 assets and 5 rows, page 1 reads "6-10 of 12" and page 2
  // "11-12 of 12".
  SetText(listTitle, std::string(showingAvatars_ ? "Avatars" : "Items") +
                         (count == 0 ? " (none)"
                                     : " " + std::to_string(first + 1) + "-" +
                                           std::to_string(std::min(count, first + static_cast<size_t>(rows))) +
                                           " of " + std::to_string(count)));
  for (int r = 0; r < rows; ++r) {
    const size_t i = first + static_cast<size_t>(r);
    // Stays empty for rows past the end of the list, which wipes what the page before left there.
    std::string line;
    if (i < count) {
      const std::string id = core_ ? core_->GetAssetId(showingAvatars_ ? std::shared_ptr<const void>(avatars_[i])
                                                                       : std::shared_ptr<const void>(items_[i]))
                                   : "?";
      if (showingAvatars_) {
        const Avatar& a = *avatars_[i];
        line = "#" + id + "  " + a.mask.value_or("") + (a.mask && a.hat ? " / " : "") + a.hat.value_or("");
      } else {
        const Item& it = *items_[i];
        line = "#" + id + "  " + it.classical_element.value_or("?") + ", damage " + std::to_string(it.damage_nd);
      }
      if (static_cast<int>(i) == selected_) line = "> " + line;
    }
    SetText(rowLabels[static_cast<size_t>(r)], line);
  }
}

// Turns on the camera of the selected kind alone and points the preview at its target texture;
// with nothing selected both cameras are off and the preview has no texture.
void KeltoDemo::ShowSelected() {
  const auto asset = SelectedAsset();
  auto* avatarCam = avatarCamera.get();
  auto* itemCam = itemCamera.get();
  if (avatarCam) avatarCam->SetEnabled(asset && showingAvatars_);
  if (itemCam) itemCam->SetEnabled(asset && !showingAvatars_);
  if (auto* image = previewImage.get()) {
    platform::Camera* shown = asset ? (showingAvatars_ ? avatarCam : itemCam) : nullptr;
    image->texture = shown ? shown->targetTexture : nullptr;
  }
  if (!asset) {
    SetText(fieldsText, "Nothing selected");
    return;
  }
  const std::string id = core_ ? core_->GetAssetId(asset) : "?";
  if (showingAvatars_) {
    const Avatar& a = *avatars_[static_cast<size_t>(selected_)];
    if (auto* preview = avatarPreview.get()) preview->SetupSkin(a);
    SetText(fieldsText, "Avatar #" + id + "\n" + Lines(a.ToString()));
  } else {
    const Item& it = *items_[static_cast<size_t>(selected_)];
    if (auto* preview = itemPreview.get()) preview->UpdateSkin(it);
    SetText(fieldsText, "Item #" + id + "\n" + Lines(it.ToString()));
  }
}

void KeltoDemo::ShowRecords() {
  if (selected_ < 0) {
    SetText(legacyText, "");
    return;
  }
  std::string text = std::to_string(records_.size()) + " legacy record" + (records_.size() == 1 ? "" : "s");
  for (const auto& r : records_)
    text += "\n[" + std::string(KeltoEnums::ToString(r.legacyRecordType)) + "] " + r.data +
            (r.timestamp.empty() ? "" : "  " + r.timestamp);
  SetText(legacyText, text);
}

void KeltoDemo::RefreshLegacy() {
  const auto asset = SelectedAsset();
  if (!core_ || !asset) return;
  std::weak_ptr<int> life = life_;
  // The selection is remembered as it is now, so that the reply can be compared with whatever is
  // selected when it arrives.
  const int index = selected_;
  const bool avatars = showingAvatars_;
  ++pending_;
  SetText(legacyText, "Reading legacy records...");
  core_->GetLegacyRecords(
      asset, avatars ? KeltoAssetType::avatar : KeltoAssetType::item,
      [this, life, index, avatars](std::vector<KeltoEntities::KeltoLegacyRecord> records) {
        if (life.expired()) return;
        // Counted down before the stale check, because a dropped read has finished too.
        --pending_;
        // A read for an asset no longer selected is dropped.
        if (index != selected_ || avatars != showingAvatars_) return;
        records_ = std::move(records);
        ShowRecords();
      },
      "",
      [this, life](const std::string& message) {
        if (life.expired()) return;
        --pending_;
        SetText(legacyText, "The legacy records could not be read");
        Fail("legacy records not read: " + message);
      });
}

std::string KeltoDemo::FormData() const {
  // kind_ only grows and wraps here: with 3 kinds, 4 picks index 1. The fallback for an empty list
  // also keeps the modulo from dividing by zero. Kind "note" with value 7 gives "note_7".
  const std::string kind = recordKinds.empty() ? "note" : recordKinds[kind_ % recordKinds.size()];
  return kind + "_" + std::to_string(value_);
}

void KeltoDemo::NextKind() {
  ++kind_;
  SetText(formText, "Data: " + FormData());
}

void KeltoDemo::StepValue(int delta) {
  // Stops at the ends without wrapping: 995 and a step of 10 gives 999.
  value_ = std::clamp(value_ + delta, 0, 999);
  SetText(formText, "Data: " + FormData());
}

void KeltoDemo::AddRecord() {
  const auto asset = SelectedAsset();
  if (!core_ || !asset) {
    Fail("add record: select an asset first");
    return;
  }
  std::weak_ptr<int> life = life_;
  // Kept for the callback, so that the message names what was sent even if the form has changed by
  // then.
  const std::string data = FormData();
  ++pending_;
  core_->AddLegacyRecord(
      asset, showingAvatars_ ? KeltoAssetType::avatar : KeltoAssetType::item, data,
      [this, life, data](const KeltoEntities::KeltoLegacyRecord&) {
        if (life.expired()) return;
        --pending_;
        Note("added \"" + data + "\"");
        // Reads the records again from the service instead of appending the new one, for the asset
        // selected at that moment.
        RefreshLegacy();
      },
      [this, life](const std::string& message) {
        if (life.expired()) return;
        --pending_;
        Fail("legacy record not added: " + message);
      });
}

}  // namespace tarnfell
