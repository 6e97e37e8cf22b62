#include "platform/crypto/player_address.h"

#include <secp256k1.h>

#include <filesystem>
#include <mutex>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include "platform/install/install_layout.h"
#else
extern "C" void tarnfell_keccak256(const uint8_t* data, size_t size, uint8_t* out);
#endif

namespace platform::crypto {
namespace {

secp256k1_context* Context() {
  // Parsing and serialising need no precomputed tables.
  static secp256k1_context* ctx = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
  return ctx;
}

using KeccakFunction = void (*)(const uint8_t* data, size_t size, uint8_t* out);

#ifdef __EMSCRIPTEN__
// The page has no modules to load: Crypto++ is linked in.
KeccakFunction Keccak() { return tarnfell_keccak256; }
#else
// Crypto++ is loaded with the first hash, from the module beside the
// program: linked, its start-up alone would cost every run about 2 ms.
KeccakFunction Keccak() {
  struct Loaded {
    KeccakFunction function = nullptr;
    std::string error;
    Loaded() {
      const std::string path = install::ModulePath("libtarnfell-keccak.so");
      void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle) function = reinterpret_cast<KeccakFunction>(dlsym(handle, "tarnfell_keccak256"));
      if (!function) {
        const char* why = dlerror();
        error = "cannot load the Keccak module " + path + ": " + (why ? why : "unknown error");
      }
    }
  };
  static const Loaded loaded;
  if (!loaded.function) throw std::runtime_error(loaded.error);
  return loaded.function;
}
#endif

}  // namespace

std::array<uint8_t, 32> Keccak256(std::span<const uint8_t> data) {
  std::array<uint8_t, 32> out{};
  Keccak()(data.data(), data.size(), out.data());
  return out;
}

std::optional<std::array<uint8_t, 64>> UncompressedPoint(std::span<const uint8_t> publicKey) {
  if (publicKey.size() != 33 && publicKey.size() != 65) return std::nullopt;
  secp256k1_pubkey key;
  if (!secp256k1_ec_pubkey_parse(Context(), &key, publicKey.data(), publicKey.size())) return std::nullopt;
  unsigned char out[65];
  size_t len = sizeof out;
  secp256k1_ec_pubkey_serialize(Context(), out, &len, &key, SECP256K1_EC_UNCOMPRESSED);
  std::array<uint8_t, 64> point{};
  // Skips out[0], the format byte, so that only X and Y are hashed.
  std::copy(out + 1, out + 65, point.begin());
  return point;
}

std::string ChecksumAddress(std::span<const uint8_t, 20> address) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string lower;
  for (uint8_t b : address) {
    lower += kDigits[b >> 4];
    lower += kDigits[b & 15];
  }
  // EIP-55: a letter is upper case where the hash of the lower-case hex has a nibble of 8 or more.
  const auto hash = Keccak256(std::span(reinterpret_cast<const uint8_t*>(lower.data()), lower.size()));
  std::string out = "0x";
  for (size_t i = 0; i < lower.size(); ++i) {
    // Two digits share a hash byte: digit 0 takes the high half of hash[0], digit 1 its low half,
    // digit 39 the low half of hash[19].
    const uint8_t nibble = (i % 2 == 0) ? hash[i / 2] >> 4 : hash[i / 2] & 15;
    const char c = lower[i];
    out += (c >= 'a' && nibble >= 8) ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

std::string AddressOfPublicKey(std::span<const uint8_t> publicKey) {
  const auto point = UncompressedPoint(publicKey);
  if (!point) throw KeyError("not a secp256k1 public key (" + std::to_string(publicKey.size()) + " bytes)");
  const auto hash = Keccak256(*point);
  // Bytes 12 to 31 of the 32-byte hash.
  return ChecksumAddress(std::span<const uint8_t, 20>(hash.data() + 12, 20));
}

}  // namespace platform::crypto
