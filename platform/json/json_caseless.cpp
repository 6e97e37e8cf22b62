/*
 * Looks a key up by exact spelling first and then by a scan that ignores case, so an exact "name"
 * wins over an earlier "Name".
 */
#include "platform/json/json_caseless.h"

#include <cctype>

namespace platform::json {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: std::tolower is undefined for a negative char.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

const nlohmann::json* FindCaseless(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  if (auto exact = object.find(key); exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (SameLetters(it.key(), key)) return &*it;
  return nullptr;
}

}  // namespace platform::json
