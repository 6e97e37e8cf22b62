#pragma once
// The legacy records service's wire formats: the read URL, the read
// response and the add body.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kelto/error.h"
#include "sdk/services/kelto_legacy_record.h"

namespace KeltoServices {

class LegacyResponseError : public kelto::Error {
 public:
  explicit LegacyResponseError(const std::string& message)
      : kelto::Error(kelto::ErrorKind::Malformed, "legacy service answer", message) {}
};

struct LegacyRepsonse {
  struct LegacyRecord {
    std::string assetId, gameId, timestamp, data;
  };
  int64_t total = 0;
  int64_t limit = 0;
  int64_t offset = 0;
  std::vector<LegacyRecord> results;
};

namespace LegacyWire {

// base + "/{type}?playerAddress={p}&assetId={a}&gameAddress={g}&limit={l}&offset={o}".
// Query values are percent-encoded (RFC 3986): an address or a decimal id is
// unchanged, and a value holding "&" or "#" cannot add or cut parameters.
std::string ReadUrl(std::string_view base, std::string_view assetType, std::string_view playerAddress,
                    std::string_view assetId, std::string_view gameAddress, int32_t limit, int64_t offset);

// Reads a read response: keys match exactly, missing keys stay zero or
// empty, other keys are ignored. Throws LegacyResponseError when the body is
// not a JSON object, lacks "results", or holds a value of the wrong kind.
LegacyRepsonse ParseReadResponse(std::string_view body);

// The compact add body: playerAddress, assetId, gameAddress and the standard
// Base64 of the data's UTF-8 bytes, in that order.
std::string AddBody(std::string_view playerAddress, const KeltoEntities::KeltoLegacyRecord& record);

}  // namespace LegacyWire
}  // namespace KeltoServices
