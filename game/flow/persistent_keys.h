#pragma once
// Every key the game keeps in the settings store, with its type, default and
// the range of values that make sense: the one table that the game's readers
// and writers (progress_store.h) and the tools (`tarnfell settings`, scene
// dumps, replays) all go by. On the command line the level number's key, the
// empty string, is named "level".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/settings.h"

namespace tarnfell {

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

  bool InRange(int64_t v) const { return v >= minInt && v <= maxInt; }
  // "0 to 10000".
  std::string RangeText() const;
};

// The table, in the order `settings list` shows it.
const std::vector<SettingKey>& SettingKeys();

// The row for a typed name or a store key ("level" and "" both name the level
// key; "lastKeltoUserToken_<game id>" the login token), or nullptr.
const SettingKey* FindSettingKey(std::string_view nameOrKey);
// How a store key is named on the command line ("" is "level").
std::string DisplayName(std::string_view storeKey);

}  // namespace tarnfell
