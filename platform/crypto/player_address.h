#pragma once
// Ethereum addresses of secp256k1 public keys: the last 20 bytes of the
// Keccak-256 hash of the uncompressed point without its 04 byte, written
// "0x" and 40 digits in EIP-55 letter case.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace platform::crypto {

class KeyError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Keccak-256 with Ethereum's original padding (not SHA3-256). Throws
// std::runtime_error, naming the file, when the module that holds Crypto++
// (libtarnfell-keccak.so beside the program) cannot be loaded.
std::array<uint8_t, 32> Keccak256(std::span<const uint8_t> data);

// The 64-byte X || Y of a compressed (33-byte) or uncompressed (65-byte) SEC
// public key; none when it is not a point of secp256k1.
std::optional<std::array<uint8_t, 64>> UncompressedPoint(std::span<const uint8_t> publicKey);

// "0x" and the 40 digits of a 20-byte address in EIP-55 case.
std::string ChecksumAddress(std::span<const uint8_t, 20> address);

// The player address of a public key; throws KeyError when the bytes are
// not a secp256k1 public key.
std::string AddressOfPublicKey(std::span<const uint8_t> publicKey);

}  // namespace platform::crypto
