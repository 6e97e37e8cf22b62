#pragma once
// The player address by which the SDK names a user to the contracts, the
// legacy service and the analytics service.

#include <string>
#include <string_view>

namespace KeltoUtils {

// "0x" and 40 digits in EIP-55 case, from a compressed or uncompressed SEC
// public key in hexadecimal (HexToByteArray). Throws FormatError for a text
// that is not hexadecimal or not a secp256k1 public key.
std::string PlayerAddress(std::string_view publicKeyHex);

}  // namespace KeltoUtils
