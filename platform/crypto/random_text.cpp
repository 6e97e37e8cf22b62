/*
 * Turns bytes from libsodium's random generator into hexadecimal text, starting the library on the
 * first call.
 */
#include "platform/crypto/random_text.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace platform::crypto {

std::string RandomHex(size_t bytes) {
  static const int ready = sodium_init();
  if (ready < 0) throw std::runtime_error("libsodium cannot start");
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes * 2);
  for (unsigned char b : raw) {
    // High half first: the byte 0xA7 becomes "a7".
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace platform::crypto
