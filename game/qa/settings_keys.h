#pragma once
// The game's table of settings keys as the tools that read and write the
// store use it (`tarnfell settings`, scene dumps, replays): typed values
// parsed from the command line and JSON snapshots of the progress.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/persistent_keys.h"
#include "platform/settings/settings.h"

namespace tarnfell::qa {

// The table itself lives with the level flow, which owns the progress.
using tarnfell::DisplayName;
using tarnfell::FindSettingKey;
using tarnfell::SettingKey;
using tarnfell::SettingKeys;
using tarnfell::SettingType;

// The store key meant by `typed` for `key` (the typed text for a prefix key).
std::string StoreKey(const SettingKey& key, std::string_view typed);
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
// Whether a stored value (as ReadStored gives it) lies in the key's range.
bool InRange(const SettingKey& key, const nlohmann::json& stored);
std::string_view TypeName(SettingType type);

// The game's keys as the store holds them, by display name, sealed keys left
// out: what a replay needs to start from the same progress.
nlohmann::json SnapshotSettings(const platform::SettingsStore& store);
// Writes a snapshot back (known keys only); returns why an entry is refused.
std::optional<std::string> RestoreSettings(platform::SettingsStore& store, const nlohmann::json& snapshot);

}  // namespace tarnfell::qa
