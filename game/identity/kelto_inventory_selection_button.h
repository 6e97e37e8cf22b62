#pragma once
// One slot of the inventory grid. It shows an asset as a live 3D preview: a
// copy of the controller's preview model, dressed with the asset, seen by
// the copy's own camera into this button's own texture. Each button keeps
// its own layer, and its camera draws only that layer, so it sees only its
// own copy; each also keeps the preview height it took first. A button in a
// closed inventory shows its asset's data only; the preview comes when the
// inventory opens and fills the grid.
//
// Timing:
//   Awake      takes its background image, makes its texture, listens to its
//              own click and to the equip events (until destroyed).
//   OnDisable  (the inventory closing) gives its preview copy back; the next
//              fill takes one again.

#include <cmath>
#include <limits>

#include "game/identity/kelto_manager.h"
#include "game/identity/kelto_ui_controller.h"
#include "platform/engine/engine.h"
#include "platform/render/render_texture.h"
#include "platform/resources/tuning_table.h"

namespace platform {
class Camera;
class Image;
class RawImage;
}  // namespace platform

namespace tarnfell::identity {

// "KeltoInventorySelectionButton": the preview's texture size.
struct SlotTextureFields {
  int textureSize = 500;  // pixels a side

  static const platform::TuningTable<SlotTextureFields>& Tuning() {
    static const platform::TuningTable<SlotTextureFields> table(
        "slot texture", {{"textureSize", &SlotTextureFields::textureSize, {{1, 8192}}}});
    return table;
  }
};

class KeltoInventorySelectionButton : public platform::Component, public SlotTextureFields {
 public:
  KeltoInventorySelectionButton();
  ~KeltoInventorySelectionButton() override;

  ItemPtr assignedItem;
  AvatarPtr assignedAvatar;
  // ---- Scene-set ----
  platform::Handle<platform::GameObject> itemArea;    // shown for an asset
  platform::Handle<platform::GameObject> lockedArea;  // shown for an empty slot
  platform::Handle<platform::RawImage> renderImage;
  int previewLayer = 8;        // the layer of this button's preview copy

  platform::RenderTexturePtr texture;  // made on creation, with a depth buffer
  platform::Handle<platform::Camera> cachedCamerPreview;
  platform::Handle<platform::Image> backgroundImage;
  bool isItem = true;

  // The height handed to the last button that took one; the first gets
  // 10 + spacing, the next 10 + 2 spacings, and so on.
  static inline float lastY = 10.0f;
  static inline float previewSpacing = 50.0f;
  // This button's preview height, fixed on first use.
  float buttonYRenderPosition = std::numeric_limits<float>::quiet_NaN();

  virtual void InitializeButton(const AvatarPtr& avatar);
  virtual void InitializeButton(const ItemPtr& item);
  virtual void LockButton();

  // The click: equips the asset shown; a locked button equips nothing.
  void SelectCurrentItem();
  void UpdateButtonSelection(const KeltoDNADefaultItem& item);
  void UpdateButtonSelection(const KeltoDNACustomAvatar& avatar);
  // A fresh preview copy of `modelToRender` (from the pool of `view`) under
  // `parent`, at this button's height, drawn into this button's texture.
  platform::GameObject* SetButtonRenderTexture(const platform::Prefab& modelToRender, platform::Transform* parent,
                                               KeltoUIControllerViewType view);

  // Tests only.
  static void ResetStaticsForTests() {
    lastY = 10.0f;
    previewSpacing = 50.0f;
  }

 private:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Highlight(bool selected);

  bool listening_ = false;
};

}  // namespace tarnfell::identity
