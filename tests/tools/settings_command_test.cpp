// `tarnfell settings` on a real store: typed round trips, refusals that say
// why and leave the store as it was, and a reset back to a fresh install.

#include <gtest/gtest.h>

#include "platform/settings/settings.h"
#include "tests/tools/run_tool.h"

namespace tests {
namespace {

// Wraps the case's words so that {"get", "Coin"} runs as "settings get Coin --data-dir DIR". What
// one call stores reaches the next through the files in that directory, so calls given the same
// ScratchDir build on each other.
ToolRun Settings(const ScratchDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), "settings");
  args.push_back("--data-dir");
  args.push_back(dir.path().string());
  return RunTarnfell(args);
}

// The cases run in order against one store. Coin appears twice, so the later " 7 " has to replace
// 250, and its spaces must be gone when it is read back. The -3 shows that a key without a lower
// bound takes a negative number.
TEST(SettingsCommand, ValuesRoundTripThroughTheStoreWithTheTableTypes) {
  ScratchDir dir;
  const struct {
    const char* key;
    const char* value;
    const char* shown;  // what get prints back
  } cases[] = {
      {"level", "3", "3"},       {"Coin", "250", "250"},      {"Gun", "2", "2"},
      {"Senci", "0.75", "0.75"}, {"Hapitics", "1", "1"},      {"MiniGunDamage", "4", "4"},
      {"Coin", " 7 ", "7"},      {"NewKeltoPlayer", "-3", "-3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const ToolRun set = Settings(dir, {"set", c.key, c.value});
    ASSERT_EQ(set.status, 0) << set.err;
    const ToolRun get = Settings(dir, {"get", c.key});
    ASSERT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, std::string(c.shown) + "\n");
  }
  // The game reads them under its own keys and types.
  platform::SettingsStore store(dir.path() / "settings.db");
  EXPECT_EQ(store.GetInt("", -1), 3);
  // The -1 is a fallback that no expected value equals, so a missing entry or one of another type
  // fails here instead of passing by luck.
  EXPECT_EQ(store.GetInt("Coin", -1), 7);
  // 0.75 has an exact binary form, so comparing floats with == is sound for this value.
  EXPECT_EQ(store.GetFloat("Senci", -1), 0.75f);
  EXPECT_EQ(store.GetInt("MiniGunDamage", -1), 4);

  const ToolRun list = Settings(dir, {"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(Contains(list.out, "Senci ")) << list.out;
  EXPECT_TRUE(Contains(list.out, "0.75")) << list.out;
  EXPECT_TRUE(Contains(list.out, "ARDamage")) << list.out;  // unstored keys show their default
}

TEST(SettingsCommand, RefusesUnknownKeysAndWrongValuesWithTheReason) {
  ScratchDir dir;
  // One good value goes in first, so the end of the test can tell "left alone" from "wiped" or
  // "overwritten".
  ASSERT_EQ(Settings(dir, {"set", "Coin", "40"}).status, 0);
  // Each reason is a fragment of the message, matched as a substring. "Level" fails where "level"
  // is accepted, because keys are case-sensitive, and 99999999999 is beyond the 2147483647 that a
  // 32-bit int can hold.
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"set", "Coins", "5"}, "unknown key 'Coins'"},
      {{"get", "Level"}, "known keys: level, Coin"},
      {{"set", "Coin", "1.5"}, "Coin takes a whole number"},
      {{"set", "Coin", "abc"}, "'abc' is not one"},
      {{"set", "Coin", ""}, "Coin takes a whole number"},
      {{"set", "Coin", "99999999999"}, "out of its range"},
      {{"set", "Coin", "-5"}, "Coin takes 0 or more"},
      {{"set", "Gun", "3"}, "Gun takes 0 to 2"},
      {{"set", "Hapitics", "2"}, "Hapitics takes 0 to 1"},
      {{"set", "Senci", "fast"}, "Senci takes a number (float"},
      {{"set", "Senci", "nan"}, "Senci takes a number"},
      {{"set", "lastKeltoUserToken_KeltoDemo", "eyJ"}, "only a login writes it"},
      {{"get", "lastKeltoUserToken_KeltoDemo"}, "it is never shown"},
  };
  for (const auto& c : cases) {
    // The trace stops at the key because the get cases have just two words; reading args[2] would
    // run past their end.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const ToolRun r = Settings(dir, c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(Contains(r.err, c.reason)) << r.err;
  }
  platform::SettingsStore store(dir.path() / "settings.db");
  EXPECT_EQ(store.GetInt("Coin", -1), 40) << "a refusal changes nothing";
  // The single entry is Coin, so neither the misspelt "Coins" nor the refused token was created on
  // the way to the error.
  EXPECT_EQ(store.Entries().size(), 1u);
}

TEST(SettingsCommand, ListShowsKeysOfTheWrongTypeAndKeysTheGameDoesNotUse) {
  ScratchDir dir;
  {
    // The block ends the store's life before the tool opens the same file. The rows are written
    // directly because the set command refuses a fraction for Coin, a hand-written token and an
    // unknown key.
    platform::SettingsStore store(dir.path() / "settings.db");
    store.SetFloat("Coin", 3.5f);
    store.SetString("lastKeltoUserToken_KeltoDemo", "sealed-bytes");
    store.SetInt("Stray", 9);
  }
  const ToolRun list = Settings(dir, {"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(Contains(list.out, "stored as float 3.5, which the game reads as the default")) << list.out;
  EXPECT_TRUE(Contains(list.out, "lastKeltoUserToken_KeltoDemo")) << list.out;
  EXPECT_FALSE(Contains(list.out, "sealed-bytes")) << "the token is never shown";
  EXPECT_TRUE(Contains(list.out, "Stray")) << list.out;
  EXPECT_TRUE(Contains(list.out, "not a key the game uses")) << list.out;
  // get reads what the game would read: the default.
  EXPECT_EQ(Settings(dir, {"get", "Coin"}).out, "0\n");
}

TEST(SettingsCommand, ResetRemovesEveryKeyAndTheProgramsDataDirApplies) {
  ScratchDir dir;
  // Here --data-dir stands before the subcommand, while Settings() puts it last. Both positions
  // have to lead to the same settings.db, or the reset below would find nothing to remove.
  ASSERT_EQ(RunTarnfell({"--data-dir", dir.path().string(), "settings", "set", "level", "5"}).status, 0);
  EXPECT_EQ(platform::SettingsStore(dir.path() / "settings.db").GetInt("", -1), 5);
  const ToolRun reset = Settings(dir, {"reset"});
  ASSERT_EQ(reset.status, 0) << reset.err;
  // The count covers stored entries, not known keys: just level was set, so one is removed.
  EXPECT_TRUE(Contains(reset.out, "1 key removed")) << reset.out;
  EXPECT_TRUE(platform::SettingsStore(dir.path() / "settings.db").Entries().empty());
  EXPECT_EQ(Settings(dir, {"get", "level"}).out, "0\n");
}

}  // namespace
}  // namespace tests
