#pragma once
// The ABI's uint256, held in Boost.Multiprecision, with big-endian word
// conversions.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include <boost/multiprecision/cpp_int.hpp>

namespace platform::eth {

using uint256 = boost::multiprecision::uint256_t;

// One 32-byte ABI word, most significant byte first.
using Word = std::array<uint8_t, 32>;

Word ToWord(const uint256& value);
uint256 FromWord(std::span<const uint8_t, 32> word);
std::string ToDecimal(const uint256& value);
// Parses decimal digits only; throws std::invalid_argument on anything else
// or on a value above 2^256 - 1.
uint256 ParseDecimal(std::string_view text);

}  // namespace platform::eth
