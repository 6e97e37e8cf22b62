#pragma once
// Encryption of short texts under a key bound to this device: a random
// 32-byte key kept in a file only the user can read (mode 0600), sealed
// with libsodium's secretbox (XSalsa20-Poly1305). A sealed text starts
// with Prefix(), which holds a ":" and so can never begin a JWT or any
// other Base64url text.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::crypto {

class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DeviceCipher {
 public:
  // Uses the key in `keyFile`, making one (mode 0600) when there is none or
  // the file does not hold a key. Throws CipherError when it cannot.
  explicit DeviceCipher(std::filesystem::path keyFile);

  static std::string_view Prefix();
  static bool IsSealed(std::string_view text) { return text.rfind(Prefix(), 0) == 0; }

  std::string Seal(std::string_view plain) const;
  // The plain text, or none when `sealed` is not a sealed text or was not
  // sealed under this key (or was changed since).
  std::optional<std::string> Open(std::string_view sealed) const;

  const std::filesystem::path& keyFile() const { return keyFile_; }

 private:
  std::filesystem::path keyFile_;
  std::string key_;
};

}  // namespace platform::crypto
