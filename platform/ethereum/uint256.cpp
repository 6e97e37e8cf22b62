/*
 * Converts uint256 values to and from 32-byte words and decimal text.
 */
#include "platform/ethereum/uint256.h"

#include <stdexcept>

namespace platform::eth {

Word ToWord(const uint256& value) {
  Word w{};
  uint256 v = value;
  // Fills from the last byte back: 258 puts 2 in w[31] and 1 in w[30].
  for (int i = 31; i >= 0; --i) {
    w[static_cast<size_t>(i)] = static_cast<uint8_t>(v & 0xff);
    v >>= 8;
  }
  return w;
}

uint256 FromWord(std::span<const uint8_t, 32> word) {
  uint256 v = 0;
  for (uint8_t b : word) v = (v << 8) | b;
  return v;
}

std::string ToDecimal(const uint256& value) {
  // The loop below yields no digits for zero.
  if (value == 0) return "0";
  std::string digits;
  uint256 v = value;
  while (v != 0) {
    digits += static_cast<char>('0' + static_cast<unsigned>(v % 10));
    v /= 10;
  }
  // Digits were gathered lowest first, so 120 is held as "021" until reversed here.
  return {digits.rbegin(), digits.rend()};
}

uint256 ParseDecimal(std::string_view text) {
  if (text.empty()) throw std::invalid_argument("empty decimal number");
  // 2^256 - 1 has 78 digits; accumulate in a wider type to catch overflow.
  using wide = boost::multiprecision::uint512_t;
  wide v = 0;
  const wide max = wide(std::numeric_limits<uint256>::max());
  for (char c : text) {
    if (c < '0' || c > '9')
      throw std::invalid_argument("not a decimal number: \"" + std::string(text) + "\"");
    v = v * 10 + static_cast<unsigned>(c - '0');
    // Tested after each digit, so v is at most ten times max plus 9 here and cannot overflow 512
    // bits, however long the text.
    if (v > max) throw std::invalid_argument("number above 2^256 - 1: " + std::string(text));
  }
  return static_cast<uint256>(v);
}

}  // namespace platform::eth
