#pragma once
// Solidity contract ABI encoding and decoding of the types the asset
// contracts use: address, uint256, bool, string, bytes and bytes4, as the
// parameters of one call (a tuple, static heads then dynamic tails).
//
// Decoding is strict and bounded: every offset and length is checked against
// the data before anything is read, and a value that does not fit its type
// (dirty padding of an address or bytes4, a bool other than 0 or 1, a string
// that is not UTF-8) is malformed.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ethereum/hex.h"
#include "platform/ethereum/uint256.h"

namespace platform::eth {

enum class AbiType { Address, Uint256, Bool, String, Bytes, Bytes4 };

// "address", "uint256", ... as in canonical signatures.
std::string_view AbiTypeName(AbiType type);
bool IsDynamic(AbiType type);

// One value. Address and String hold std::string (an address as "0x" and 40
// digits); Bytes and Bytes4 hold bytes (Bytes4 exactly four).
using AbiValue = std::variant<uint256, bool, std::string, Bytes>;

// One parameter of a function, output or event: its type, ABI name and
// position (counted from 1), and for an event whether it is a log topic.
struct AbiParameter {
  AbiType type;
  std::string_view name;
  int order;
  bool indexed = false;
};

class AbiError : public std::runtime_error {
 public:
  enum class Kind {
    InvalidValue,  // encoding: a value that does not suit its type
    Short,         // decoding: the data ends before the value does
    OutOfRange,    // decoding: an offset or length points outside the data
    Malformed,     // decoding: the bytes are not a valid value of the type
  };
  AbiError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The canonical signature "name(type1,type2)".
std::string CanonicalSignature(std::string_view name, std::span<const AbiType> types);

// Encodes `values` as a tuple of `types`. Throws AbiError(InvalidValue) when a
// value's alternative or content does not suit its type, or the counts differ.
Bytes EncodeParameters(std::span<const AbiType> types, std::span<const AbiValue> values);

// Decodes a tuple of `types` from `data`. Bytes after the last value are
// ignored. Throws AbiError naming the parameter (by position) and the fault.
std::vector<AbiValue> DecodeParameters(std::span<const AbiType> types,
                                       std::span<const uint8_t> data);

}  // namespace platform::eth
