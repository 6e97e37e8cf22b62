/*
 * Seals short texts for storage and opens them again with libsodium. The constructor reads the
 * device key from its file, or makes and stores one, then derives the AEAD key from it; both stay
 * in memory until the destructor wipes them. Seal packs a fresh nonce, the ciphertext and its tag
 * into one buffer and writes it as a prefix and unpadded URL-safe Base64. Open picks the cipher
 * and key by the prefix, and answers none for a text it cannot decode or authenticate.
 */
#include "platform/crypto/device_cipher.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::crypto {
namespace {

void EnsureSodium() {
  static const int ok = sodium_init();
  // sodium_init gives 1 when the library was already started elsewhere, so just a negative result
  // is a failure.
  if (ok < 0) throw CipherError("libsodium cannot start");
}

std::optional<std::string> ReadKey(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  // One byte of room beyond the key shows up a file that is too long: a 40-byte file reads as 33
  // bytes, not 32, and is refused like a short one.
  std::string key(crypto_secretbox_KEYBYTES + 1, '\0');
  const ssize_t n = ::read(fd, key.data(), key.size());
  ::close(fd);
  if (n != static_cast<ssize_t>(crypto_secretbox_KEYBYTES)) return std::nullopt;
  key.resize(crypto_secretbox_KEYBYTES);
  return key;
}

std::string MakeKey(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::string key(crypto_secretbox_KEYBYTES, '\0');
  randombytes_buf(key.data(), key.size());
  // Written beside the target and renamed, so a reader never sees half a key.
  const std::filesystem::path temp = file.string() + ".new";
  ::unlink(temp.c_str());
  // O_EXCL fails when the name exists, which is why a leftover from an interrupted run is unlinked
  // first.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw CipherError("cannot create the device key \"" + file.string() + "\": " + std::strerror(errno));
  const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  // The key must be on disk before it is used: texts sealed under a key that was then lost could
  // not be opened again.
  if (!written || !synced || ::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw CipherError("cannot write the device key \"" + file.string() + "\"");
  }
  return key;
}

}  // namespace

DeviceCipher::DeviceCipher(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {
  EnsureSodium();
  if (auto key = ReadKey(keyFile_))
    key_ = std::move(*key);
  else
    key_ = MakeKey(keyFile_);
  // A key of its own for the AEAD, so that the two ciphers never share one.
  static_assert(crypto_kdf_KEYBYTES == crypto_secretbox_KEYBYTES);
  aeadKey_.resize(crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
  // The subkey number 1 and the 8-character context are inputs to the derivation: change either
  // and texts already sealed no longer open.
  crypto_kdf_derive_from_key(reinterpret_cast<unsigned char*>(aeadKey_.data()), aeadKey_.size(), 1, "tokenkey",
                             reinterpret_cast<const unsigned char*>(key_.data()));
}

DeviceCipher::~DeviceCipher() {
  sodium_memzero(key_.data(), key_.size());
  sodium_memzero(aeadKey_.data(), aeadKey_.size());
}

std::string_view DeviceCipher::Prefix() { return "kelto-sealed:v2:"; }
std::string_view DeviceCipher::OldPrefix() { return "kelto-sealed:v1:"; }

namespace {

std::string Encode(std::string_view prefix, const std::vector<unsigned char>& box) {
  // The encoded length counts the closing null byte, which the strlen below cuts off again.
  std::string text(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  text.resize(std::strlen(text.c_str()));
  return std::string(prefix) + text;
}

std::optional<std::vector<unsigned char>> Decode(std::string_view body) {
  // Base64 text is never shorter than the bytes it stands for, so its own size is room enough.
  // With no end pointer passed, stray characters after the valid part make the decoding fail.
  std::vector<unsigned char> box(body.size());
  size_t len = 0;
  if (sodium_base642bin(box.data(), box.size(), body.data(), body.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
    return std::nullopt;
  box.resize(len);
  return box;
}

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

std::string DeviceCipher::Seal(std::string_view plain, std::string_view boundTo) const {
  constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  // Nonce, ciphertext, tag: a 5-byte text takes 24 + 5 + 16 = 45 bytes, 60 characters once
  // encoded.
  std::vector<unsigned char> box(kNonce + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
  randombytes_buf(box.data(), kNonce);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(box.data() + kNonce, &written, Bytes(plain), plain.size(),
                                             Bytes(boundTo), boundTo.size(), nullptr, box.data(),
                                             Bytes(aeadKey_));
  box.resize(kNonce + written);
  return Encode(Prefix(), box);
}

std::optional<std::string> DeviceCipher::Open(std::string_view sealed, std::string_view boundTo) const {
  if (IsOldStyle(sealed)) {
    const auto box = Decode(sealed.substr(OldPrefix().size()));
    // Without this check a box under 40 bytes would wrap the unsigned subtraction below into a
    // huge size.
    if (!box || box->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
    std::string plain(box->size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   box->data() + crypto_secretbox_NONCEBYTES,
                                   box->size() - crypto_secretbox_NONCEBYTES, box->data(), Bytes(key_)) != 0)
      return std::nullopt;
    return plain;
  }
  if (sealed.rfind(Prefix(), 0) != 0) return std::nullopt;
  constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  const auto box = Decode(sealed.substr(Prefix().size()));
  if (!box || box->size() < kNonce + crypto_aead_xchacha20poly1305_ietf_ABYTES) return std::nullopt;
  std::string plain(box->size() - kNonce - crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
  unsigned long long len = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()), &len, nullptr,
                                                 box->data() + kNonce, box->size() - kNonce, Bytes(boundTo),
                                                 boundTo.size(), box->data(), Bytes(aeadKey_)) != 0)
    return std::nullopt;
  plain.resize(len);
  return plain;
}

}  // namespace platform::crypto
