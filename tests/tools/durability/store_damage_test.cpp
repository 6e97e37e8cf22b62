// Stores the game cannot trust, through the real program: a damaged or cut
// file stops the run before anything is written, names the file and the way
// out, and keeps a copy; `settings reset` starts afresh. A 0-byte store is a
// fresh one. A value of another type or out of range is read as the default
// and never written over: the change that would write it fails and says so.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/tools/durability/store_runs.h"

namespace tests {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> Copies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) out.push_back(e.path());
  return out;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A store of a few pages, closed cleanly (its log folded in), to damage.
fs::path SeededStore(const fs::path& dir) {
  {
    platform::SettingsStore store(dir / "settings.db");
    platform::SettingsStore::Batch b;
    b.SetInt("", 5).SetInt("Coin", 777).SetInt("ARDamage", 2);
    for (int i = 0; i < 200; ++i) b.SetString("filler" + std::to_string(i), std::string(40, 'x'));
    store.Commit(b);
  }
  return dir / "settings.db";
}

TEST(StoreDamage, ADamagedStoreStopsTheRunUntouchedAndResetStartsAfresh) {
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"not a store at all", [](std::string& b) { b = "these bytes were never a settings store\n"; }},
      {"cut in the middle of a page", [](std::string& b) { b.resize(b.size() / 2 + 100); }},
      {"a page whose kind byte is flipped", [](std::string& b) { b[4096] = '\x07'; }},
      // The quick check passes this one: the table's row no longer matches
      // its key index (a second "Coin" for the game to find).
      {"a flipped byte in a stored key",
       [](std::string& b) { b[b.find("Coin", 4096) + 3] = 's'; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    const fs::path dir = scratch.path();
    const fs::path file = SeededStore(dir);
    std::string bytes = Bytes(file);
    c.damage(bytes);
    WriteBytes(file, bytes);

    for (int run = 0; run < 2; ++run) {
      const ChildResult r = Child::Start(LevelEnd(dir)).Wait();
      EXPECT_EQ(r.status, 2) << r.output;
      EXPECT_TRUE(Has(r.output, file.string() + " is damaged")) << r.output;
      EXPECT_TRUE(Has(r.output, "tarnfell settings reset")) << r.output;
      EXPECT_FALSE(Has(r.output, "result:")) << "the level was played:\n" << r.output;
      EXPECT_TRUE(Bytes(file) == bytes) << "the damaged store was written";
      // The same damage seen again keeps the one copy.
      const auto copies = Copies(dir);
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_TRUE(Bytes(copies[0]) == bytes) << "the copy differs from the damaged store";
      EXPECT_TRUE(Has(r.output, "a copy is kept as " + copies[0].string())) << r.output;
    }
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl")) << "the refused run wrote its analytics";
    const ChildResult get = Child::Start({Tarnfell(), "settings", "get", "Coin", "--data-dir", dir.string()}).Wait();
    EXPECT_EQ(get.status, 2) << get.output;

    const ChildResult reset = Child::Start({Tarnfell(), "settings", "reset", "--data-dir", dir.string()}).Wait();
    EXPECT_EQ(reset.status, 0) << reset.output;
    EXPECT_TRUE(Has(reset.output, "replaced by a fresh store")) << reset.output;
    ASSERT_EQ(Copies(dir).size(), 1u) << "the reset kept the copy";
    const ChildResult fresh = Child::Start(LevelEnd(dir)).Wait();
    EXPECT_EQ(fresh.status, 0) << fresh.output;
    EXPECT_EQ(ReadProgress(dir).level, 1);
  }
}

TEST(StoreDamage, AZeroByteStoreIsAFreshStoreAndSaysSoOnce) {
  ScratchDir scratch;
  WriteBytes(scratch.path() / "settings.db", "");
  const ChildResult r = Child::Start(LevelEnd(scratch.path())).Wait();
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Count(r.output, "is empty (0 bytes)"), 1u) << r.output;
  EXPECT_TRUE(Has(r.output, "result: You Win")) << r.output;
  EXPECT_EQ(ReadProgress(scratch.path()).level, 1);
}

// The stored value as a foreign tool left it, through SQLite's own shell.
std::string Raw(const fs::path& dir, const std::string& key) {
  const ChildResult r = Child::Start({"sqlite3", (dir / "settings.db").string(),
                                      "SELECT typeof(value), value FROM settings WHERE key = '" + key + "'"})
                            .Wait();
  return r.output;
}

void SetRaw(const fs::path& dir, const std::string& key, const std::string& sqlValue) {
  const ChildResult r = Child::Start({"sqlite3", (dir / "settings.db").string(),
                                      "UPDATE settings SET value = " + sqlValue + " WHERE key = '" + key + "'"})
                            .Wait();
  ASSERT_EQ(r.status, 0) << r.output;
}

// Another type or a value out of range: the game plays on the default, says
// which key once, refuses the reward or purchase that would write over it
// (exit 4) and leaves the value as it was. A total read as 0 leaves every
// upgrade button disabled, so the purchase is never tried.
TEST(StoreDamage, AValueTheGameCannotReadIsLeftAloneAndTheChangeFails) {
  ScratchDir scratch;
  const PurchaseScript purchase(scratch.path());
  ASSERT_EQ(purchase.error(), "");
  const struct {
    const char* what;
    const char* key;
    const char* value;   // as SQL
    const char* stored;  // as the shell prints it back
    const char* warning;
    int levelEnd, buy;  // exit statuses
  } cases[] = {
      {"coins as text", "Coin", "'777'", "text|777\n", "\"Coin\" is stored as a string (\"777\"), not an int", 4, 0},
      {"coins as a float", "Coin", "777.5", "real|777.5\n", "\"Coin\" is stored as a float (777.5), not an int", 4, 0},
      {"coins beyond 32 bits", "Coin", "5000000000", "integer|5000000000\n",
       "\"Coin\" holds 5000000000, out of its range (0 to 2147483647)", 4, 0},
      {"a level beyond the range", "", "2147483647", "integer|2147483647\n",
       "\"\" holds 2147483647, out of its range (0 to 10000)", 4, 0},
      {"a negative level", "", "-5", "integer|-5\n", "\"\" holds -5, out of its range (0 to 10000)", 4, 0},
      {"an upgrade level as text", "ARDamage", "'2'", "text|2\n", "\"ARDamage\" is stored as a string", 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool buying : {false, true}) {
      SCOPED_TRACE(buying ? "a purchase" : "a level end");
      ScratchDir run;
      Seed(run.path(), 6, 400);
      platform::SettingsStore(run.path() / "settings.db").SetInt("ARDamage", 0);
      SetRaw(run.path(), c.key, c.value);
      const ChildResult r = Child::Start(buying ? purchase.Args(run.path()) : LevelEnd(run.path())).Wait();
      const int status = buying ? c.buy : c.levelEnd;
      EXPECT_EQ(r.status, status) << r.output;
      // Warned once; a refusal names it again, and so does the run's summary.
      EXPECT_EQ(Count(r.output, c.warning), status == 4 ? 3u : 1u) << r.output;
      EXPECT_EQ(Has(r.output, "progress not stored: "), status == 4) << r.output;
      if (!buying) {
        EXPECT_EQ(Has(r.output, "coins (not stored)"), status == 4) << r.output;
      }
      EXPECT_EQ(Raw(run.path(), c.key), c.stored) << "the value was written over";
    }
  }
}

// Sums stop at the top of the range instead of wrapping round.
TEST(StoreDamage, CoinsAtTheTopStayThereAfterAWin) {
  ScratchDir scratch;
  const auto set = [&](const char* key, const char* value) {
    return Child::Start({Tarnfell(), "settings", "set", key, value, "--data-dir", scratch.path().string()}).Wait();
  };
  ASSERT_EQ(set("Coin", "2147483647").status, 0);
  const ChildResult win = Child::Start(LevelEnd(scratch.path())).Wait();
  ASSERT_EQ(win.status, 0) << win.output;
  EXPECT_TRUE(Has(win.output, "coins: 2147483647\n")) << win.output;
  EXPECT_EQ(ReadProgress(scratch.path()), (Progress{1, 2147483647, -1}));
  const ChildResult tooMany = set("Coin", "5000000000");
  EXPECT_EQ(tooMany.status, 2);
  EXPECT_TRUE(Has(tooMany.output, "out of its range")) << tooMany.output;
  const ChildResult tooFar = set("level", "10001");
  EXPECT_EQ(tooFar.status, 2);
  EXPECT_TRUE(Has(tooFar.output, "level takes 0 to 10000")) << tooFar.output;
  EXPECT_EQ(ReadProgress(scratch.path()), (Progress{1, 2147483647, -1})) << "a refused value changes nothing";
}

}  // namespace
}  // namespace tests
