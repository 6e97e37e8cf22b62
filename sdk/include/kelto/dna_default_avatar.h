#pragma once
// The SDK's default avatar record, filled from a DNA by a filter.

#include "kelto/dna_record.h"

namespace KeltoEntities::DNA {

/// The default avatar record; each field is filled by the filter rule of
/// the same name.
class KeltoDNADefaultAvatar : public KeltoDNARecord {
 public:
  bool sex_bio = false;                                      ///< a Bool rule
  bool body_strength = false;                                ///< a Bool rule
  bool body_type = false;                                    ///< a Bool rule
  KeltoText human_skin_color;                                ///< a Map rule's key
  KeltoText human_hair_color;                                ///< a Map rule's key
  KeltoText human_eye_color;                                 ///< a Map rule's key
  KeltoText hair_styles;                                     ///< a Map rule's key
  kelto::Color primary_color = kelto::Color::Clear();    ///< a Color rule
  kelto::Color secondary_color = kelto::Color::Clear();  ///< a Color rule

  /// The fields a filter can fill, by name.
  static const FieldTable<KeltoDNADefaultAvatar>& Fields();
  KELTO_RECORD_FIELD_ACCESS(KeltoDNADefaultAvatar)
  /// "sex_bio: False | body_strength: False | human_skin_color:  | ..." (body_type is left out).
  std::string ToString() const override;

 protected:
  /// The text up to and including "hair_styles: <value> | ".
  std::string AttributeText() const;
};

}  // namespace KeltoEntities::DNA
