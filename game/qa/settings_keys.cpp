/*
 * Carries settings between typed text, JSON and the store, checking them against the key table on
 * the way. ParseSettingValue turns text into JSON that WriteSetting can store, while
 * SnapshotSettings gathers entries through ReadStored and InRange into an object that
 * RestoreSettings writes back. No state is kept here, and a refusal comes back as a message, with
 * an empty optional meaning success.
 */
#include "game/qa/settings_keys.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "game/qa/shortest_float.h"

namespace tarnfell::qa {
namespace {

// Strips spaces and tabs only. The result is a view into the caller's text, empty when that is
// blank.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string StoreKey(const SettingKey& key, std::string_view typed) {
  return key.prefix ? std::string(typed) : key.storeKey;
}

std::string KnownSettingNames() {
  std::string out;
  for (const SettingKey& k : SettingKeys()) {
    if (!out.empty()) out += ", ";
    out += k.name;
  }
  return out;
}

std::string_view TypeName(SettingType type) {
  switch (type) {
    case SettingType::Int: return "int";
    case SettingType::Float: return "float";
    case SettingType::String: return "string";
  }
  return "?";
}

std::optional<std::string> ParseSettingValue(const SettingKey& key, std::string_view text, nlohmann::json& value) {
  // Only numbers are read from the trimmed text; strings and messages keep the text as typed.
  const std::string_view v = Trim(text);
  std::string quoted(1, '\'');
  quoted.append(text).push_back('\'');
  switch (key.type) {
    case SettingType::Int: {
      int64_t n = 0;
      // Read as 64 bits so that 3000000000 still parses and is refused for its range, not as a
      // non-number. "12x" stops at the x, which the end check catches.
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (v.empty() || ec == std::errc::invalid_argument || end != v.data() + v.size())
        return key.name + " takes a whole number (int); " + quoted + " is not one";
      if (ec == std::errc::result_out_of_range || n < INT32_MIN || n > INT32_MAX)
        return key.name + " takes a 32-bit int; " + quoted + " is out of its range";
      if (n < key.minInt || n > key.maxInt) {
        // A maximum of INT32_MAX counts as no upper limit, so a minimum of 0 reads "0 or more".
        std::string range = key.maxInt == INT32_MAX ? std::to_string(key.minInt) + " or more"
                                                    : std::to_string(key.minInt) + " to " + std::to_string(key.maxInt);
        return key.name + " takes " + range + " (" + key.meaning + "); " + quoted + " is outside";
      }
      value = static_cast<int>(n);
      return std::nullopt;
    }
    case SettingType::Float: {
      float f = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
      // from_chars accepts "inf" and "nan", hence the finite test; a value too large for a float,
      // such as 1e50, fails through ec.
      if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f))
        return key.name + " takes a number (float, such as " + key.defaultText + "); " + quoted + " is not one";
      value = ShortestFloat(f);
      return std::nullopt;
    }
    case SettingType::String:
      value = std::string(text);
      return std::nullopt;
  }
  return "unknown type";
}

// The JSON must already match `type`: get throws on a mismatch, such as a string for an Int.
void WriteSetting(platform::SettingsStore& store, const std::string& storeKey, SettingType type,
                  const nlohmann::json& value) {
  switch (type) {
    case SettingType::Int: store.SetInt(storeKey, value.get<int>()); break;
    case SettingType::Float: store.SetFloat(storeKey, value.get<float>()); break;
    case SettingType::String: store.SetString(storeKey, value.get<std::string>()); break;
  }
}

nlohmann::json ReadStored(const platform::SettingsStore& store, const platform::SettingsStore::Entry& e) {
  const auto v = store.Get(e.key);
  if (!v) return nullptr;
  switch (v->type) {
    case SettingType::Int: return v->integer;
    case SettingType::Float: return ShortestFloat(static_cast<float>(v->real));
    case SettingType::String: return v->text;
  }
  return nullptr;
}

// Only Int keys have a range. The integer test comes first because get would throw on the null
// ReadStored can return.
bool InRange(const SettingKey& key, const nlohmann::json& stored) {
  return key.type != SettingType::Int || (stored.is_number_integer() && key.InRange(stored.get<int64_t>()));
}

nlohmann::json SnapshotSettings(const platform::SettingsStore& store) {
  // Starts as an object, so an empty store gives {} and not null, which RestoreSettings refuses.
  nlohmann::json out = nlohmann::json::object();
  for (const auto& e : store.Entries()) {
    const SettingKey* k = FindSettingKey(e.key);
    // An entry stored under another type than the table's is left out too.
    if (!k || k->sealed || k->type != e.type) continue;
    // What the game cannot read it does not play from.
    nlohmann::json v = ReadStored(store, e);
    if (InRange(*k, v)) out[DisplayName(e.key)] = std::move(v);
  }
  return out;
}

// Entries are written as they are checked, so those before a refused one are already stored. Keys
// missing from the snapshot keep their values.
std::optional<std::string> RestoreSettings(platform::SettingsStore& store, const nlohmann::json& snapshot) {
  if (!snapshot.is_object()) return "the settings must be an object of key: value";
  for (const auto& [name, value] : snapshot.items()) {
    const SettingKey* k = FindSettingKey(name);
    if (!k || k->sealed) return "'" + name + "' is not a settings key the game uses";
    // A Float key also takes a JSON integer such as 3, but an Int key refuses 3.0.
    const bool fits = (k->type == SettingType::Int && value.is_number_integer()) ||
                      (k->type == SettingType::Float && value.is_number()) ||
                      (k->type == SettingType::String && value.is_string());
    if (!fits) return "'" + name + "' must be of type " + std::string(TypeName(k->type));
    WriteSetting(store, StoreKey(*k, name), k->type, value);
  }
  return std::nullopt;
}

}  // namespace tarnfell::qa
