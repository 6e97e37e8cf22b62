// The browser build's signature, public-key and hash entry points. They
// serve only the Kelto login, which this build does not carry yet, so each
// says so instead of answering.

#include <nlohmann/json.hpp>

#include "platform/crypto/jws_signature.h"
#include "platform/crypto/player_address.h"

namespace platform::crypto {
namespace {

constexpr const char* kNotHere = "not in the web build: login is not available in the web build";

}  // namespace

bool VerifyJwsSignature(const nlohmann::json&, std::string_view, std::string_view, std::span<const uint8_t>,
                        std::string* why) {
  if (why) *why = std::string("signature checks are ") + kNotHere;
  return false;
}

std::array<uint8_t, 32> Keccak256(std::span<const uint8_t>) {
  throw std::runtime_error(std::string("Keccak-256 is ") + kNotHere);
}

std::optional<std::array<uint8_t, 64>> UncompressedPoint(std::span<const uint8_t>) { return std::nullopt; }

std::string ChecksumAddress(std::span<const uint8_t, 20>) {
  throw std::runtime_error(std::string("player addresses are ") + kNotHere);
}

std::string AddressOfPublicKey(std::span<const uint8_t>) {
  throw KeyError(std::string("player addresses are ") + kNotHere);
}

}  // namespace platform::crypto
