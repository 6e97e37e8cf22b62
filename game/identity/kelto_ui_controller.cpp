/*
 * Turns the manager's events into what the panel shows, and the player's presses into logins, page
 * turns and equipped assets. Login state changes reach RefreshLoginCard; the item list's arrival
 * swaps the login panel for the bag button and works out the pages. Paging runs on currentView,
 * currentPage and maxPages: a change of view or list must update maxPages before
 * CycleBetweenInventoryPages, which checks against it and then fills the grid. Equipped assets are
 * static, so they outlast any one controller and are read by the gun through the seam.
 */
#include "game/identity/kelto_ui_controller.h"

#include <cmath>
#include <string>

#include "game/flow/game_manager.h"
#include "game/identity/kelto_inventory_selection_button.h"
#include "game/player/gun_skin.h"
#include "game/progression/menu_ui.h"
#include "platform/log/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tarnfell::identity {

std::string_view ViewName(KeltoUIControllerViewType view) {
  return view == KeltoUIControllerViewType::Avatars ? "Avatars" : "Items";
}

KeltoUIController::KeltoUIController() = default;
KeltoUIController::~KeltoUIController() = default;

void KeltoUIController::ResetStaticsForTests() {
  equippedItem.reset();
  equippedAvatar.reset();
  OnEquippedItem.Clear();
  OnEquippedAvatar.Clear();
}

// The lambda reads the static on each call, so the gun sees the latest item, or null when none is
// equipped. It gives a raw pointer that equippedItem keeps alive until another item is equipped.
// Neither hook refers to a controller, so both stay valid after it is destroyed.
void KeltoUIController::InstallPlayerSeam() {
  EquippedItems::current = [] { return equippedItem.get(); };
  EquippedItems::onEquipped = &OnEquippedItem;
}

void KeltoUIController::Awake() {
  // A second controller leaves listening_ false, so its OnDestroy has no listeners to remove.
  if (KeltoUIController* living = Instance(); living && living != this) return;
  InstallPlayerSeam();
  if (auto* button = loginBttn.get()) {
    // The repeat is a tween of the login button, so that ending the
    // button's tweens ends it too.
    platform::Handle<KeltoUIController> self(this);
    // The interval comes first, so by default the first wiggle is seen after 4 seconds; -1 repeats
    // the sequence without end.
    platform::Tweens::NewSequence()
        .AppendInterval(motion.wiggleInterval)
        .AppendCallback([self] {
          if (KeltoUIController* c = self.get()) c->BtnAnimation();
        })
        .SetLoops(-1)
        .SetUnscaled()
        .SetTarget(button);
  }
  managerKelto = GetComponent<KeltoManager>();
  KeltoManager::OnLoginRequest.Add(this, &KeltoUIController::EnableLoadingButton);
  KeltoManager::OnLoginStateChanged.Add(this, &KeltoUIController::RefreshLoginCard);
  KeltoManager::OnItemListFetch.Add(this, &KeltoUIController::PlayerInfoLoadedEnableBagButton);
  GameManager::OnStartGame.Add(this, &KeltoUIController::HidePanel);
  MenuUI::OnMenuOpened.Add(this, &KeltoUIController::ShowPanel);
  listening_ = true;
}

void KeltoUIController::OnDestroy() {
  if (auto* button = loginBttn.get()) platform::Tweens::Kill(*button);
  if (!listening_) return;
  KeltoManager::OnLoginRequest.Remove(this, &KeltoUIController::EnableLoadingButton);
  KeltoManager::OnLoginStateChanged.Remove(this, &KeltoUIController::RefreshLoginCard);
  KeltoManager::OnItemListFetch.Remove(this, &KeltoUIController::PlayerInfoLoadedEnableBagButton);
  GameManager::OnStartGame.Remove(this, &KeltoUIController::HidePanel);
  MenuUI::OnMenuOpened.Remove(this, &KeltoUIController::ShowPanel);
  listening_ = false;
}

// The limit is a float so that a part-filled page survives the division: 9 assets give 2.25,
// rounded up to 3 pages, 8 give 2 and 0 give none.
int KeltoUIController::PageCount(size_t count) {
  return static_cast<int>(std::ceil(static_cast<float>(count) / PAGINATION_ITEMS_LIMIT));
}

// Without a manager the count is 0, which PopulateInventoryGrid relies on to avoid touching a null
// manager.
size_t KeltoUIController::SelectedViewCount() const {
  const KeltoManager* m = managerKelto.get();
  if (!m) return 0;
  return currentView == KeltoUIControllerViewType::Items ? m->_userItems.size() : m->_userAvatars.size();
}

void KeltoUIController::BtnAnimation() {
  platform::GameObject* button = loginBttn.get();
  if (!button) return;
  platform::Tweens::Rotate(button->transform(), {0, 0, motion.wiggleAngle}, motion.wiggleDuration)
      .SetEase(platform::Ease::Shake)
      .SetLoops(2, platform::LoopType::PingPong)
      .SetUnscaled();
  // Logged in: the wiggle, and its repeat, stop for good.
  if (const KeltoManager* m = managerKelto.get(); m && m->isUserLoggedIn) platform::Tweens::Kill(*button);
}

// StartLogin sets LoggingIn before it raises the request, so RefreshLoginCard has already filled
// in the texts shown here.
void KeltoUIController::EnableLoadingButton() {
  if (auto* b = loginBttn.get()) b->SetActive(false);
  if (auto* b = loadingBttn.get()) b->SetActive(true);
}

// The login button shows only when logged out and the state card in every other state, so one
// replaces the other. Without a manager the state counts as logged out.
void KeltoUIController::RefreshLoginCard() {
  const KeltoManager* m = managerKelto.get();
  const LoginState state = m ? m->loginState : LoginState::LoggedOut;
  std::string label, detail;
  switch (state) {
    case LoginState::LoggedOut: break;
    case LoginState::LoggingIn:
      label = loginTexts.loggingIn;
      detail = loginTexts.cancel;
      break;
    case LoginState::Unavailable:
      label = loginTexts.unavailable;
      // The manager cannot be null here, as a missing one gives LoggedOut above.
      detail = m->loginProblem;
      break;
    case LoginState::Failed:
      label = loginTexts.failed;
      detail = loginTexts.retry;
      break;
    case LoginState::LoggedIn: label = loginTexts.loggedIn; break;
  }
  if (auto* b = loginBttn.get()) b->SetActive(state == LoginState::LoggedOut);
  if (auto* b = loadingBttn.get()) b->SetActive(state != LoginState::LoggedOut);
  if (auto* t = loadingLabel.get()) t->text = label;
  if (auto* t = loadingDetail.get()) t->text = detail;
}

// Unavailable and Failed both lead to a new attempt, so a player can try again once the cause is
// gone. When logged in, a press does nothing.
void KeltoUIController::LoginCardPressed() {
  KeltoManager* m = managerKelto.get();
  if (!m) return;
  if (m->loginState == LoginState::LoggingIn)
    m->CancelLogin();
  else if (m->loginState != LoginState::LoggedIn)
    m->StartLogin();
}

// The bag appears even for an empty list. maxPages is then 0, the page refresh returns early, and
// the grid is filled when the inventory opens.
void KeltoUIController::PlayerInfoLoadedEnableBagButton() {
  if (auto* group = loginCanvas.get()) group->gameObject().SetActive(false);
  platform::GameObject* bag = inventoryBttn.get();
  if (bag) bag->SetActive(true);
  currentPage = 0;
  maxPages = PageCount(SelectedViewCount());
  CycleBetweenInventoryPages(0);
  if (bag) {
    platform::Transform& t = bag->transform();
    // The scale is read before the tween starts because it is the size to end at; From then starts
    // the button at 0.75 of it by default.
    const platform::Vec3 scale = t.localScale();
    platform::Tweens::Scale(t, scale, motion.bagPopDuration)
        .From(scale * motion.bagPopFrom)
        .SetEase(platform::Ease::OutElastic)
        .SetUnscaled();
  }
}

// Pages count from 0 inside but from 1 for the player: page 0 of 3 reads "1 / 3".
void KeltoUIController::SetCounter(int page) {
  if (auto* counter = paginationCounterText.get())
    counter->text = std::to_string(page + 1) + " / " + std::to_string(maxPages);
}

// A step outside the pages changes nothing: with 3 pages, +1 on page 2 gives 3 and is refused.
// With no pages even 0 is refused, so callers that need an empty grid must fill it themselves. On
// page 2 of those three, the next arrow is hidden and the previous one shown.
void KeltoUIController::CycleBetweenInventoryPages(int delta) {
  const int p = currentPage + delta;
  if (p < 0 || p >= maxPages) return;
  currentPage = p;
  if (auto* next = nextPageArrow.get()) next->SetActive(p < maxPages - 1);
  if (auto* prev = prevPageArrow.get()) prev->SetActive(p > 0);
  SetCounter(p);
  PopulateInventoryGrid(p);
}

void KeltoUIController::ChangeViewType(bool isAvatar) {
  const KeltoUIControllerViewType view = isAvatar ? KeltoUIControllerViewType::Avatars : KeltoUIControllerViewType::Items;
  if (view == currentView) return;
  // The view has to change before the count is taken, since SelectedViewCount reads it. The page
  // returns to 0 because the other list may be shorter.
  currentView = view;
  maxPages = PageCount(SelectedViewCount());
  currentPage = 0;
  CycleBetweenInventoryPages(0);
  // Also when the new view is empty, which the cycle leaves alone: four locked buttons.
  PopulateInventoryGrid(currentPage);
}

// Fills the four slots from the page's first asset on. With 9 items, page 2 starts at index 8:
// slot 0 gets the last item, and at index 9 the count is passed, so slots 1 to 3 are locked.
void KeltoUIController::PopulateInventoryGrid(int page) {
  platform::Log::Info(std::string(ViewName(currentView)));
  const KeltoManager* m = managerKelto.get();
  const size_t count = SelectedViewCount();
  const size_t start = static_cast<size_t>(std::max(0, page)) * 4;
  for (size_t index = start; index < start + 4; ++index) {
    const size_t slot = index - start;
    if (index >= count) {
      for (size_t s = slot; s < 4; ++s)
        if (s < selectionButtons.size())
          if (auto* b = selectionButtons[s].get()) b->LockButton();
      return;
    }
    // A slot with no button set in the scene is passed over, and the remaining slots are still
    // filled.
    if (slot >= selectionButtons.size()) continue;
    KeltoInventorySelectionButton* b = selectionButtons[slot].get();
    if (!b) continue;
    if (currentView == KeltoUIControllerViewType::Items)
      b->InitializeButton(m->_userItems[index]);
    else
      b->InitializeButton(m->_userAvatars[index]);
  }
}

// Opens on the page and view last used, since closing resets neither. The grid is filled again on
// each opening, as its previews do not outlast the closed inventory.
void KeltoUIController::OpenInventory() {
  if (auto* group = inventoryCanvas.get()) group->gameObject().SetActive(true);
  if (auto* dim = duller.get())
    platform::Tweens::Tint(*dim, platform::Color(0, 0, 0, motion.dullerAlpha), motion.dullerDuration).SetUnscaled();
  if (auto* panel = inventoryPanelObject.get())
    platform::Tweens::Scale(panel->transform(), motion.panelPopTo, motion.panelPopDuration)
        .From(platform::Vec3(motion.panelPopFrom))
        .SetEase(platform::Ease::OutBack)
        .SetUnscaled();
  if (maxPages > 1) {
    SetCounter(currentPage);
    // Reopened on the last page, the next arrow would lead nowhere.
    if (auto* next = nextPageArrow.get()) next->SetActive(currentPage < maxPages - 1);
    if (auto* counter = paginationCounterText.get()) counter->gameObject().SetActive(true);
  }
  PopulateInventoryGrid(currentPage);
}

void KeltoUIController::CloseInventory() {
  if (auto* group = inventoryCanvas.get()) group->gameObject().SetActive(false);
  if (auto* dim = duller.get()) dim->color = platform::Color(0, 0, 0, 0);
}

void KeltoUIController::ToggleKeltoUIVisibility(bool isVisible) {
  if (auto* ui = keltoUI.get()) ui->SetActive(isVisible);
}

// Static, so it works with no controller at hand. The item is stored before the event, so a
// listener that reads equippedItem gets the new one. A null item is ignored and leaves the current
// one equipped; the same item again raises the event again.
void KeltoUIController::EquipItem(const ItemPtr& item) {
  if (!item) return;
  KeltoManager::LogInfo("Item equipped: " + item->ToString(), "EQUIP");
  equippedItem = item;
  OnEquippedItem.Raise(*item);
}

// Works as EquipItem does, but on its own field and event, so an avatar and an item can be
// equipped together.
void KeltoUIController::EquipAvatar(const AvatarPtr& avatar) {
  if (!avatar) return;
  KeltoManager::LogInfo("Avatar equipped: " + avatar->ToString(), "EQUIP");
  equippedAvatar = avatar;
  OnEquippedAvatar.Raise(*avatar);
}

}  // namespace tarnfell::identity
