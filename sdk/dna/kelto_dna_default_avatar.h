#pragma once
// The SDK's default avatar record, filled from a DNA by a filter.

#include "sdk/dna/field_table.h"

namespace KeltoEntities::DNA {

class KeltoDNADefaultAvatar : public KeltoDNARecord {
 public:
  bool sex_bio = false;
  bool body_strength = false;
  bool body_type = false;
  KeltoText human_skin_color;
  KeltoText human_hair_color;
  KeltoText human_eye_color;
  KeltoText hair_styles;
  platform::Color primary_color = platform::Color::Clear();
  platform::Color secondary_color = platform::Color::Clear();

  static const FieldTable<KeltoDNADefaultAvatar>& Fields();
  KELTO_RECORD_FIELD_ACCESS(KeltoDNADefaultAvatar)
  // "sex_bio: False | body_strength: False | human_skin_color:  | ..." (body_type is left out).
  std::string ToString() const override;

 protected:
  // The text up to and including "hair_styles: <value> | ".
  std::string AttributeText() const;
};

}  // namespace KeltoEntities::DNA
