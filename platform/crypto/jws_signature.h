#pragma once
// Signature checks of JSON Web Signatures (RFC 7515) against a JSON Web Key
// (RFC 7517), for the two algorithms we accept: ES256 (ECDSA P-256 with
// SHA-256, the signature as r || s) and RS256 (RSASSA-PKCS1-v1_5 with
// SHA-256, keys of 2048 bits or more). Every other algorithm is refused.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform::crypto {

// True when `signature` over `signingInput` verifies with `jwk` under `alg`.
// On false, `why` (when given) says what was wrong: an algorithm we refuse,
// a key of the wrong type or form, or a signature that does not verify.
bool VerifyJwsSignature(const nlohmann::json& jwk, std::string_view alg, std::string_view signingInput,
                        std::span<const uint8_t> signature, std::string* why = nullptr);

}  // namespace platform::crypto
