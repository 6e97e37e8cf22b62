#pragma once
// Conversions the token, the player address and the DNA decoding share.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kelto/error.h"

namespace KeltoUtils {

/// A text that is not in the form a conversion reads; the message names it.
class FormatError : public kelto::Error {
 public:
  /// An error with `message` as its text.
  explicit FormatError(const std::string& message)
      : kelto::Error(kelto::ErrorKind::Malformed, "KeltoUtils::Convert", message) {}
};

/// A character missing from the hexadecimal digit table.
class KeyNotFoundError : public kelto::Error {
 public:
  /// An error with `message` as its text.
  explicit KeyNotFoundError(const std::string& message)
      : kelto::Error(kelto::ErrorKind::Malformed, "KeltoUtils::Convert", message) {}
};

/// Conversions of texts to bytes and bits.
struct Convert {
  /// The bytes of a Base64url text (RFC 4648 section 5), padding optional. A
  /// length of 4k + 1 fails with the whole input as the message.
  static std::vector<uint8_t> DecodeBase64(std::string_view text);
  /// The bytes of a hexadecimal text, after an optional "0x"; an odd digit
  /// count makes the first digit a byte of its own. Empty gives no bytes.
  static std::vector<uint8_t> HexToByteArray(std::string_view value);
  /// One hexadecimal digit's worth, shifted left by `shift` and cut to a byte.
  /// Fails with "Character '{c}' at index '{index}' is not valid alphanumeric
  /// character.".
  static uint8_t FromCharacterToByte(char character, int index, int shift = 0);
  /// Four "0"/"1" characters per digit, most significant first. A character
  /// outside 0-9, a-f, A-F throws KeyNotFoundError.
  static std::string HexStringToBinary(std::string_view hex);
};

/// Standard Base64 (RFC 4648 section 4) with padding.
std::string EncodeBase64(std::string_view bytes);
/// Strict standard Base64 decoding; throws FormatError naming the fault.
std::vector<uint8_t> DecodeStandardBase64(std::string_view text);

}  // namespace KeltoUtils
