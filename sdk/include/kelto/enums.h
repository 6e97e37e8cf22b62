#pragma once
// The SDK's shared enumerations. A value's name is what goes on the wire:
// the asset-type segment of the legacy service's paths, and the event name
// sent to the analytics service.

#include <cstdint>
#include <string_view>

namespace KeltoEnums {

/// The kinds of asset token; the name is the legacy service's path segment.
enum class KeltoAssetType : int32_t { avatar = 0, item = 1, gem = 2 };

/// The usage actions reported to the analytics service, by event name.
enum class KeltoServicesAction : int32_t {
  user_login = 0,
  user_logout = 1,
  items_requested = 2,
  avatars_requested = 3,
  legacy_requested = 4,
  legacy_saved = 5,
};

/// The kinds of legacy record.
enum class LegacyRecordTypeEnum : int32_t { System = 0, Achievement = 1, Event = 2 };

/// "avatar", "item", "gem"; "" for a value outside the enumeration.
std::string_view ToString(KeltoAssetType type);
/// "user_login", ..., "legacy_saved"; "" for a value outside the enumeration.
std::string_view ToString(KeltoServicesAction action);
/// "System", "Achievement", "Event"; "" for a value outside the enumeration.
std::string_view ToString(LegacyRecordTypeEnum type);

}  // namespace KeltoEnums
