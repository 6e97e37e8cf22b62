#pragma once
// The SDK's default item record, filled from a DNA by a filter.

#include "sdk/dna/field_table.h"

namespace KeltoEntities::DNA {

class KeltoDNADefaultItem : public KeltoDNARecord {
 public:
  platform::Color primary_color = platform::Color::Clear();
  platform::Color secondary_color = platform::Color::Clear();
  KeltoText classical_element;
  uint32_t damage_nd = 0;
  uint32_t range_nd = 0;
  uint32_t power_nd = 0;
  uint32_t magical_exp = 0;
  KeltoText weapon_material;

  static const FieldTable<KeltoDNADefaultItem>& Fields();
  KELTO_RECORD_FIELD_ACCESS(KeltoDNADefaultItem)
  std::string ToString() const override;
};

}  // namespace KeltoEntities::DNA
