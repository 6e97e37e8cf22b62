// A disk that fills, and one that is read-only, under a running game: the
// report never shows a reward as stored when it is not, the run ends with
// status 4, and the store keeps the progress it had.
//
// The disk is a small tmpfs in a mount namespace of this test's own (in a
// user namespace too where plain root may not mount). A file size limit
// (`ulimit -f`) stands in for it on a machine where none can be mounted.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/durability/store_runs.h"

namespace tests {
namespace {

namespace fs = std::filesystem;

bool WriteFile(const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out.flush());
}

// Mounts a tmpfs of `bytes` at `dir`; returns why it could not.
std::string MountTmpfs(const fs::path& dir, size_t bytes) {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (!WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return "cannot map the user namespace's ids";
  }
  // Nothing this test mounts leaks out to the machine.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("mount --make-rprivate /: ") + std::strerror(errno);
  const std::string options = "size=" + std::to_string(bytes);
  if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
    return std::string("mount tmpfs: ") + std::strerror(errno);
  return "";
}

size_t FreePages(const fs::path& dir) {
  struct statvfs st {};
  statvfs(dir.c_str(), &st);
  return st.f_bavail * st.f_frsize / 4096;
}

// The data folder on the disk, with the files a run makes beside the store
// already there (the analytics go nowhere: this test is about the store).
fs::path Folder(const fs::path& disk) {
  const fs::path dir = disk / "data";
  fs::remove_all(dir);
  Seed(dir, 2, 500);
  std::ofstream(dir / "tarnfell.lock") << "1\n";
  fs::create_symlink("/dev/null", dir / "analytics.jsonl");
  return dir;
}

void Fill(const fs::path& disk, size_t sparePages) {
  fs::remove(disk / "fill");
  const size_t pages = FreePages(disk);
  std::ofstream out(disk / "fill", std::ios::binary);
  const std::string page(4096, '\0');
  for (size_t i = sparePages; i < pages; ++i) out << page;
}

class StoreFullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    disk_ = scratch_.path() / "disk";
    fs::create_directories(disk_);
    if (const std::string why = MountTmpfs(disk_, 1 << 20); !why.empty())
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << why << "): this case needs a disk it can fill";
  }
  ScratchDir scratch_;
  fs::path disk_;
};

// Space runs out before the store can take the level's reward: with no room
// at all the store cannot even open and the run stops at once; with just the
// room the open needs, the level is played and its end is not stored.
TEST_F(StoreFullDisk, ALevelThatEndsOnAFullDiskSaysItsRewardIsNotStored) {
  bool played = false;
  for (size_t spare = 0; spare <= 16 && !played; ++spare) {
    SCOPED_TRACE(std::to_string(spare) + " pages free");
    const fs::path dir = Folder(disk_);
    Fill(disk_, spare);
    const ChildResult r = Child::Start(LevelEnd(dir)).Wait();
    played = Has(r.output, "result: You Win");
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_TRUE(Has(r.output, dir.string() + "/settings.db")) << r.output;
    EXPECT_TRUE(Has(r.output, "the disk is full")) << r.output;
    if (played) {
      EXPECT_TRUE(Has(r.output, "coins (not stored)\n")) << r.output;
      EXPECT_TRUE(Has(r.output, "coins: 500\n")) << r.output;
      EXPECT_TRUE(Has(r.output, "progress not stored: ")) << r.output;
    }
    fs::remove(disk_ / "fill");
    EXPECT_EQ(ReadProgress(dir), (Progress{2, 500, -1}));
  }
  EXPECT_TRUE(played) << "no amount of free space let the level be played";
}

TEST_F(StoreFullDisk, ALevelOnAReadOnlyDiskSaysItsRewardIsNotStored) {
  const fs::path dir = Folder(disk_);
  ASSERT_EQ(mount(nullptr, disk_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  const ChildResult r = Child::Start(LevelEnd(dir)).Wait();
  EXPECT_EQ(r.status, 4) << r.output;
  EXPECT_TRUE(Has(r.output, "result: You Win")) << r.output;
  EXPECT_TRUE(Has(r.output, "coins (not stored)\n")) << r.output;
  EXPECT_TRUE(Has(r.output, "coins: 500\n")) << r.output;
  EXPECT_TRUE(Has(r.output, "read-only")) << r.output;
  EXPECT_EQ(ReadProgress(dir), (Progress{2, 500, -1}));
}

// A limit on file sizes needs no mount. The store's write-ahead log has
// grown (another tool's writes, never folded into the store) so that the
// level's end is the write that passes the limit. SQLite's own 32 KiB index
// beside the store is made at open, so the limit cannot be lower.
TEST(StoreFileSizeLimit, ALevelThatEndsAtTheLimitSaysItsRewardIsNotStored) {
  ScratchDir scratch;
  const fs::path dir = scratch.path() / "data";
  Seed(dir, 2, 500);
  std::vector<std::string> sql{"sqlite3", (dir / "settings.db").string(), ".dbconfig no_ckpt_on_close on"};
  for (int coin : {501, 502, 503, 504, 505, 506, 507, 508, 500})
    sql.push_back("UPDATE settings SET value = " + std::to_string(coin) + " WHERE key = 'Coin'");
  const ChildResult grown = Child::Start(sql).Wait();
  ASSERT_EQ(grown.status, 0) << grown.output;
  constexpr rlim_t kLimit = 32768;
  ASSERT_GT(fs::file_size(dir / "settings.db-wal"), kLimit - 4096) << "the log did not grow";
  fs::create_symlink("/dev/null", dir / "analytics.jsonl");

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit limited = old;
  limited.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  Child game = Child::Start(LevelEnd(dir), {"TARNFELL_CACHE_DIR=off"});
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  const ChildResult r = game.Wait();
  EXPECT_EQ(r.status, 4) << r.output;
  EXPECT_TRUE(Has(r.output, "result: You Win")) << r.output;
  EXPECT_TRUE(Has(r.output, "coins (not stored)\n")) << r.output;
  EXPECT_TRUE(Has(r.output, "coins: 500\n")) << r.output;
  EXPECT_TRUE(Has(r.output, dir.string() + "/settings.db: cannot write: the file size limit")) << r.output;
  EXPECT_EQ(ReadProgress(dir), (Progress{2, 500, -1}));
}

}  // namespace
}  // namespace tests
