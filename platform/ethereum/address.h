#pragma once
// Ethereum addresses: 20 bytes written "0x" and 40 hexadecimal digits, with
// the EIP-55 checksum letter case.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::eth {

using AddressBytes = std::array<uint8_t, 20>;

class AddressError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// "0x" and 40 digits in EIP-55 case.
std::string ChecksumAddress(const AddressBytes& address);
// Accepts all lower case, all upper case, or the correct EIP-55 mixed case;
// throws AddressError otherwise (wrong length, bad digit, bad checksum).
AddressBytes ParseAddress(std::string_view text);

}  // namespace platform::eth
