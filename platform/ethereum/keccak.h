#pragma once
// Keccak-256 (the original padding Ethereum uses, not SHA3-256), function
// selectors and event topics.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform::eth {

std::array<uint8_t, 32> Keccak256(std::span<const uint8_t> data);
std::array<uint8_t, 32> Keccak256(std::string_view text);

// The first four bytes of the hash of a canonical signature such as
// "balanceOf(address)".
std::array<uint8_t, 4> FunctionSelector(std::string_view signature);
// The whole hash of an event's canonical signature, its first log topic.
std::array<uint8_t, 32> EventTopic(std::string_view signature);

}  // namespace platform::eth
