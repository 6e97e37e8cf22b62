#pragma once
// Reading JSON objects with keys matched without regard to letter case.

#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::json {

// The value under the first key equal to `key` ignoring ASCII letter case
// (keys in the object's order), or nullptr; nullptr for a non-object too.
const nlohmann::json* FindCaseless(const nlohmann::json& object, std::string_view key);
bool SameLetters(std::string_view a, std::string_view b);

}  // namespace platform::json
