/*
 * Reads a login's user out of a payload by case-insensitive key lookup, separating fields that may
 * be missing from the wallet, which may not.
 */
#include "sdk/auth/token_user.h"

#include <nlohmann/json.hpp>

#include "platform/json/json_caseless.h"

namespace KeltoServices {
namespace {

using nlohmann::json;
using platform::json::FindCaseless;

std::string TextField(const json& object, std::string_view key) {
  const json* v = FindCaseless(object, key);
  // Absent and JSON null both give "", while a number or object throws.
  if (!v || v->is_null()) return "";
  if (!v->is_string()) throw TokenPayloadError("the token's \"" + std::string(key) + "\" is not a string");
  return v->get<std::string>();
}

}  // namespace

KeltoEntities::KeltoUser UserFromPayload(const json& payload) {
  const json* wallets = FindCaseless(payload, "wallets");
  // The emptiness test must precede [0], since indexing a const empty array is undefined.
  if (!wallets || !wallets->is_array() || wallets->empty() || !(*wallets)[0].is_object())
    throw TokenPayloadError("the token has no wallet");
  KeltoEntities::KeltoUser user;
  user.PublicKey = TextField((*wallets)[0], "public_key");
  user.Name = TextField(payload, "name");
  user.Email = TextField(payload, "email");
  user.ProfileImageUrl = TextField(payload, "profileImage");
  return user;
}

}  // namespace KeltoServices
