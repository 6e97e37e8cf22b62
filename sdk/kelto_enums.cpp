/*
 * Maps each enumeration value to its exact name by a switch; the texts leave the program, so
 * changing one changes what the services receive.
 */
#include "sdk/kelto_enums.h"

namespace KeltoEnums {

std::string_view ToString(KeltoAssetType type) {
  switch (type) {
    case KeltoAssetType::avatar: return "avatar";
    case KeltoAssetType::item: return "item";
    case KeltoAssetType::gem: return "gem";
  }
  // Reached only by a number cast to the type. Without a default case, a compiler that checks enum
  // switches can point out a new value that has no name here.
  return "";
}

std::string_view ToString(KeltoServicesAction action) {
  switch (action) {
    case KeltoServicesAction::user_login: return "user_login";
    case KeltoServicesAction::user_logout: return "user_logout";
    case KeltoServicesAction::items_requested: return "items_requested";
    case KeltoServicesAction::avatars_requested: return "avatars_requested";
    case KeltoServicesAction::legacy_requested: return "legacy_requested";
    case KeltoServicesAction::legacy_saved: return "legacy_saved";
  }
  return "";
}

std::string_view ToString(LegacyRecordTypeEnum type) {
  switch (type) {
    case LegacyRecordTypeEnum::System: return "System";
    case LegacyRecordTypeEnum::Achievement: return "Achievement";
    case LegacyRecordTypeEnum::Event: return "Event";
  }
  return "";
}

}  // namespace KeltoEnums
