#include "sdk/services/asset_override.h"

#include <limits>

#include "platform/log/log.h"
#include "sdk/dna/html_color.h"

namespace KeltoServices {
namespace {

using KeltoEntities::DNA::FieldKind;

// Order and duplicates are kept as written. The first bad element ends the read, and the error
// names its place, such as "avatars"[2] for the third.
std::vector<int32_t> ReadIds(const nlohmann::ordered_json& a, const char* key) {
  if (!a.is_array()) throw OverrideFormatError(std::string("\"forced_assets\".\"") + key + "\" is not an array");
  std::vector<int32_t> ids;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto& v = a[i];
    // is_number_integer also holds for unsigned values, and get<int64_t> wraps those above the
    // signed range: 18446744073709551615 would read as -1 and pass the first test. The unsigned
    // test refuses it. A value such as 3.0 is a float and fails at once.
    const bool fits = (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                       v.get<int64_t>() <= std::numeric_limits<int32_t>::max()) &&
                      !(v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX));
    if (!fits)
      throw OverrideFormatError(std::string("\"forced_assets\".\"") + key + "\"[" + std::to_string(i) +
                                "] is not a 32-bit integer: " + v.dump());
    ids.push_back(static_cast<int32_t>(v.get<int64_t>()));
  }
  return ids;
}

const char* KindName(const nlohmann::json& v) {
  if (v.is_string()) return "text";
  if (v.is_boolean()) return "bool";
  // Must come before the is_number test, which is true for floats as well.
  if (v.is_number_float()) return "floating-point";
  if (v.is_number()) return "integer";
  return v.type_name();
}

const char* FieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "bool";
    case FieldKind::UInt: return "unsigned";
    case FieldKind::Text: return "text";
    case FieldKind::Color: return "colour";
  }
  return "?";
}

}  // namespace

AssetOverride ParseAssetOverride(std::string_view text) {
  // Ordered, so that property overrides apply in file order.
  const auto j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (j.is_discarded()) throw OverrideFormatError("not JSON");
  if (!j.is_object()) throw OverrideFormatError("not a JSON object");
  const auto& o = j;
  AssetOverride out;
  // A null counts as an absent key, here and for the keys below.
  if (const auto it = o.find("forced_assets"); it != o.end() && !it->is_null()) {
    if (!it->is_object()) throw OverrideFormatError("\"forced_assets\" is not an object");
    ForcedAssets f;
    if (const auto a = it->find("avatars"); a != it->end() && !a->is_null()) f.avatars = ReadIds(*a, "avatars");
    if (const auto a = it->find("items"); a != it->end() && !a->is_null()) f.items = ReadIds(*a, "items");
    // Set even when the object holds neither list, so a reader must still test `avatars` and
    // `items` separately.
    out.forced_assets = std::move(f);
  }
  for (const char* key : {"first_avatar_property_override", "first_item_property_override"}) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_object()) throw OverrideFormatError(std::string("\"") + key + "\" is not an object");
    PropertyOverrides props;
    // The assignment after this loop picks its target by comparing the key's text, so renaming a
    // key in the list above means renaming it there too.
    for (const auto& [name, value] : it->items()) props.emplace_back(name, nlohmann::json(value));
    (std::string_view(key) == "first_avatar_property_override" ? out.first_avatar_property_override
                                                                : out.first_item_property_override) = std::move(props);
  }
  return out;
}

void ApplyPropertyOverrides(KeltoEntities::DNA::KeltoDNARecord& record, const PropertyOverrides& overrides) {
  for (const auto& [name, value] : overrides) {
    auto slot = record.FindField(name);
    if (std::holds_alternative<std::monostate>(slot)) continue;
    const FieldKind kind = KeltoEntities::DNA::KindOf(slot);
    bool set = false;
    switch (kind) {
      case FieldKind::Text:
        if (value.is_string()) {
          *std::get<KeltoEntities::DNA::KeltoText*>(slot) = value.get<std::string>();
          set = true;
        }
        break;
      case FieldKind::Bool:
        if (value.is_boolean()) {
          *std::get<bool*>(slot) = value.get<bool>();
          set = true;
        }
        break;
      case FieldKind::UInt:
        if (value.is_number_unsigned() && value.get<uint64_t>() <= std::numeric_limits<uint32_t>::max()) {
          *std::get<uint32_t*>(slot) = static_cast<uint32_t>(value.get<uint64_t>());
          set = true;
        }
        break;
      case FieldKind::Color:
        if (value.is_string()) {
          // A colour text that does not parse leaves the field as it was.
          if (auto c = KeltoUtils::ParseHtmlColor(value.get<std::string>())) *std::get<kelto::Color*>(slot) = *c;
          set = true;
        }
        break;
    }
    if (!set)
      platform::Log::Warning(std::string("KeltoDebug: Override of \"") + name + "\" skipped: a " + KindName(value) +
                             " value does not suit a " + FieldKindName(kind) + " field");
  }
}

}  // namespace KeltoServices
