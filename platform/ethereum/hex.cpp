/*
 * Converts bytes to prefixed lower-case hexadecimal text and back, two digits to a byte.
 */
#include "platform/ethereum/hex.h"

namespace platform::eth {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 + bytes.size() * 2);
  out += "0x";
  for (uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xf];
  }
  return out;
}

Bytes FromHex(std::string_view text) {
  std::string_view digits = text;
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    digits.remove_prefix(2);
  // An even count is what lets the loop read digits[i + 1] without a check of its own. Zero digits
  // pass, so an empty text and "0x" both give no bytes.
  if (digits.size() % 2 != 0)
    throw HexError("odd number of hexadecimal digits (" + std::to_string(digits.size()) + ")");
  Bytes out;
  out.reserve(digits.size() / 2);
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int hi = DigitValue(digits[i]);
    const int lo = DigitValue(digits[i + 1]);
    if (hi < 0 || lo < 0) {
      // The position counts from the start of text, prefix included: in "0x1g" the bad digit is
      // index 1 of digits, and the 2 removed characters make it 3.
      const size_t bad = hi < 0 ? i : i + 1;
      throw HexError("not a hexadecimal digit at " + std::to_string(bad + (text.size() - digits.size())));
    }
    out.push_back(static_cast<uint8_t>(hi << 4 | lo));
  }
  return out;
}

}  // namespace platform::eth
