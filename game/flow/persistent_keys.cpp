/*
 * Builds the table of settings keys once, on first use, and searches it by typed name or store
 * key. FindSettingKey returns a pointer into that table, which is not changed after it is built,
 * so the pointer stays good for the run.
 */
#include "game/flow/persistent_keys.h"

namespace tarnfell {
namespace {

constexpr std::string_view kTokenPrefix = "lastKeltoUserToken_";
// Far beyond any campaign, far below where a level number could wrap.
constexpr int kMaxLevel = 10000;
constexpr int kMaxUpgradeLevel = 100;

std::vector<SettingKey> BuildTable() {
  using T = SettingType;
  std::vector<SettingKey> t;
  t.push_back({"level", "", T::Int, "0", "levels won; the next level played is this + 1", 0, kMaxLevel});
  t.push_back({"Coin", "Coin", T::Int, "0", "the coin total", 0, INT32_MAX});
  t.push_back({"Gun", "Gun", T::Int, "0", "the equipped gun: 0 AR, 1 M2Browning, 2 MiniGun", 0, 2});
  // Name and store key join gun and upgrade without a separator, as in "ARRate"; three guns by
  // four upgrades give 12 rows.
  for (const char* gun : {"AR", "M2Browning", "MiniGun"})
    for (const char* upgrade : {"Rate", "Damage", "Ammunition", "ReloadSpeed"})
      t.push_back({std::string(gun) + upgrade, std::string(gun) + upgrade, T::Int, "0",
                   std::string("bought ") + upgrade + " level of the " + gun, 0, kMaxUpgradeLevel});
  t.push_back({"Senci", "Senci", T::Float, "1.5", "aim sensitivity"});
  t.push_back({"Hapitics", "Hapitics", T::Int, "0", "haptics, stored inverted: 0 on, 1 off", 0, 1});
  t.push_back({"NewKeltoPlayer", "NewKeltoPlayer", T::Int, "0", "while 0, each login attempt is reported"});
  SettingKey token{std::string(kTokenPrefix) + "<game id>", std::string(kTokenPrefix), T::String, "",
                   "the last login's identity token, sealed"};
  // Makes FindSettingKey compare only the start of a key, since the game id after it varies.
  token.prefix = true;
  token.sealed = true;
  t.push_back(token);
  return t;
}

}  // namespace

std::string SettingKey::RangeText() const { return std::to_string(minInt) + " to " + std::to_string(maxInt); }

const std::vector<SettingKey>& SettingKeys() {
  static const std::vector<SettingKey> table = BuildTable();
  return table;
}

const SettingKey* FindSettingKey(std::string_view nameOrKey) {
  for (const SettingKey& k : SettingKeys()) {
    if (k.prefix) {
      // The key must be longer than the prefix, so the bare prefix with no id after it finds
      // nothing.
      if (nameOrKey.size() > k.storeKey.size() && nameOrKey.substr(0, k.storeKey.size()) == k.storeKey) return &k;
    } else if (nameOrKey == k.name || nameOrKey == k.storeKey) {
      return &k;
    }
  }
  return nullptr;
}

std::string DisplayName(std::string_view storeKey) { return storeKey.empty() ? "level" : std::string(storeKey); }

}  // namespace tarnfell
