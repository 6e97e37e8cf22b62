#pragma once
// The seam through which the player dresses its gun with the item equipped
// for the run. The identity integration sits above the player and supplies
// both sides: its skin component derives from GunSkin, and it points
// EquippedItems at its inventory's equipped item and change event. Until it
// does, no item is ever equipped and the player shows its default look.

#include <functional>

#include "platform/engine/engine.h"
#include "sdk/dna/kelto_dna_default_item.h"

namespace tarnfell {

using KeltoDNADefaultItem = KeltoEntities::DNA::KeltoDNADefaultItem;

class GunSkin : public platform::Component {
 public:
  // Shows `item`'s variant of the gun in its colours.
  virtual void UpdateSkin(const KeltoDNADefaultItem& item) = 0;
};

struct EquippedItems {
  // The item equipped for the run, or nullptr.
  static inline std::function<const KeltoDNADefaultItem*()> current;
  // Raised with the newly equipped item; the player listens while enabled.
  static inline platform::Event<const KeltoDNADefaultItem&>* onEquipped = nullptr;

  static const KeltoDNADefaultItem* Current() { return current ? current() : nullptr; }
};

}  // namespace tarnfell
