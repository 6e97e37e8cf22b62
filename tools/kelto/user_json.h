/*
 * Gives the commands that end with a user one JSON form to print, with the keys in the order
 * written here.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "sdk/auth/kelto_user.h"

namespace kelto {

// {"PublicKey": ..., "Name": ..., "Email": ..., "ProfileImageUrl": ...}
inline nlohmann::ordered_json UserJson(const KeltoEntities::KeltoUser& user) {
  return {{"PublicKey", user.PublicKey},
          {"Name", user.Name},
          {"Email", user.Email},
          {"ProfileImageUrl", user.ProfileImageUrl}};
}

}  // namespace kelto
