// The device cipher of the page: the key is a non-extractable AES-GCM
// WebCrypto key in IndexedDB, and the sealed text itself lives there too,
// beside it (device_cipher_web.js). WebCrypto answers only later, so what
// Seal returns is the text's ticket, and the page opens every sealed text
// before the program starts, so that Open can answer at once.

#include <cstdlib>
#include <memory>

#include "platform/crypto/device_cipher.h"

extern "C" {
// Both return a malloc'ed text, or null.
char* tarnfell_sealed_seal(const char* keyFile, const char* boundTo, const char* plain, size_t plainSize);
char* tarnfell_sealed_open(const char* keyFile, const char* boundTo, const char* ticket);
// The plain text's size in bytes of the last successful open.
size_t tarnfell_sealed_opened_size();
}

namespace platform::crypto {
namespace {

struct Free {
  void operator()(char* p) const { std::free(p); }
};
using Text = std::unique_ptr<char, Free>;

}  // namespace

DeviceCipher::DeviceCipher(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

DeviceCipher::~DeviceCipher() = default;

std::string_view DeviceCipher::Prefix() { return "kelto-sealed:w1:"; }
std::string_view DeviceCipher::OldPrefix() { return "kelto-sealed:v1:"; }

std::string DeviceCipher::Seal(std::string_view plain, std::string_view boundTo) const {
  const std::string name(boundTo), body(plain);
  Text ticket(tarnfell_sealed_seal(keyFile_.c_str(), name.c_str(), body.data(), body.size()));
  if (!ticket) throw CipherError("this page cannot seal texts: it needs WebCrypto and IndexedDB (an https or localhost page)");
  return ticket.get();
}

std::optional<std::string> DeviceCipher::Open(std::string_view sealed, std::string_view boundTo) const {
  if (sealed.rfind(Prefix(), 0) != 0) return std::nullopt;
  const std::string name(boundTo), ticket(sealed);
  Text plain(tarnfell_sealed_open(keyFile_.c_str(), name.c_str(), ticket.c_str()));
  if (!plain) return std::nullopt;
  return std::string(plain.get(), tarnfell_sealed_opened_size());
}

}  // namespace platform::crypto
