#pragma once
// The player's progress as the game reads and stores it: each int key of the
// table of keys (persistent_keys.h) read through its type and range, and each
// change of progress (a level's end, a purchase, an equip) stored whole or
// not at all.
//
// A stored value the game cannot use (another type, or outside its range)
// reads as the default, with one warning naming the key, and is left as it
// is: a change that would write over it is refused and says why. After a
// failed read nothing more is stored in the run, so that a default read in
// place of the real value never replaces real progress.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnfell::progress {

// The int stored under `storeKey`; `fallback` when it is absent or cannot be used.
int Read(std::string_view storeKey, int fallback);

// Why the value under `storeKey` must not be written over, when it must not.
std::optional<std::string> Blocked(std::string_view storeKey);

// a + b, held inside the key's range (no wrap at 32 bits either).
int AddWithin(std::string_view storeKey, int64_t a, int64_t b);

// Several keys stored in one transaction.
class Change {
 public:
  // `what` names the change in messages: "the reward of level 3".
  explicit Change(std::string what) : what_(std::move(what)) {}
  Change& Set(std::string_view storeKey, int value);
  // Stores every key or none. On a refusal or a failure it logs the error,
  // keeps it for the run (FirstNotStored) and returns false.
  bool Commit();
  // "<what> not stored: <why>", after a Commit that returned false.
  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& why);

  std::string what_;
  std::vector<std::pair<std::string, int>> sets_;
  std::string error_;
};

// The first change of the run that was not stored; empty when none failed.
const std::string& FirstNotStored();

// Tests only: forgets failures and warnings.
void ResetForTests();

}  // namespace tarnfell::progress
