#pragma once
// Every key the game keeps in the settings store, with its type and default,
// for the tools that read and write the store (`tarnfell settings`, scene
// dumps, replays). On the command line the level number's key, the empty
// string, is named "level".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/settings/settings.h"

namespace tarnfell::qa {

using SettingType = platform::SettingsStore::Type;

struct SettingKey {
  std::string name;      // as typed: "level", "Coin", ...
  std::string storeKey;  // in the store: "" for the level; the prefix for a prefix key
  SettingType type;
  std::string defaultText;  // empty: no default (absent)
  std::string meaning;
  int minInt = INT32_MIN, maxInt = INT32_MAX;  // int keys: the values that make sense
  bool prefix = false;  // the store key is storeKey followed by a game id
  bool sealed = false;  // a sealed secret: never shown, only written by the game
};

// The table, in the order `settings list` shows it.
const std::vector<SettingKey>& SettingKeys();

// The row for a typed name or a store key ("level" and "" both name the level
// key; "lastKeltoUserToken_<game id>" the login token), or nullptr.
const SettingKey* FindSettingKey(std::string_view nameOrKey);
// The store key meant by `typed` for `key` (the typed text for a prefix key).
std::string StoreKey(const SettingKey& key, std::string_view typed);
// How a store key is named on the command line ("" is "level").
std::string DisplayName(std::string_view storeKey);
// "level, Coin, Gun, ...": for errors that list the known keys.
std::string KnownSettingNames();

// Parses `text` as a value for `key`. On success `value` holds it as JSON of
// the key's type; otherwise returns why the value is refused.
std::optional<std::string> ParseSettingValue(const SettingKey& key, std::string_view text, nlohmann::json& value);
// Writes a value of the key's type (as ParseSettingValue gives it).
void WriteSetting(platform::SettingsStore& store, const std::string& storeKey, SettingType type,
                  const nlohmann::json& value);
// The stored value as JSON of its stored type, or null when absent.
nlohmann::json ReadStored(const platform::SettingsStore& store, const platform::SettingsStore::Entry& entry);
std::string_view TypeName(SettingType type);

// The game's keys as the store holds them, by display name, sealed keys left
// out: what a replay needs to start from the same progress.
nlohmann::json SnapshotSettings(const platform::SettingsStore& store);
// Writes a snapshot back (known keys only); returns why an entry is refused.
std::optional<std::string> RestoreSettings(platform::SettingsStore& store, const nlohmann::json& snapshot);

}  // namespace tarnfell::qa
