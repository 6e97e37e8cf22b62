// The legacy service's read response reader: any text is a response or a
// LegacyResponseError.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sdk/services/legacy_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto r = KeltoServices::LegacyWire::ParseReadResponse(
        std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& rec : r.results) (void)rec.data.size();
  } catch (const KeltoServices::LegacyResponseError&) {
  }
  return 0;
}
