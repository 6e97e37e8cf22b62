#pragma once
// The asset override file: token ids to force to the front of fetched lists
// and field values to write into the first record of each list.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "kelto/error.h"
#include "sdk/dna/field_table.h"

namespace KeltoServices {

class OverrideFormatError : public kelto::Error {
 public:
  explicit OverrideFormatError(const std::string& message)
      : kelto::Error(kelto::ErrorKind::Malformed, "asset override file", message) {}
};

struct ForcedAssets {
  std::optional<std::vector<int32_t>> avatars;
  std::optional<std::vector<int32_t>> items;
};

// Field name to value, in file order.
using PropertyOverrides = std::vector<std::pair<std::string, nlohmann::json>>;

struct AssetOverride {
  std::optional<ForcedAssets> forced_assets;
  std::optional<PropertyOverrides> first_avatar_property_override;
  std::optional<PropertyOverrides> first_item_property_override;
};

// Reads an override file. Every key is optional; unknown keys are ignored.
// Throws OverrideFormatError naming the key when the text is not a JSON
// object, a present key holds the wrong kind, or a forced id is not a 32-bit
// signed integer.
AssetOverride ParseAssetOverride(std::string_view text);

// Writes each (name, value) into the record's field of that exact name, on
// its run-time type: a string for a text field, a bool for a bool, a whole
// number from 0 to 2^32 - 1 for an unsigned field, and an HTML colour text
// for a colour (one that does not parse leaves the field). A name with no
// field is skipped; a value of a kind that does not suit its field is skipped
// with a warning.
void ApplyPropertyOverrides(KeltoEntities::DNA::KeltoDNARecord& record, const PropertyOverrides& overrides);

}  // namespace KeltoServices
