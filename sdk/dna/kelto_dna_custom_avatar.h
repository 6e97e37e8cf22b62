#pragma once
// The game's avatar record: the default avatar with the outfit keys, and a
// secondary colour of its own that takes the place of the inherited one.

#include "sdk/dna/kelto_dna_default_avatar.h"

namespace Tarnfell::KeltoIntegration {

class KeltoDNACustomAvatar : public KeltoEntities::DNA::KeltoDNADefaultAvatar {
 public:
  // Hides the base's field: the filter and the skinning use this one.
  kelto::Color secondary_color = kelto::Color::Clear();
  // Outfit keys; empty for none.
  KeltoEntities::DNA::KeltoText mask;
  KeltoEntities::DNA::KeltoText hat;

  static const KeltoEntities::DNA::FieldTable<KeltoDNACustomAvatar>& Fields();
  KELTO_RECORD_FIELD_ACCESS(KeltoDNACustomAvatar)
  std::string ToString() const override;
};

}  // namespace Tarnfell::KeltoIntegration
