/*
 * Fills, locks and highlights one inventory slot and renders its preview. InitializeButton stores
 * the asset, SetButtonRenderTexture takes a pooled copy and aims its camera at this button's
 * texture, and the copy is then dressed with the asset. A click hands the asset to
 * KeltoUIController, whose equip events lead to UpdateButtonSelection and the background colour.
 * isItem decides which of the two asset pointers a click or a highlight looks at.
 */
#include "game/identity/kelto_inventory_selection_button.h"

#include <string>

#include "game/flow/pool_hub.h"
#include "game/identity/player_avatar_character.h"
#include "game/identity/skin_manager.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"

namespace tarnfell::identity {
namespace {

// A layer belongs to a single object, so the whole tree is walked; a child left on another layer
// would not pass the preview camera's mask.
void SetLayerRecursively(platform::GameObject& o, int layer) {
  o.SetLayer(layer);
  for (platform::Transform* child : o.transform().children()) SetLayerRecursively(child->gameObject(), layer);
}

// Accepts null, so callers can pass a handle's get() without testing it first.
platform::Transform* ParentOf(const platform::Component* c) {
  return c ? c->transform().parent() : nullptr;
}

}  // namespace

KeltoInventorySelectionButton::KeltoInventorySelectionButton() = default;
KeltoInventorySelectionButton::~KeltoInventorySelectionButton() = default;

void KeltoInventorySelectionButton::Awake() {
  backgroundImage = GetComponent<platform::Image>();
  texture = std::make_shared<platform::RenderTexture>(textureSize, textureSize);
  if (auto* button = GetComponent<platform::Button>())
    button->onClick.Add(this, &KeltoInventorySelectionButton::SelectCurrentItem);
  // The cast says which of the two UpdateButtonSelection overloads is meant; OnDestroy has to name
  // the same one to remove it.
  KeltoUIController::OnEquippedItem.Add(
      this, static_cast<void (KeltoInventorySelectionButton::*)(const KeltoDNADefaultItem&)>(
                &KeltoInventorySelectionButton::UpdateButtonSelection));
  KeltoUIController::OnEquippedAvatar.Add(
      this, static_cast<void (KeltoInventorySelectionButton::*)(const KeltoDNACustomAvatar&)>(
                &KeltoInventorySelectionButton::UpdateButtonSelection));
  listening_ = true;
}

void KeltoInventorySelectionButton::OnDestroy() {
  // The flag is set at the end of Awake, so a button destroyed before that has no subscriptions to
  // take back.
  if (!listening_) return;
  KeltoUIController::OnEquippedItem.Remove(
      this, static_cast<void (KeltoInventorySelectionButton::*)(const KeltoDNADefaultItem&)>(
                &KeltoInventorySelectionButton::UpdateButtonSelection));
  KeltoUIController::OnEquippedAvatar.Remove(
      this, static_cast<void (KeltoInventorySelectionButton::*)(const KeltoDNACustomAvatar&)>(
                &KeltoInventorySelectionButton::UpdateButtonSelection));
  listening_ = false;
}

void KeltoInventorySelectionButton::OnDisable() {
  // The copy goes back to its pool; the camera is remembered.
  if (auto* camera = cachedCamerPreview.get()) camera->gameObject().SetActive(false);
}

platform::GameObject* KeltoInventorySelectionButton::SetButtonRenderTexture(const platform::Prefab& modelToRender,
                                                                            platform::Transform* parent,
                                                                            KeltoUIControllerViewType view) {
  // The earlier copy is switched off before another is taken, so a refill does not leave two
  // cameras drawing into the same texture.
  if (auto* camera = cachedCamerPreview.get()) camera->gameObject().SetActive(false);
  platform::GameObject* copy =
      core::PoolHub::GetFromPool(modelToRender, core::PoolKey::Value(view), 4, true).get();
  if (!copy) return nullptr;
  copy->transform().SetParent(parent, false);
  auto* camera = copy->GetComponent<platform::Camera>();
  // A camera is added only when the copy has none, so a reused copy does not gather several.
  if (!camera) camera = &copy->AddComponent<platform::Camera>();
  cachedCamerPreview = camera;
  // NaN marks a height not taken yet. With the defaults the first button gets 60 and the second
  // 110; a refill skips this step and keeps the height.
  if (std::isnan(buttonYRenderPosition)) {
    lastY += previewSpacing;
    buttonYRenderPosition = lastY;
  }
  copy->transform().SetLocalPosition({0, buttonYRenderPosition, 0});
  SetLayerRecursively(*copy, previewLayer);
  // The mask holds a single bit: layer 8 gives 1u << 8, which is 256. The & 31 keeps the shift
  // within 32 bits, beyond which it would be undefined.
  camera->cullingMask = 1u << (previewLayer & 31);
  camera->targetTexture = texture;
  // Comes after position, layer, mask and target, so a copy handed out inactive does not start
  // drawing with settings left from another button.
  copy->SetActive(true);
  if (auto* image = renderImage.get()) image->texture = texture;
  return copy;
}

// The preview is optional: without a controller, an avatar or an active button, the slot is still
// assigned, unlocked and checked for its highlight.
void KeltoInventorySelectionButton::InitializeButton(const AvatarPtr& avatar) {
  isItem = false;
  assignedAvatar = avatar;
  const KeltoUIController* controller = KeltoUIController::Instance();
  // A closed inventory takes no preview: its camera would have no texture
  // yet. Opening fills the grid again.
  if (controller && avatar && isActiveAndEnabled()) {
    platform::GameObject* copy = SetButtonRenderTexture(
        controller->modelToAvatarPrefab, ParentOf(controller->modelToAvatarButton.get()),
        KeltoUIControllerViewType::Avatars);
    if (auto* character = copy ? copy->GetComponent<PlayerAvatarCharacter>() : nullptr) character->SetupSkin(*avatar);
  }
  if (auto* locked = lockedArea.get()) locked->SetActive(false);
  if (auto* area = itemArea.get()) area->SetActive(true);
  // The equip event may have been raised before this slot was filled, so the highlight is worked
  // out from the avatar equipped now. With none equipped the background keeps its colour.
  if (const AvatarPtr& equipped = KeltoUIController::equippedAvatar) UpdateButtonSelection(*equipped);
}

void KeltoInventorySelectionButton::InitializeButton(const ItemPtr& item) {
  isItem = true;
  assignedItem = item;
  const KeltoUIController* controller = KeltoUIController::Instance();
  const SkinManager* templateSkin = controller ? controller->keltoSkinUITemplate.get() : nullptr;
  platform::Log::Debug("-=-=-=->" + (templateSkin ? templateSkin->gameObject().name() : std::string("(none)")));
  platform::Log::Debug("-=-=-=->" + std::string(templateSkin ? "SkinManager" : "(no SkinManager)"));
  platform::Log::Debug("-=-=-=->" + (item ? item->ToString() : std::string("(no item)")));
  if (controller && item && isActiveAndEnabled()) {
    // The copy gets the parent of the controller's template skin, so it becomes a sibling of the
    // template and not its child.
    platform::GameObject* copy = SetButtonRenderTexture(controller->keltoSkinUIPrefab, ParentOf(templateSkin),
                                                        KeltoUIControllerViewType::Items);
    platform::Log::Debug("==========>" + (copy ? copy->name() : std::string("(none)")));
    if (auto* skin = copy ? copy->GetComponent<SkinManager>() : nullptr) skin->UpdateSkin(*item);
  }
  if (auto* locked = lockedArea.get()) locked->SetActive(false);
  if (auto* area = itemArea.get()) area->SetActive(true);
  if (const ItemPtr& equipped = KeltoUIController::equippedItem) UpdateButtonSelection(*equipped);
}

// Both assets are dropped because SelectCurrentItem tests them to tell a locked slot. The camera
// handle is cleared after its copy is switched off, so a later OnDisable or refill cannot switch
// off a copy the pool has since given to another button.
void KeltoInventorySelectionButton::LockButton() {
  assignedItem.reset();
  assignedAvatar.reset();
  if (auto* locked = lockedArea.get()) locked->SetActive(true);
  if (auto* area = itemArea.get()) area->SetActive(false);
  if (auto* camera = cachedCamerPreview.get()) camera->gameObject().SetActive(false);
  cachedCamerPreview.Reset();
}

void KeltoInventorySelectionButton::SelectCurrentItem() {
  if (!assignedItem && !assignedAvatar) return;
  if (isItem)
    KeltoUIController::EquipItem(assignedItem);
  else
    KeltoUIController::EquipAvatar(assignedAvatar);
}

void KeltoInventorySelectionButton::Highlight(bool selected) {
  const KeltoUIController* controller = KeltoUIController::Instance();
  // The selection colour lives on the controller, so without one even a selected button turns
  // white.
  if (auto* background = backgroundImage.get())
    background->color = selected && controller ? controller->selectedButtonColor : platform::Color::White();
}

// Each kind's highlight is the business of the buttons showing that kind.
void KeltoInventorySelectionButton::UpdateButtonSelection(const KeltoDNADefaultItem& item) {
  // Items are compared by address and not by content, so an equal item held in another object does
  // not light this slot.
  if (isItem) Highlight(assignedItem && assignedItem.get() == &item);
}

void KeltoInventorySelectionButton::UpdateButtonSelection(const KeltoDNACustomAvatar& avatar) {
  if (!isItem) Highlight(assignedAvatar && assignedAvatar.get() == &avatar);
}

}  // namespace tarnfell::identity
