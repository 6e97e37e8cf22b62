/*
 * Turns 20-byte addresses into EIP-55 text and back. Both directions share ApplyChecksum: one
 * applies it to fresh digits, the other recomputes it from the lower-cased input to verify
 * mixed-case text.
 */
#include "platform/ethereum/address.h"

#include "platform/ethereum/hex.h"
#include "platform/ethereum/keccak.h"

namespace platform::eth {
namespace {

// EIP-55: a letter is upper case when the matching nibble of the hash of
// the lower-case digits is 8 or more.
std::string ApplyChecksum(const std::string& lowerDigits) {
  const auto hash = Keccak256(lowerDigits);
  std::string out = "0x";
  for (size_t i = 0; i < lowerDigits.size(); ++i) {
    char c = lowerDigits[i];
    // Each hash byte serves two digits, high half first: digit 4 uses the high half of hash[2],
    // digit 5 the low half.
    const uint8_t nibble = (i % 2 == 0) ? hash[i / 2] >> 4 : hash[i / 2] & 0xf;
    if (c >= 'a' && c <= 'f' && nibble >= 8) c = static_cast<char>(c - 'a' + 'A');
    out += c;
  }
  return out;
}

}  // namespace

std::string ChecksumAddress(const AddressBytes& address) {
  return ApplyChecksum(ToHex(address).substr(2));
}

AddressBytes ParseAddress(std::string_view text) {
  if (text.size() != 42 || text[0] != '0' || text[1] != 'x')
    throw AddressError("not an address (\"0x\" and 40 hexadecimal digits): \"" + std::string(text) + "\"");
  std::string lower;
  bool hasLower = false, hasUpper = false;
  for (char c : text.substr(2)) {
    if (c >= 'a' && c <= 'f') hasLower = true;
    if (c >= 'A' && c <= 'F') hasUpper = true;
    lower += (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  Bytes bytes;
  try {
    bytes = FromHex(lower);
  } catch (const HexError&) {
    throw AddressError("not an address (bad hexadecimal digit): \"" + std::string(text) + "\"");
  }
  // Text in a single letter case carries no checksum, so only mixed case is compared.
  // ApplyChecksum adds the "0x", hence the comparison with the whole text.
  if (hasLower && hasUpper && ApplyChecksum(lower) != text)
    throw AddressError("address with a wrong EIP-55 checksum: \"" + std::string(text) + "\"");
  AddressBytes out{};
  std::copy(bytes.begin(), bytes.end(), out.begin());
  return out;
}

}  // namespace platform::eth
