#pragma once
// The SDK demo: a screen that drives the Kelto facade directly, as a game
// developer would try it out. It logs in (the browser login, or the stored
// token), lists the user's avatars and items with their decoded fields and
// a live preview of the one selected, reads that asset's legacy records and
// adds one from a small form. The status line says in plain words what
// happened (the services that cannot be reached, with their address); every
// warning and error the SDK logs shows as it is in the log panel.
//
// Timing:
//   Awake   makes the facade and starts collecting the log's warnings and
//           errors (until destroyed).
//   Start   asks the identity service whether it is there, and tries the
//           stored token (remember-me).
//   Update  moves newly logged messages onto the screen.

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "sdk/auth/kelto_user.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/services/kelto_legacy_record.h"
#include "platform/resources/tuning_table.h"

namespace KeltoServices {
class KeltoCore;
}
namespace platform {
class Camera;
class RawImage;
class Text;
class LogSink;
}  // namespace platform

namespace tarnfell {

namespace identity {
class PlayerAvatarCharacter;
class SkinManager;
}  // namespace identity

// The demo's scene-set fields.
struct KeltoDemoFields {
  std::string gameId = "KeltoDemo";
  std::vector<std::string> recordKinds{"upgrade", "kills", "note"};  // the form's kinds
  int messageLines = 8;  // the newest messages shown

  static const platform::TuningTable<KeltoDemoFields>& Tuning() {
    using F = KeltoDemoFields;
    static const platform::TuningTable<F> table("KeltoDemo", {
        {"gameId", &F::gameId},
        {"recordKinds", &F::recordKinds},
        {"messageLines", &F::messageLines, {{1, 1000}}},
    });
    return table;
  }
};

class KeltoDemo : public platform::Component, public KeltoDemoFields {
 public:
  KeltoDemo();
  ~KeltoDemo() override;

  using Avatar = Tarnfell::KeltoIntegration::KeltoDNACustomAvatar;
  using Item = KeltoEntities::DNA::KeltoDNADefaultItem;

  // ---- Scene-set ----
  platform::Handle<platform::Text> userText;      // who is logged in
  platform::Handle<platform::Text> statusText;    // what the demo is doing
  platform::Handle<platform::Text> listTitle;     // "Avatars 1-8 of 12"
  std::vector<platform::Handle<platform::Text>> rowLabels;  // the list's rows
  platform::Handle<platform::Text> fieldsText;    // the selected asset's decoded fields
  platform::Handle<platform::Text> legacyText;    // its legacy records
  platform::Handle<platform::Text> formText;      // the record the form would add
  platform::Handle<platform::Text> messagesText;  // warnings and errors
  platform::Handle<platform::RawImage> previewImage;
  platform::Handle<identity::PlayerAvatarCharacter> avatarPreview;
  platform::Handle<platform::Camera> avatarCamera;
  platform::Handle<identity::SkinManager> itemPreview;
  platform::Handle<platform::Camera> itemCamera;

  // ---- Actions (the screen's buttons) ----
  void Login();
  void RememberMe();
  void Fetch();
  void ShowAvatars();
  void ShowItems();
  void Page(int delta);
  void Select(int row);
  void RefreshLegacy();
  void NextKind();
  void StepValue(int delta);
  void AddRecord();

  // ---- What it shows ----
  const std::unique_ptr<KeltoServices::KeltoCore>& core() const { return core_; }
  bool loggedIn() const { return user_.has_value(); }
  const std::vector<std::shared_ptr<Avatar>>& avatars() const { return avatars_; }
  const std::vector<std::shared_ptr<Item>>& items() const { return items_; }
  const std::vector<KeltoEntities::KeltoLegacyRecord>& records() const { return records_; }
  bool showingAvatars() const { return showingAvatars_; }
  int selected() const { return selected_; }  // index in the shown list, -1 for none
  std::string FormData() const;
  const std::deque<std::string>& messages() const { return messages_; }
  // Lists being fetched, and legacy reads and adds under way.
  int pending() const { return pending_; }
  // False once the identity service's address did not answer.
  bool servicesReachable() const { return reachable_; }

 private:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void LoggedIn(const KeltoEntities::KeltoUser& user);
  // A line in the log panel.
  void Note(const std::string& line);
  // `said` on the status line, `what` in the log (and so in the log panel).
  void Fail(const std::string& said, const std::string& what);
  void Fail(const std::string& what) { Fail("", what); }
  void CheckServices();
  std::string Unreachable() const;
  size_t ShownCount() const;
  std::shared_ptr<const void> SelectedAsset() const;
  void ShowList();
  void ShowSelected();
  void ShowRecords();

  class Collector;
  std::shared_ptr<Collector> collector_;
  std::unique_ptr<KeltoServices::KeltoCore> core_;
  std::optional<KeltoEntities::KeltoUser> user_;
  std::vector<std::shared_ptr<Avatar>> avatars_;
  std::vector<std::shared_ptr<Item>> items_;
  std::vector<KeltoEntities::KeltoLegacyRecord> records_;
  std::deque<std::string> messages_;
  bool showingAvatars_ = true;
  int page_ = 0;
  int selected_ = -1;
  size_t kind_ = 0;
  int value_ = 1;
  int pending_ = 0;
  bool reachable_ = true;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace tarnfell
