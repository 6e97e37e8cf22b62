// The asset override file reader, and applying what it read to both kinds of
// record: any text is an override or an OverrideFormatError.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log/log.h"
#include "sdk/dna/kelto_dna_custom_avatar.h"
#include "sdk/dna/kelto_dna_default_item.h"
#include "sdk/services/asset_override.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::Log::SetStderrLevel(platform::LogLevel::Error);
    return true;
  }();
  (void)quiet;
  KeltoServices::AssetOverride o;
  try {
    o = KeltoServices::ParseAssetOverride(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const KeltoServices::OverrideFormatError&) {
    return 0;
  }
  Tarnfell::KeltoIntegration::KeltoDNACustomAvatar avatar;
  KeltoEntities::DNA::KeltoDNADefaultItem item;
  if (o.first_avatar_property_override) KeltoServices::ApplyPropertyOverrides(avatar, *o.first_avatar_property_override);
  if (o.first_item_property_override) KeltoServices::ApplyPropertyOverrides(item, *o.first_item_property_override);
  return 0;
}
