/*
 * Derives an address from a key's hex text, turning key errors into the same FormatError that bad
 * hexadecimal raises.
 */
#include "sdk/auth/player_address.h"

#include "platform/crypto/player_address.h"
#include "sdk/auth/convert.h"

namespace KeltoUtils {

std::string PlayerAddress(std::string_view publicKeyHex) {
  const auto bytes = Convert::HexToByteArray(publicKeyHex);
  try {
    return platform::crypto::AddressOfPublicKey(bytes);
  } catch (const platform::crypto::KeyError& e) {
    throw FormatError(std::string("public key: ") + e.what());
  }
}

}  // namespace KeltoUtils
