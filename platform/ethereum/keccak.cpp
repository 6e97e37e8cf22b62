/*
 * Hashes bytes or text with the crypto module's Keccak-256, and takes function selectors and event
 * topics from a signature's hash.
 */
#include "platform/ethereum/keccak.h"

#include <algorithm>

#include "platform/crypto/player_address.h"

namespace platform::eth {

std::array<uint8_t, 32> Keccak256(std::span<const uint8_t> data) { return platform::crypto::Keccak256(data); }

std::array<uint8_t, 32> Keccak256(std::string_view text) {
  // Views the characters in place as bytes, which selects the other overload; no terminator is
  // hashed.
  return Keccak256(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::array<uint8_t, 4> FunctionSelector(std::string_view signature) {
  const auto h = Keccak256(signature);
  std::array<uint8_t, 4> out{};
  std::copy_n(h.begin(), 4, out.begin());
  return out;
}

std::array<uint8_t, 32> EventTopic(std::string_view signature) { return Keccak256(signature); }

}  // namespace platform::eth
