// The store's own failures, told as what they mean: values another tool
// stored read as they are (never cut to 32 bits), a failed read throws, and
// SQLite's errors name the file and the cause.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/settings/settings.h"
#include "tests/common/child_process.h"
#include "tests/common/scratch.h"

namespace tests {
namespace {

using platform::SettingsError;
using platform::SettingsStore;

void Sql(const std::filesystem::path& file, const std::string& sql) {
  const ChildResult r = Child::Start({"sqlite3", file.string(), sql}).Wait();
  ASSERT_EQ(r.status, 0) << r.output;
}

// What another tool left is read with its own type; GetInt never wraps a
// value beyond 32 bits into a small one.
TEST(StoreFailures, ForeignValuesReadAsTheyAreStored) {
  ScratchDir dir;
  const auto file = dir.path() / "s.db";
  { SettingsStore(file).Commit(SettingsStore::Batch().SetInt("big", 1).SetInt("text", 1).SetInt("real", 1)); }
  Sql(file, "UPDATE settings SET value = 5000000000 WHERE key = 'big'; UPDATE settings SET value = '777' WHERE key = "
            "'text'; UPDATE settings SET value = 2.5 WHERE key = 'real'");
  SettingsStore s(file);
  const auto big = s.Get("big");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->type, SettingsStore::Type::Int);
  EXPECT_EQ(big->integer, 5000000000);
  EXPECT_EQ(s.GetInt("big", -1), -1) << "not 705032704";
  EXPECT_EQ(s.Get("text")->type, SettingsStore::Type::String);
  EXPECT_EQ(s.GetInt("text", -1), -1);
  EXPECT_EQ(s.Get("real")->type, SettingsStore::Type::Float);
  EXPECT_EQ(s.GetInt("real", -1), -1);
  EXPECT_FALSE(s.Get("absent"));
}

TEST(StoreFailures, AFailedReadThrowsInsteadOfReadingAsAbsent) {
  ScratchDir dir;
  const auto file = dir.path() / "s.db";
  SettingsStore s(file);
  s.SetInt("Coin", 5);
  Sql(file, "DROP TABLE settings");
  try {
    (void)s.GetInt("", 0);
    FAIL() << "the read passed for an absent key";
  } catch (const SettingsError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string() + ": cannot read \"\""), std::string::npos) << e.what();
  }
  EXPECT_THROW((void)s.Entries(), SettingsError);
}

// Run in a child, whose descriptors can all be taken.
TEST(StoreFailures, TooFewDescriptorsSaysRaiseUlimit) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' type checks open a pipe of their own, which a process
  // without a free descriptor cannot: they would report a false fault.
  GTEST_SKIP() << "needs a build without sanitizers";
#endif
  ScratchDir dir;
  const auto file = dir.path() / "s.db";
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipefd[0]);
    const rlimit few{16, 16};
    setrlimit(RLIMIT_NOFILE, &few);
    std::vector<int> taken;
    for (int fd; (fd = dup(0)) >= 0;) taken.push_back(fd);
    std::string got = "opened";
    int cause = -1;
    try {
      SettingsStore s(file);
    } catch (const SettingsError& e) {
      got = e.what();
      cause = static_cast<int>(e.cause());
    }
    for (int fd : taken) close(fd);
    got = std::to_string(cause) + " " + got;
    [[maybe_unused]] auto n = write(pipefd[1], got.data(), got.size());
    _exit(0);
  }
  close(pipefd[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(out.rfind(std::to_string(static_cast<int>(SettingsError::Cause::TooManyFiles)) + " ", 0), 0u) << out;
  EXPECT_NE(out.find(file.string()), std::string::npos) << out;
  EXPECT_NE(out.find("too many open files: raise `ulimit -n`"), std::string::npos) << out;
}

}  // namespace
}  // namespace tests
