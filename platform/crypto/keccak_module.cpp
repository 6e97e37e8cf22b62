// The Keccak module: Crypto++'s Keccak-256 behind one C function, so that
// the program loads Crypto++ at its first hash and not at start.

#include <cryptopp/keccak.h>

#include <cstddef>
#include <cstdint>

extern "C" __attribute__((visibility("default"))) void tarnfell_keccak256(const uint8_t* data, size_t size,
                                                                          uint8_t* out) {
  CryptoPP::Keccak_256 hash;
  hash.Update(data, size);
  hash.Final(out);
}
