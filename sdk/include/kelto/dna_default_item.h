#pragma once
// The SDK's default item record, filled from a DNA by a filter.

#include "kelto/dna_record.h"

namespace KeltoEntities::DNA {

/// The default item record; each field is filled by the filter rule of the
/// same name.
class KeltoDNADefaultItem : public KeltoDNARecord {
 public:
  kelto::Color primary_color = kelto::Color::Clear();    ///< a Color rule
  kelto::Color secondary_color = kelto::Color::Clear();  ///< a Color rule
  KeltoText classical_element;                               ///< a Map rule's key
  uint32_t damage_nd = 0;                                    ///< an Int rule
  uint32_t range_nd = 0;                                     ///< an Int rule
  uint32_t power_nd = 0;                                     ///< an Int rule
  uint32_t magical_exp = 0;                                  ///< an Int rule
  KeltoText weapon_material;                                 ///< a Map rule's key

  /// The fields a filter can fill, by name.
  static const FieldTable<KeltoDNADefaultItem>& Fields();
  KELTO_RECORD_FIELD_ACCESS(KeltoDNADefaultItem)
  /// Every field as "name: value", joined by " | ".
  std::string ToString() const override;
};

}  // namespace KeltoEntities::DNA
