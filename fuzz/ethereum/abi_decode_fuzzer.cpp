// ABI output decoding: any bytes either decode or raise AbiError, never read
// out of range; what decodes encodes back to a tuple that decodes the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/ethereum/abi.h"

namespace eth = platform::eth;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the tuple: its count (0-3) and the types, base 6.
  static constexpr eth::AbiType kTypes[] = {eth::AbiType::Address, eth::AbiType::Uint256, eth::AbiType::Bool,
                                            eth::AbiType::String,  eth::AbiType::Bytes,   eth::AbiType::Bytes4};
  std::vector<eth::AbiType> types;
  const unsigned count = data[0] % 4;
  unsigned pick = data[0] / 4;
  for (unsigned i = 0; i < count; ++i) {
    types.push_back(kTypes[pick % 6]);
    pick /= 6;
  }
  const std::span<const uint8_t> body(data + 1, size - 1);
  std::vector<eth::AbiValue> values;
  try {
    values = eth::DecodeParameters(types, body);
  } catch (const eth::AbiError&) {
    return 0;
  }
  const eth::Bytes again = eth::EncodeParameters(types, values);
  if (eth::DecodeParameters(types, again) != values) std::abort();
  return 0;
}
