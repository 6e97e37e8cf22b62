// The JSON-RPC batch answer reader: any text is refused as no array or gives
// one verdict per call; the order of the answer's entries changes nothing.
// Input: one byte for the number of calls (1 to 8, with ids 1 to n; odd
// calls want a string, even ones a uint256), then the answer body.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ethereum/eth_batch.h"

namespace eth = platform::eth;

namespace {

struct Calls {
  explicit Calls(size_t n) {
    for (size_t k = 0; k < n; ++k) {
      ids.push_back(k + 1);
      if (k % 2) {
        texts.push_back(std::make_unique<eth::SingleValueOutput<eth::AbiType::String, std::string>>());
        outputs.push_back(texts.back().get());
      } else {
        numbers.push_back(std::make_unique<eth::SingleValueOutput<eth::AbiType::Uint256, eth::uint256>>());
        outputs.push_back(numbers.back().get());
      }
    }
  }
  std::vector<uint64_t> ids;
  std::vector<std::unique_ptr<eth::SingleValueOutput<eth::AbiType::String, std::string>>> texts;
  std::vector<std::unique_ptr<eth::SingleValueOutput<eth::AbiType::Uint256, eth::uint256>>> numbers;
  std::vector<eth::FunctionOutput*> outputs;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t n = 1 + data[0] % 8;
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  Calls first(n);
  std::vector<std::string> errors;
  if (!eth::ReadBatchAnswer(body, first.ids, first.outputs, errors)) return 0;
  if (errors.size() != n) std::abort();

  auto reversed = nlohmann::json::parse(body);
  std::reverse(reversed.begin(), reversed.end());
  Calls second(n);
  std::vector<std::string> again;
  if (!eth::ReadBatchAnswer(reversed.dump(), second.ids, second.outputs, again)) std::abort();
  if (again != errors) std::abort();
  for (size_t k = 0; k < first.texts.size(); ++k)
    if (errors[2 * k + 1].empty() && first.texts[k]->ReturnValue1 != second.texts[k]->ReturnValue1) std::abort();
  for (size_t k = 0; k < first.numbers.size(); ++k)
    if (errors[2 * k].empty() && first.numbers[k]->ReturnValue1 != second.numbers[k]->ReturnValue1) std::abort();
  return 0;
}
