#pragma once
// Encryption of short texts under a key bound to this device: a random
// 32-byte key kept in a file only the user can read (mode 0600). A text is
// sealed with libsodium's XChaCha20-Poly1305 AEAD under a key derived from
// the device key, with the name it is stored under as associated data: a
// sealed text copied to another name does not open there. Texts sealed by
// earlier versions (secretbox, XSalsa20-Poly1305, bound to no name) still
// open, whatever the name; IsOldStyle tells them apart so that they can be
// sealed again. A sealed text starts with "kelto-sealed:", which can never
// begin a JWT or any other Base64url text.
//
// In the page (device_cipher_web.cpp) the key is a WebCrypto key in
// IndexedDB instead, the text is sealed with AES-GCM under the same name
// and kept beside it, and Seal gives a ticket to it ("kelto-sealed:w1:").
// A page without WebCrypto (served over plain http, not from localhost)
// cannot seal: Seal throws CipherError there.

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
  // Wipes the keys from memory.
  ~DeviceCipher();
  DeviceCipher(const DeviceCipher&) = delete;
  DeviceCipher& operator=(const DeviceCipher&) = delete;

  // The prefix of texts that Seal makes, and of the old style.
  static std::string_view Prefix();
  static std::string_view OldPrefix();
  static bool IsSealed(std::string_view text) { return text.rfind("kelto-sealed:", 0) == 0; }
  static bool IsOldStyle(std::string_view text) { return text.rfind(OldPrefix(), 0) == 0; }

  // Seals `plain` for the name `boundTo`.
  std::string Seal(std::string_view plain, std::string_view boundTo) const;
  // The plain text, or none when `sealed` is not a sealed text, was not
  // sealed under this key or for `boundTo`, or was changed since. An
  // old-style text opens for any name.
  std::optional<std::string> Open(std::string_view sealed, std::string_view boundTo) const;

  const std::filesystem::path& keyFile() const { return keyFile_; }

 private:
  std::filesystem::path keyFile_;
  std::string key_;
  // The AEAD key, derived from key_.
  std::string aeadKey_;
};

}  // namespace platform::crypto
