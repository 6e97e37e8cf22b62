/*
 * Rewrites Base64url as padded standard Base64 and leaves validation to DecodeStandardBase64,
 * whose bytes become the string unchanged; "TQ" becomes "TQ==" and decodes to "M".
 */
#include "sdk/auth/base64_url_decoder.h"

#include "sdk/auth/convert.h"

namespace KeltoUtils {

std::string Base64UrlDecoder::ToBase64(std::string_view arg) {
  std::string s(arg);
  while (s.size() % 4 != 0) s += '=';
  for (char& c : s) {
    if (c == '_') c = '/';
    else if (c == '-') c = '+';
  }
  return s;
}

std::string Base64UrlDecoder::Base64UrlToUTF8(std::string_view str) {
  const auto bytes = DecodeStandardBase64(ToBase64(str));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace KeltoUtils
