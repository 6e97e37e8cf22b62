#pragma once
// The user named by a verified id token's payload: the first wallet's
// "public_key", "name", "email" and "profileImage", keys matched in any
// letter case; absent fields stay empty, other fields are ignored.

#include <stdexcept>

#include <nlohmann/json_fwd.hpp>

#include "kelto/error.h"
#include "sdk/auth/kelto_user.h"

namespace KeltoServices {

// A token that verified but whose payload is not what a login needs.
class TokenPayloadError : public kelto::Error {
 public:
  explicit TokenPayloadError(const std::string& message)
      : kelto::Error(kelto::ErrorKind::Malformed, "id token", message) {}
};

// Throws TokenPayloadError for a payload without a wallet or with a field
// of the wrong JSON type.
KeltoEntities::KeltoUser UserFromPayload(const nlohmann::json& payload);

}  // namespace KeltoServices
