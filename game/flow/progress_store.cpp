/*
 * Reads and stores int settings, checking type and range on the way in and out. Read swaps an
 * unusable value for the caller's fallback, while Change gathers new values and Commit puts each
 * through Blocked before anything is written. Both sides share one State for the whole process: a
 * failed read recorded there by either makes later commits of a key fail until ResetForTests.
 */
#include "game/flow/progress_store.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>

#include "game/flow/persistent_keys.h"
#include "platform/log/log.h"
#include "platform/settings/settings.h"

namespace tarnfell::progress {
namespace {

using Value = platform::SettingsStore::Value;
using Type = platform::SettingsStore::Type;

struct State {
  std::string failedRead;  // the first read that failed, which stops every later write
  std::string notStored;
  std::set<std::string> warned;  // store file + key
};

State& state() {
  static State s;
  return s;
}

std::string Quoted(std::string_view key) {
  std::string q(1, '"');
  q.append(key).push_back('"');
  return q;
}

std::string Shown(const Value& v) {
  switch (v.type) {
    case Type::Int: return std::to_string(v.integer);
    case Type::Float: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", v.real);
      return buf;
    }
    case Type::String: return v.text.size() > 24 ? Quoted(v.text.substr(0, 24) + "...") : Quoted(v.text);
  }
  return "?";
}

std::string_view TypeWord(Type t) {
  switch (t) {
    case Type::Int: return "an int";
    case Type::Float: return "a float";
    case Type::String: return "a string";
  }
  return "?";
}

// Why the game cannot use `v` as the int under `storeKey`.
std::optional<std::string> Unusable(std::string_view storeKey, const Value& v) {
  const std::string key = Quoted(storeKey);
  if (v.type != Type::Int)
    return key + " is stored as " + std::string(TypeWord(v.type)) + " (" + Shown(v) + "), not an int";
  const SettingKey* k = FindSettingKey(storeKey);
  // A key in the table is held to its own range, so "Gun" holding 3 is refused against 0 to 2.
  // Other keys need only fit 32 bits, which is what lets Read narrow the value without loss.
  if (k ? !k->InRange(v.integer) : (v.integer < INT32_MIN || v.integer > INT32_MAX))
    return key + " holds " + Shown(v) + ", out of its range (" +
           (k ? k->RangeText() : std::string("a 32-bit int")) + ")";
  return std::nullopt;
}

// Reads the stored value; a failed read is logged and remembered.
std::optional<Value> Get(std::string_view storeKey, bool& failed) {
  failed = false;
  try {
    return platform::Settings().Get(storeKey);
  } catch (const std::exception& e) {
    failed = true;
    State& s = state();
    // Only the first failure is kept and logged. Later reads still go to the store, but nothing
    // clears the record when one succeeds.
    if (s.failedRead.empty()) {
      s.failedRead = e.what();
      platform::Log::Error(std::string(e.what()) + "; nothing more is stored in this run");
    }
    return std::nullopt;
  }
}

void WarnOnce(std::string_view storeKey, const std::string& text) {
  std::string id;
  try {
    id = platform::Settings().file().string();
  } catch (const std::exception&) {
  }
  // The store file is part of the id, so the same key in another file warns again. If the file
  // cannot be named, the key alone serves.
  id.append("\n").append(storeKey);
  if (state().warned.insert(id).second) platform::Log::Warning("settings: " + text);
}

}  // namespace

int Read(std::string_view storeKey, int fallback) {
  bool failed = false;
  const std::optional<Value> v = Get(storeKey, failed);
  if (!v) return fallback;
  if (auto why = Unusable(storeKey, *v)) {
    WarnOnce(storeKey, *why + ": it reads as " + std::to_string(fallback) + " and is left as it is");
    return fallback;
  }
  return static_cast<int>(v->integer);
}

std::optional<std::string> Blocked(std::string_view storeKey) {
  bool failed = false;
  const std::optional<Value> v = Get(storeKey, failed);
  // Tested after Get, so a failure in this very read counts as well as an earlier one on another
  // key. Without this test, a failed read would pass below for an absent key, which may be
  // written.
  if (!state().failedRead.empty()) return "a read of the store failed in this run (" + state().failedRead + ")";
  if (!v) return std::nullopt;
  return Unusable(storeKey, *v);
}

int AddWithin(std::string_view storeKey, int64_t a, int64_t b) {
  const SettingKey* k = FindSettingKey(storeKey);
  // For "Coin" the range is 0 to 2147483647: adding 100 at the top stays at the top, and 5 plus
  // -10 gives 0.
  const int64_t lo = k ? k->minInt : INT32_MIN, hi = k ? k->maxInt : INT32_MAX;
  // Both come from 32-bit values, so the sum itself cannot overflow.
  return static_cast<int>(std::clamp(a + b, lo, hi));
}

Change& Change::Set(std::string_view storeKey, int value) {
  // Only queued here; type, range and earlier failures are checked in Commit.
  sets_.emplace_back(std::string(storeKey), value);
  return *this;
}

bool Change::Fail(const std::string& why) {
  error_ = what_ + " not stored: " + why;
  platform::Log::Error(error_);
  if (state().notStored.empty()) state().notStored = error_;
  return false;
}

bool Change::Commit() {
  platform::SettingsStore::Batch batch;
  // Every key is checked before the store is touched, so a refusal on the last one drops the whole
  // batch with nothing written.
  for (const auto& [key, value] : sets_) {
    if (auto why = Blocked(key)) {
      // The advice below mends a bad stored value, so it is left out when the cause is a failed
      // read.
      if (!state().failedRead.empty()) return Fail(*why);
      return Fail(*why + "; it is left as it is: `tarnfell settings set " + DisplayName(key) +
                  " VALUE` or `tarnfell settings reset` mends it");
    }
    const SettingKey* k = FindSettingKey(key);
    if (k && !k->InRange(value))
      return Fail(Quoted(key) + " = " + std::to_string(value) + " is out of its range (" + k->RangeText() + ")");
    batch.SetInt(key, value);
  }
  try {
    platform::Settings().Commit(batch);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return true;
}

const std::string& FirstNotStored() { return state().notStored; }

void ResetForTests() { state() = State{}; }

}  // namespace tarnfell::progress
