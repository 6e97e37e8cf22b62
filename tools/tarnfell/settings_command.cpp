/*
 * Adds the settings command, whose list, get, set and reset show or change stored keys. Parsing
 * only fills a shared Args and sets the caller's run function; the work happens when that function
 * is called later. It picks the data folder, then opens the store for List, Get or Set, while
 * Reset opens the store itself so that it can replace a damaged one. Names, types, ranges and
 * defaults come from the qa key table, which decides whether a stored value counts or the default
 * is shown.
 */
#include "tools/tarnfell/settings_command.h"

#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "game/qa/settings_keys.h"
#include "platform/settings/data_folder.h"
#include "platform/settings/settings.h"
#include "tools/tarnfell/store_access.h"

namespace tarnfell {
namespace {

using platform::SettingsStore;
using qa::SettingKey;

struct Args {
  std::string dataDir, key, value;
};

// Strings are printed bare, because dump() would add quotes and escapes.
std::string Show(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

// Prints the complaint itself, so a caller that gets null only has to return status 2.
const SettingKey* Known(const std::string& typed) {
  const SettingKey* k = qa::FindSettingKey(typed);
  if (!k) std::cerr << "tarnfell settings: unknown key '" << typed << "'; known keys: " << qa::KnownSettingNames() << "\n";
  return k;
}

// Returns a copy, which stays valid after the list from Entries() is gone.
std::optional<SettingsStore::Entry> Stored(const SettingsStore& store, const std::string& key) {
  for (auto& e : store.Entries())
    if (e.key == key) return e;
  return std::nullopt;
}

int List(SettingsStore& store) {
  const auto entries = store.Entries();
  auto row = [](const std::string& name, std::string_view type, const std::string& value, const std::string& note) {
    std::cout << std::left << std::setw(30) << name << ' ' << std::setw(6) << type << ' ' << value;
    if (!note.empty()) std::cout << "  (" << note << ")";
    std::cout << "\n";
  };
  for (const SettingKey& k : qa::SettingKeys()) {
    // A prefix key can stand for several stored keys: each entry whose lookup leads back to this
    // same table element gets its own row. Their values are never read here, only masked.
    if (k.prefix) {
      bool any = false;
      for (const auto& e : entries) {
        if (qa::FindSettingKey(e.key) != &k) continue;
        any = true;
        row(e.key, qa::TypeName(k.type), "<sealed>", "set by logging in");
      }
      if (!any) row(k.name, qa::TypeName(k.type), "-", "absent");
      continue;
    }
    const auto e = Stored(store, k.storeKey);
    if (!e) {
      // The type is tested before the range, so InRange only sees a value of the key's own type.
      // In both mismatch cases the value column holds the default and the note tells what is
      // stored.
      row(k.name, qa::TypeName(k.type), k.defaultText, "default");
    } else if (e->type != k.type) {
      row(k.name, qa::TypeName(k.type), k.defaultText,
          "stored as " + std::string(qa::TypeName(e->type)) + " " + Show(qa::ReadStored(store, *e)) +
              ", which the game reads as the default");
    } else if (const nlohmann::json v = qa::ReadStored(store, *e); !qa::InRange(k, v)) {
      row(k.name, qa::TypeName(k.type), k.defaultText,
          "stored " + Show(v) + ", out of range (" + k.RangeText() + "), which the game reads as the default");
    } else {
      // v is still in scope: a name declared in an if condition lives on into its else.
      row(k.name, qa::TypeName(k.type), Show(v), "");
    }
  }
  for (const auto& e : entries)
    if (!qa::FindSettingKey(e.key))
      row(qa::DisplayName(e.key), qa::TypeName(e.type), Show(qa::ReadStored(store, e)), "not a key the game uses");
  return 0;
}

int Get(SettingsStore& store, const std::string& typed) {
  const SettingKey* k = Known(typed);
  if (!k) return 2;
  const std::string key = qa::StoreKey(*k, typed);
  if (k->sealed) {
    std::cerr << "tarnfell settings: " << typed << " holds the sealed login token; it is never shown ("
              << (store.HasKey(key) ? "one is stored" : "none is stored") << ")\n";
    return 2;
  }
  // What the game reads: the default for a value of another type or out of range.
  const auto e = Stored(store, key);
  // Null stands for both "not stored" and "stored with another type". It is tested before InRange
  // below, and either case prints the default.
  const nlohmann::json v = e && e->type == k->type ? qa::ReadStored(store, *e) : nlohmann::json();
  std::cout << (!v.is_null() && qa::InRange(*k, v) ? Show(v) : k->defaultText) << "\n";
  return 0;
}

int Set(SettingsStore& store, const std::string& typed, const std::string& text) {
  const SettingKey* k = Known(typed);
  if (!k) return 2;
  if (k->sealed) {
    std::cerr << "tarnfell settings: " << typed << " holds the sealed login token; only a login writes it\n";
    return 2;
  }
  nlohmann::json value;
  // Parsing returns the reason for a refusal, or nothing once value is filled, so a refused text
  // leaves the store untouched.
  if (auto why = qa::ParseSettingValue(*k, text, value)) {
    std::cerr << "tarnfell settings: refused: " << *why << "\n";
    return 2;
  }
  // Written with the key's own type, which List and Get require before they accept a stored value.
  qa::WriteSetting(store, qa::StoreKey(*k, typed), k->type, value);
  std::cout << k->name << " = " << Show(value) << "\n";
  return 0;
}

// Starts afresh, even from a store too damaged to open: that one is replaced
// by a fresh store, its copy kept.
int Reset() {
  if (auto status = LockDataFolder("tarnfell settings")) return *status;
  const auto file = platform::DataFolder() / "settings.db";
  try {
    SettingsStore& store = platform::Settings();
    // Counted before DeleteAll, since afterwards there is nothing left to count.
    const size_t n = store.Entries().size();
    store.DeleteAll();
    std::cout << "settings reset: " << n << " key" << (n == 1 ? "" : "s") << " removed from " << file.string() << "\n";
    return 0;
  } catch (const platform::SettingsDamaged& damage) {
    try {
      // The damaged file has to go before Settings() is called again, this time only for its
      // effect of opening a new store. The inner try is needed because an exception thrown inside
      // a handler is not caught by the handlers beside it.
      SettingsStore::Remove(file);
      (void)platform::Settings();
    } catch (const platform::SettingsError& e) {
      std::cerr << "tarnfell settings: " << e.what() << "\n";
      return StoreErrorStatus(e);
    }
    std::cout << "settings reset: " << file.string() << " was damaged and is replaced by a fresh store";
    if (!damage.copy().empty()) std::cout << "; the damaged one is kept as " << damage.copy().string();
    std::cout << "\n";
    return 0;
  } catch (const platform::SettingsError& e) {
    std::cerr << "tarnfell settings: " << e.what() << "\n";
    return StoreErrorStatus(e);
  }
}

}  // namespace

void AddSettingsCommand(CLI::App& app, std::function<int()>& run, const std::string& dataDir) {
  // Shared because the lambdas below run after this function has returned. run and dataDir are
  // held by reference, and the subcommands by plain pointer, so the caller must keep them and app
  // alive until run has been called.
  auto args = std::make_shared<Args>();
  CLI::App* cmd = app.add_subcommand("settings", "Read and write the settings store (progress and preferences)");
  cmd->add_option("--data-dir", args->dataDir, "Folder of the settings store (default: the game's data folder)");
  cmd->require_subcommand(1);
  CLI::App* list = cmd->add_subcommand("list", "Every key the game uses, with its type and value");
  CLI::App* get = cmd->add_subcommand("get", "Print one key's value (its default when it is not stored)");
  get->add_option("KEY", args->key, "The key; \"level\" names the level number's key")->required();
  CLI::App* set = cmd->add_subcommand("set", "Store a value of the key's type");
  set->add_option("KEY", args->key, "The key; \"level\" names the level number's key")->required();
  set->add_option("VALUE", args->value, "The value")->required();
  CLI::App* reset = cmd->add_subcommand(
      "reset", "Remove every stored key, as on a fresh install (a damaged store is replaced; its copy stays)");
  // Repeated on each subcommand so that the option may stand before or after its name; both places
  // fill the same field.
  for (CLI::App* sub : {list, get, set, reset})
    sub->add_option("--data-dir", args->dataDir, "Folder of the settings store");
  cmd->callback([args, list, get, set, &run, &dataDir] {
    run = [args, list, get, set, &dataDir] {
      // The folder given within this command wins over the program's own --data-dir: with
      // "--data-dir a settings --data-dir b list", b is used. With neither, the platform's default
      // folder stays.
      const std::string& folder = args->dataDir.empty() ? dataDir : args->dataDir;
      if (!folder.empty()) platform::SetDataFolder(folder);
      // Exactly one subcommand is required, so none of these three means reset. It branches off
      // before OpenStore because it takes its own lock and handles a damaged store.
      if (!list->parsed() && !get->parsed() && !set->parsed()) return Reset();
      // Reads take no lock: they may look at the store of a game that runs.
      if (auto status = OpenStore("tarnfell settings", set->parsed())) return *status;
      try {
        SettingsStore& store = platform::Settings();
        if (list->parsed()) return List(store);
        if (get->parsed()) return Get(store, args->key);
        return Set(store, args->key, args->value);
      } catch (const platform::SettingsError& e) {
        std::cerr << "tarnfell settings: " << e.what() << "\n";
        return StoreErrorStatus(e);
      }
    };
  });
}

}  // namespace tarnfell
