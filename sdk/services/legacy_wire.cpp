/*
 * Translates between the legacy service's wire text and the program's types, keeping no state. The
 * read side builds a query URL and turns the JSON answer into a LegacyRepsonse, reporting every
 * malformed answer as LegacyResponseError so that the caller has one type to catch. Record data is
 * encoded to Base64 when sent, but left encoded when read, for the caller to decode.
 */
#include "sdk/services/legacy_wire.h"

#include <nlohmann/json.hpp>

#include "sdk/auth/convert.h"

namespace KeltoServices::LegacyWire {
namespace {

// Works byte by byte: "a&b" becomes "a%26b", and a two-byte UTF-8 character becomes two escapes.
// The unsigned char keeps bytes above 127 positive, so the shift yields an index from 0 to 15.
std::string Escape(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

int64_t ReadInteger(const nlohmann::json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return 0;
  // Tested first because the library's is_number_integer is also true for unsigned values, and
  // 9223372036854775808 would wrap to a negative number in int64_t. A value with a fraction part,
  // such as 20.0, matches neither test and throws.
  if (it->is_number_unsigned()) {
    if (it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      throw LegacyResponseError(std::string("\"") + key + "\" is out of range");
    return static_cast<int64_t>(it->get<uint64_t>());
  }
  if (it->is_number_integer()) return it->get<int64_t>();
  throw LegacyResponseError(std::string("\"") + key + "\" is not an integer: " + it->dump());
}

std::string ReadText(const nlohmann::json& o, const char* key, size_t index) {
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return {};
  if (!it->is_string())
    throw LegacyResponseError("result " + std::to_string(index) + ": \"" + key + "\" is not a text: " + it->dump());
  return it->get<std::string>();
}

}  // namespace

std::string ReadUrl(std::string_view base, std::string_view assetType, std::string_view playerAddress,
                    std::string_view assetId, std::string_view gameAddress, int32_t limit, int64_t offset) {
  std::string url(base);
  url += '/';
  // Joined as it stands, like the base; only the query values are escaped.
  url += assetType;
  url += "?playerAddress=" + Escape(playerAddress);
  url += "&assetId=" + Escape(assetId);
  url += "&gameAddress=" + Escape(gameAddress);
  url += "&limit=" + std::to_string(limit);
  url += "&offset=" + std::to_string(offset);
  return url;
}

LegacyRepsonse ParseReadResponse(std::string_view body) {
  // With exceptions turned off, bad JSON gives a discarded value instead of the library's own
  // exception.
  const auto j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded()) throw LegacyResponseError("the answer is not JSON");
  if (!j.is_object()) throw LegacyResponseError("the answer is not a JSON object");
  LegacyRepsonse r;
  r.total = ReadInteger(j, "total");
  r.limit = ReadInteger(j, "limit");
  r.offset = ReadInteger(j, "offset");
  const auto results = j.find("results");
  // Unlike the counters, this has no default: an answer without it would otherwise look like a
  // player with no records.
  if (results == j.end() || results->is_null()) throw LegacyResponseError("the answer has no \"results\"");
  if (!results->is_array()) throw LegacyResponseError("\"results\" is not an array");
  for (size_t i = 0; i < results->size(); ++i) {
    const auto& o = (*results)[i];
    if (!o.is_object()) throw LegacyResponseError("result " + std::to_string(i) + " is not an object");
    // One field of the wrong kind rejects the whole answer, not just its record.
    r.results.push_back({ReadText(o, "assetId", i), ReadText(o, "gameId", i), ReadText(o, "timestamp", i),
                         ReadText(o, "data", i)});
  }
  return r;
}

std::string AddBody(std::string_view playerAddress, const KeltoEntities::KeltoLegacyRecord& record) {
  // The ordered variant keeps insertion order; the plain json type would sort the keys.
  nlohmann::ordered_json body;
  body["playerAddress"] = playerAddress;
  body["assetId"] = record.assetId;
  body["gameAddress"] = record.gameAddress;
  // Base64 is plain ASCII, so the replacement of invalid UTF-8 below can only affect the other
  // fields.
  body["data"] = KeltoUtils::EncodeBase64(record.data);
  // Text that is not UTF-8 is sent with replacement characters rather than failing the add.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace KeltoServices::LegacyWire
