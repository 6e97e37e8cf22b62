// The settings store: typed round trips, defaults, the data folder, and
// writes that survive a process killed right after they return.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/settings/data_folder.h"
#include "platform/settings/settings.h"
#include "tests/common/scratch.h"

namespace tests {
namespace {

using platform::SettingsStore;

TEST(Settings, IntegersRoundTrip) {
  ScratchDir dir;
  SettingsStore s(dir.path() / "s.db");
  // The empty string is a key like the others, and the last two values are the limits of a 32-bit
  // int.
  const std::pair<const char*, int> cases[] = {
      {"", 3}, {"Coin", 105}, {"Gun", 0}, {"ARDamage", -7}, {"big", INT32_MAX}, {"small", INT32_MIN}};
  for (auto [k, v] : cases) s.SetInt(k, v);
  // Reading starts after the last write, so keys that overwrote each other would show. The default
  // 999 is none of the stored values, so a lost key cannot pass.
  for (auto [k, v] : cases) EXPECT_EQ(s.GetInt(k, 999), v) << "key '" << k << "'";
}

TEST(Settings, FloatsAndStringsRoundTrip) {
  ScratchDir dir;
  SettingsStore s(dir.path() / "s.db");
  s.SetFloat("Senci", 1.5f);
  // Text with six fixed decimals would turn this into 0, so an exact match shows that small values
  // keep their digits.
  s.SetFloat("tiny", 1e-30f);
  s.SetFloat("neg", -0.25f);
  s.SetString("lastKeltoUserToken_game", "eyJhbGciOi.x.y");
  s.SetString("empty", "");
  s.SetString("utf8", "Tärnfell ✓");
  // The length is given because a plain literal would end at the nul and store just "a".
  s.SetString("nul", std::string("a\0b", 3));
  EXPECT_EQ(s.GetFloat("Senci"), 1.5f);
  EXPECT_EQ(s.GetFloat("tiny"), 1e-30f);
  EXPECT_EQ(s.GetFloat("neg"), -0.25f);
  EXPECT_EQ(s.GetString("lastKeltoUserToken_game"), "eyJhbGciOi.x.y");
  // A stored empty string is a value, not a missing key, so the fallback must not appear.
  EXPECT_EQ(s.GetString("empty", "fallback"), "");
  EXPECT_EQ(s.GetString("utf8"), "Tärnfell ✓");
  EXPECT_EQ(s.GetString("nul"), std::string("a\0b", 3));
}

TEST(Settings, MissingKeysAndOtherTypesGiveTheDefault) {
  ScratchDir dir;
  SettingsStore s(dir.path() / "s.db");
  EXPECT_EQ(s.GetInt("Coin", 42), 42);
  EXPECT_EQ(s.GetFloat("Senci", 1.5f), 1.5f);
  EXPECT_EQ(s.GetString("token", "none"), "none");
  s.SetFloat("Senci", 2.0f);
  // The key holds the float 2.0. It is not converted to the int 2: a read of another type gives
  // the default.
  EXPECT_EQ(s.GetInt("Senci", 7), 7);
  EXPECT_EQ(s.GetString("Senci", "x"), "x");
  s.SetInt("Senci", 3);  // a write replaces the type too
  EXPECT_EQ(s.GetInt("Senci"), 3);
  EXPECT_EQ(s.GetFloat("Senci", -1), -1);
}

TEST(Settings, HasDeleteAndDeleteAll) {
  ScratchDir dir;
  SettingsStore s(dir.path() / "s.db");
  EXPECT_FALSE(s.HasKey(""));
  s.SetInt("", 1);
  s.SetInt("Coin", 2);
  EXPECT_TRUE(s.HasKey(""));
  s.DeleteKey("");
  EXPECT_FALSE(s.HasKey(""));
  // Deleting a key that was never stored is allowed and leaves the others in place.
  s.DeleteKey("never");
  EXPECT_TRUE(s.HasKey("Coin"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("Coin"));
}

TEST(Settings, EntriesListEveryKeyWithItsLastWrittenType) {
  ScratchDir dir;
  SettingsStore s(dir.path() / "s.db");
  EXPECT_TRUE(s.Entries().empty());
  s.SetInt("Coin", 2);
  s.SetInt("", 1);
  s.SetFloat("Senci", 1.5f);
  s.SetString("Coin", "x");  // a rewrite moves the key to its new type
  const std::vector<SettingsStore::Entry> entries = s.Entries();
  // An assertion that ends the test, since the lines below index the entries. They come sorted by
  // key, not in the order written: "", "Coin", "Senci".
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "");
  EXPECT_EQ(entries[0].type, SettingsStore::Type::Int);
  EXPECT_EQ(entries[1].key, "Coin");
  EXPECT_EQ(entries[1].type, SettingsStore::Type::String);
  EXPECT_EQ(entries[2].key, "Senci");
  EXPECT_EQ(entries[2].type, SettingsStore::Type::Float);
}

TEST(Settings, ValuesPersistAcrossReopening) {
  ScratchDir dir;
  // Neither folder exists yet, so opening the store has to create them.
  const auto file = dir.path() / "nested" / "folder" / "s.db";
  {
    // The inner scope destroys this store before the next one opens, so the values read below come
    // from the file.
    SettingsStore s(file);
    s.SetInt("Coin", 250);
    s.SetString("Gun", "MiniGun");
  }
  SettingsStore again(file);
  EXPECT_EQ(again.GetInt("Coin"), 250);
  EXPECT_EQ(again.GetString("Gun"), "MiniGun");
}

// A write through another connection (the settings command while the game
// runs) reaches the game's next read, though the game remembers what it read:
// from another store in the process, from another process, and for a game
// whose store cannot keep the shared write counter (it then reads through).
TEST(Settings, AReadSeesWhatAnotherStoreWroteSince) {
  using Write = void (*)(SettingsStore&);
  // The rows build on each other: coin and gun are what the game must read after this write and
  // those above it. After "a type changed" Coin is a float, so GetInt gives its default -1, while
  // Gun is still MiniGun from the row before.
  const struct {
    const char* what;
    Write write;
    int coin;
    const char* gun;
  } cases[] = {
      {"an int rewritten", [](SettingsStore& s) { s.SetInt("Coin", 2); }, 2, "Rifle"},
      {"a string rewritten", [](SettingsStore& s) { s.SetString("Gun", "MiniGun"); }, 2, "MiniGun"},
      {"a type changed", [](SettingsStore& s) { s.SetFloat("Coin", 0.5f); }, -1, "MiniGun"},
      {"a key deleted", [](SettingsStore& s) { s.DeleteKey("Gun"); }, -1, "none"},
      {"a key stored again", [](SettingsStore& s) { s.SetInt("Coin", 3); }, 3, "none"},
      {"everything deleted", [](SettingsStore& s) { s.DeleteAll(); }, -1, "none"},
  };
  const struct {
    const char* who;
    bool inChild;
    bool stampBlocked;
  } writers[] = {
      {"another store", false, false},
      {"another process", true, false},
      {"a store without the counter", false, true},
  };
  for (const auto& w : writers) {
    ScratchDir dir;
    const auto file = dir.path() / "s.db";
    // A folder in the place of the counter file keeps the stores from using it. It must be there
    // before they open.
    if (w.stampBlocked) std::filesystem::create_directory(file.string() + "-stamp");
    SettingsStore game(file);
    SettingsStore other(file);
    game.SetInt("Coin", 1);
    game.SetString("Gun", "Rifle");
    for (const auto& c : cases) {
      (void)game.GetInt("Coin", -1);  // read before the write, so that it is remembered
      (void)game.GetString("Gun", "none");
      (void)game.HasKey("Gun");
      if (w.inChild) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
          // The child opens its own store instead of using the copies that fork made of the
          // parent's.
          SettingsStore child(file);
          c.write(child);
          // Leaves without running destructors or exit handlers, so the child does not tear down
          // its copies of the parent's objects or go on with the test.
          _exit(0);
        }
        int status = 0;
        // Waiting for the child puts its write before the reads below.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << w.who << ": " << c.what;
      } else {
        c.write(other);
      }
      EXPECT_EQ(game.GetInt("Coin", -1), c.coin) << w.who << ": " << c.what;
      EXPECT_EQ(game.GetString("Gun", "none"), c.gun) << w.who << ": " << c.what;
      // "none" is the default passed to GetString, so in the table it stands for a key that is
      // gone.
      EXPECT_EQ(game.HasKey("Gun"), std::string(c.gun) != "none") << w.who << ": " << c.what;
    }
  }
}

// The store's own writes reach its own next read.
TEST(Settings, AStoreReadsItsOwnWritesAtOnce) {
  ScratchDir dir;
  SettingsStore s(dir.path() / "s.db");
  for (int i = 0; i < 3; ++i) {
    s.SetInt("Coin", i);
    // Read on each pass, so a value remembered from the pass before, i - 1, would be caught.
    EXPECT_EQ(s.GetInt("Coin", -1), i);
  }
  s.DeleteKey("Coin");
  EXPECT_FALSE(s.HasKey("Coin"));
  EXPECT_EQ(s.GetInt("Coin", -1), -1);
}

TEST(Settings, AStoreThatCannotBeOpenedNamesTheFile) {
  ScratchDir dir;
  const auto file = dir.path() / "not-a-db";
  std::filesystem::create_directory(file);  // a folder where the file should be
  try {
    // The constructor and the first write share the try block, so the error may come from either.
    SettingsStore s(file);
    s.SetInt("x", 1);
    FAIL() << "expected SettingsError";
  } catch (const platform::SettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("not-a-db"), std::string::npos) << e.what();
  }
}

// Joins prefix and number, so Key('k', 12) is "k12". The parent uses it to rebuild the names and
// strings the child wrote.
std::string Key(char prefix, int i) {
  std::string k(1, prefix);
  k += std::to_string(i);
  return k;
}

// The child writes keys one at a time and reports each write through the pipe
// once it has returned; the parent kills it with SIGKILL in the middle.
TEST(Settings, AReturnedWriteSurvivesSigkill) {
  ScratchDir dir;
  const auto file = dir.path() / "s.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    SettingsStore s(file);
    // Has no end of its own: the child stays here until it is killed or the pipe fails, and so
    // does not reach the parent's code below.
    for (int i = 0;; ++i) {
      s.SetInt(Key('k', i), i);
      s.SetFloat(Key('f', i), i * 0.5f);
      s.SetString(Key('s', i), Key('v', i));
      // Sent after the three writes have returned, so a report of i vouches for k, f and s of that
      // number.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  // While the parent held this end open, read would not see the end of the pipe, and would block
  // for good if the child died early.
  close(fds[1]);
  int last = -1, got;
  // Read a few reports, then kill at once after one arrives.
  while (last < 20 && read(fds[0], &got, sizeof got) == sizeof got) last = got;
  kill(child, SIGKILL);
  int status = 0;
  // Once this returns the child is gone, and the file can be opened again without a writer at
  // work.
  waitpid(child, &status, 0);
  close(fds[0]);
  // Rules out a child that ended by itself, for instance through _exit(3).
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  ASSERT_GE(last, 20);

  SettingsStore s(file);
  for (int i = 0; i <= last; ++i) {
    EXPECT_EQ(s.GetInt(Key('k', i), -1), i);
    // Halves of small integers are exact in a float, so plain equality is enough.
    EXPECT_EQ(s.GetFloat(Key('f', i), -1), i * 0.5f);
    EXPECT_EQ(s.GetString(Key('s', i)), Key('v', i));
  }
}

TEST(Settings, TheProcessStoreLivesInTheDataFolder) {
  ScratchData data;
  platform::Settings().SetInt("Coin", 9);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "settings.db"));
  // Drops the process store, so the next call to Settings() opens a new one and the 9 has to come
  // from the file.
  platform::ResetSettings();
  EXPECT_EQ(platform::Settings().GetInt("Coin"), 9);
}

// Sets an environment variable for a scope, or removes it when value is null, and puts the earlier
// state back at the end. Guards in one block are undone in reverse order, so they nest.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Kept as a pointer, not copied, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  std::string old_;
  // Tells a variable that was set to an empty string from one that was not set: old_ is empty in
  // both cases.
  bool had_ = false;
};

TEST(DataFolder, FlagThenEnvironmentThenXdgThenHome) {
  EnvVar home("HOME", "/home/player");
  {
    EnvVar data("TARNFELL_DATA_DIR", nullptr);
    // Removed for this block, so that a value from the machine running the test does not hide the
    // fallback to HOME.
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(platform::DataFolder(), "/home/player/.local/share/tarnfell");
  }
  {
    EnvVar data("TARNFELL_DATA_DIR", nullptr);
    EnvVar xdg("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(platform::DataFolder(), "/xdg/tarnfell");
    EnvVar cfg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(platform::ConfigFolder(), "/cfg/tarnfell");
  }
  {
    EnvVar data("TARNFELL_DATA_DIR", "/scratch");
    EnvVar xdg("XDG_DATA_HOME", "/xdg");
    // The folder from the variable is used as it stands, whereas the XDG and HOME folders get
    // "tarnfell" appended.
    EXPECT_EQ(platform::DataFolder(), "/scratch");
    platform::SetDataFolder("/flag");
    EXPECT_EQ(platform::DataFolder(), "/flag");
    // An empty path takes the flag back. It is state of the process, so leaving it set would reach
    // later tests.
    platform::SetDataFolder({});
    EXPECT_EQ(platform::DataFolder(), "/scratch");
  }
}

}  // namespace
}  // namespace tests
