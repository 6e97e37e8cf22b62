#pragma once
// Hexadecimal texts as the JSON-RPC interface writes them ("0x" prefixed).

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::eth {

using Bytes = std::vector<uint8_t>;

class HexError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Lower-case digits with a "0x" prefix.
std::string ToHex(std::span<const uint8_t> bytes);
// Accepts an optional "0x" prefix and an even number of digits of any case;
// throws HexError naming the first bad character otherwise.
Bytes FromHex(std::string_view text);

}  // namespace platform::eth
