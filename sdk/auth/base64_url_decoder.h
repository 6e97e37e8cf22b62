#pragma once
// Base64url (RFC 4648 section 5) to standard Base64 and to text.

#include <string>
#include <string_view>

namespace KeltoUtils {

struct Base64UrlDecoder {
  // Pads with "=" to a multiple of 4, then maps "_" to "/" and "-" to "+".
  static std::string ToBase64(std::string_view arg);
  // The UTF-8 text a Base64url text encodes; throws FormatError when the
  // result of ToBase64 is not valid Base64 (a length of 4k + 1, say).
  static std::string Base64UrlToUTF8(std::string_view str);
};

}  // namespace KeltoUtils
