#pragma once
// KeltoUIController: the identity panel and the inventory. It sits on the
// persistent identity object beside KeltoManager.
//
// The panel: a login button that wiggles every few seconds until a user is
// logged in, a loading indicator while a login runs, and a bag button once
// the user's items have arrived. The bag opens the inventory: four preview
// buttons, paged four assets at a time, in two views (avatars, items).
// Pressing a button equips its asset for the run (equippedItem and
// equippedAvatar; nothing is stored).
//
// Timing:
//   Awake       starts the wiggle, finds the manager and listens to its
//               login request, login state and item list (until
//               destroyed); the panel
//               hides when a level starts (GameManager::OnStartGame) and
//               shows when the menu opens. A second controller brought in by
//               a scene load does none of this and goes with its object.
//   tweens      all on unscaled time, so they run in a paused game.

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/flow/mono_singleton.h"
#include "game/identity/kelto_element.h"
#include "game/identity/kelto_manager.h"
#include "game/identity/login_card_texts.h"
#include "platform/engine/engine.h"
#include "platform/math/color.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform

namespace tarnfell::identity {

class KeltoInventorySelectionButton;
class PlayerAvatarCharacter;
class SkinManager;

enum class KeltoUIControllerViewType : int32_t { Avatars = 0, Items = 1 };
std::string_view ViewName(KeltoUIControllerViewType view);

// The panel's motion; the defaults are the game's.
struct KeltoUIMotion {
  float wiggleInterval = 4.0f;  // seconds between wiggles of the login button
  float wiggleAngle = 10.0f;    // degrees about Z
  float wiggleDuration = 0.25f;
  float bagPopFrom = 0.75f;     // the bag button pops from this share of its scale
  float bagPopDuration = 0.75f;
  float dullerAlpha = 0.8f;     // the dimming behind the open inventory
  float dullerDuration = 0.2f;
  float panelPopFrom = 0.35f;   // the inventory panel's scale as it opens ...
  float panelPopTo = 0.5f;      // ... and once open
  float panelPopDuration = 0.25f;

  static const platform::TuningTable<KeltoUIMotion>& Tuning() {
    using F = KeltoUIMotion;
    static const platform::TuningTable<F> table("KeltoUIController motion", {
        {"wiggleInterval", &F::wiggleInterval, {{0, 600}}},
        {"wiggleAngle", &F::wiggleAngle, {{-360, 360}}},
        {"wiggleDuration", &F::wiggleDuration, {{0, 600}}},
        {"bagPopFrom", &F::bagPopFrom, {{0, 10}}},
        {"bagPopDuration", &F::bagPopDuration, {{0, 600}}},
        {"dullerAlpha", &F::dullerAlpha, {{0, 1}}},
        {"dullerDuration", &F::dullerDuration, {{0, 600}}},
        {"panelPopFrom", &F::panelPopFrom, {{0, 10}}},
        {"panelPopTo", &F::panelPopTo, {{0, 10}}},
        {"panelPopDuration", &F::panelPopDuration, {{0, 600}}},
    });
    return table;
  }
};

// "KeltoUIController": the tint of the chosen slot.
struct SelectedSlotFields {
  platform::Color selectedButtonColor{1.0f, 0.78f, 0.2f, 1.0f};

  static const platform::TuningTable<SelectedSlotFields>& Tuning() {
    using F = SelectedSlotFields;
    static const platform::TuningTable<F> table(
        "KeltoUIController", {{"selectedButtonColor", platform::TuneOpaque<F, &F::selectedButtonColor>(), {{0, 1}}}});
    return table;
  }
};

class KeltoUIController : public core::MonoSingleton<KeltoUIController>, public SelectedSlotFields {
 public:
  KeltoUIController();
  ~KeltoUIController() override;

  // ---- The run's equipped assets, never stored ----
  static inline ItemPtr equippedItem;
  static inline AvatarPtr equippedAvatar;
  static inline platform::Event<const KeltoDNADefaultItem&> OnEquippedItem;
  static inline platform::Event<const KeltoDNACustomAvatar&> OnEquippedAvatar;

  // Page size; the grid has four buttons.
  static constexpr float PAGINATION_ITEMS_LIMIT = 4.0f;

  // ---- Scene-set ----
  platform::Handle<platform::GameObject> keltoUI;  // the whole panel
  platform::Handle<platform::GameObject> loginBttn;
  platform::Handle<platform::GameObject> loadingBttn;  // the login's state, when not logged out
  platform::Handle<platform::Text> loadingLabel;
  platform::Handle<platform::Text> loadingDetail;
  LoginCardTexts loginTexts;
  platform::Handle<platform::CanvasGroup> loginCanvas;
  platform::Handle<platform::GameObject> inventoryBttn;
  platform::Handle<platform::CanvasGroup> inventoryCanvas;
  platform::Handle<platform::Image> duller;
  platform::Handle<platform::GameObject> inventoryPanelObject;
  std::vector<platform::Handle<KeltoInventorySelectionButton>> selectionButtons;  // slots 0 to 3
  // The preview models: an inactive template object in the scene (its
  // parent becomes the copies' parent) and the recipe the copies are made
  // from.
  platform::Handle<SkinManager> keltoSkinUITemplate;
  platform::Prefab keltoSkinUIPrefab;
  platform::Handle<PlayerAvatarCharacter> modelToAvatarButton;
  platform::Prefab modelToAvatarPrefab;
  platform::Handle<platform::Text> paginationCounterText;
  platform::Handle<platform::GameObject> nextPageArrow;
  platform::Handle<platform::GameObject> prevPageArrow;
  KeltoUIMotion motion;

  int maxPages = 0;
  int currentPage = 0;
  platform::Handle<KeltoManager> managerKelto;
  KeltoUIControllerViewType currentView = KeltoUIControllerViewType::Items;

  // Entries of the manager's list for the current view.
  size_t SelectedViewCount() const;
  // ⌈count ÷ 4⌉.
  static int PageCount(size_t count);

  void ChangeViewType(bool isAvatar);
  void OpenInventory();
  void CloseInventory();
  // The arrows (+1, -1); 0 refreshes.
  void CycleBetweenInventoryPages(int delta);
  void ToggleKeltoUIVisibility(bool isVisible);
  static KeltoElementEnum ElementStringToUIEnum(std::string_view element) { return ElementFromText(element); }
  void PlayerInfoLoadedEnableBagButton();
  void EnableLoadingButton();
  // Shows the manager's login state on the panel.
  void RefreshLoginCard();
  // The state card: cancels a login under way, else tries again.
  void LoginCardPressed();
  void BtnAnimation();
  void PopulateInventoryGrid(int page);

  // Points the player's gun at the run's equipped item and its event. The
  // living controller does it on creation; without one no item is ever
  // equipped and the gun keeps its default look.
  static void InstallPlayerSeam();
  // Equips for the run and tells the listeners (the selection buttons' highlight,
  // the player's gun).
  static void EquipItem(const ItemPtr& item);
  static void EquipAvatar(const AvatarPtr& avatar);

  // Tests only: the equipped assets and events back to program start.
  static void ResetStaticsForTests();

 private:
  void Awake() override;
  void OnDestroy() override;
  // A level starts: the panel goes, and the inventory with it (its previews
  // went back to their pool; it is not left open for the menu's return).
  void HidePanel() {
    CloseInventory();
    ToggleKeltoUIVisibility(false);
  }
  void ShowPanel() { ToggleKeltoUIVisibility(true); }
  void SetCounter(int page);

  bool listening_ = false;
};

}  // namespace tarnfell::identity
