/*
 * Runs SQLite's integrity check over an open connection and turns reported damage into a kept copy
 * and a SettingsDamaged exception. CheckWhole gathers the problems, closes the connection and only
 * then has KeepDamagedCopy copy the files, so the copy's path can go into the message. Failures
 * that StoreError does not class as damage are thrown with the connection still open and no copy
 * made.
 */
#include "platform/settings/store_check.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/settings/store_errors.h"

namespace platform::store_detail {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Wal(const fs::path& p) { return p.string() + "-wal"; }

// A size that cannot be read comes back as the largest uintmax_t. One failure therefore makes the
// sizes differ, and two failures compare equal but leave ec set, so either way the answer is
// false.
bool SameBytes(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  return Bytes(a) == Bytes(b);
}

// A missing log and an empty one count as the same. The !ec test matters because a failed
// file_size returns a huge number, which would pass as a log with content.
bool SameWal(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const bool hasA = fs::file_size(Wal(a), ec) > 0 && !ec;
  const bool hasB = fs::file_size(Wal(b), ec) > 0 && !ec;
  return hasA == hasB && (!hasA || SameBytes(Wal(a), Wal(b)));
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%SZ", &tm);
  return buf;
}

}  // namespace

fs::path KeepDamagedCopy(const fs::path& file) {
  std::error_code ec;
  const std::string prefix = file.filename().string() + ".damaged-";
  // The same damage seen again (every start until the store is reset) keeps one copy.
  fs::path newest;
  fs::file_time_type newestTime{};
  for (const auto& e : fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    // A copy's log shares its prefix, so it is skipped here and compared through SameWal instead.
    if (name.rfind(prefix, 0) != 0 || name.ends_with("-wal")) continue;
    const auto t = fs::last_write_time(e.path(), ec);
    if (!ec && (newest.empty() || t > newestTime)) newest = e.path(), newestTime = t;
  }
  if (!newest.empty() && SameBytes(file, newest) && SameWal(file, newest)) return newest;

  fs::path copy = file.string() + ".damaged-" + UtcStamp();
  // Copies made within the same second get -2, -3 and so on, so an earlier copy is not
  // overwritten.
  for (int n = 2; fs::exists(copy, ec); ++n) copy = file.string() + ".damaged-" + UtcStamp() + "-" + std::to_string(n);
  if (!fs::copy_file(file, copy, ec) || ec) {
    // Clears away a partly written copy, which a later start could otherwise take for the newest
    // one.
    fs::remove(copy, ec);
    return {};
  }
  // The log is named after the copy, since SQLite looks for a log at the database's own name plus
  // "-wal".
  if (fs::file_size(Wal(file), ec) > 0 && !ec) fs::copy_file(Wal(file), Wal(copy), ec);
  return copy;
}

void CheckWhole(sqlite3*& db, const std::filesystem::path& file) {
  std::string problems;
  size_t more = 0;
  int rc = SQLITE_OK;
  {
    sqlite3_stmt* s = nullptr;
    // The full check, not the quick one: only it sees a table row that its
    // key index does not (a key stored twice), and a store is a few pages.
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    // A failed prepare skips the loop. Otherwise rc leaves it holding SQLITE_DONE or the error
    // that stopped the check.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
      rc = sqlite3_step(s);
      if (rc != SQLITE_ROW) break;
      const auto* t = sqlite3_column_text(s, 0);
      const std::string line = t ? reinterpret_cast<const char*>(t) : "";
      if (line == "ok" || line.rfind("***", 0) == 0) continue;  // "*** in database main ***" heads the list
      // The first problem is quoted and the rest are counted: three reported lines give the first
      // one plus "(and 2 more)".
      if (problems.empty()) {
        problems = line;
      } else {
        ++more;
      }
    }
    sqlite3_finalize(s);
  }
  if (rc != SQLITE_DONE && rc != SQLITE_OK) {
    // Must run before the close below, because the error text is read from the connection. A file
    // that is not a database fails here with an error code, not with a result row.
    SettingsError e = StoreError(db, rc, file, "open");
    if (e.cause() != SettingsError::Cause::Damaged) throw e;
    problems = sqlite3_errmsg(db);
  }
  if (problems.empty()) return;
  if (more) problems += " (and " + std::to_string(more) + " more)";
  // Closing must not fold the write-ahead log into the damaged file.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
  // db is the caller's own handle, so nulling it keeps the caller from using or closing it again.
  db = nullptr;
  const std::filesystem::path copy = store_detail::KeepDamagedCopy(file);
  std::string what = "settings: " + file.string() + " is damaged (" + problems + "); nothing was written to it";
  if (!copy.empty()) what += "; a copy is kept as " + copy.string();
  throw SettingsDamaged(what, copy);
}

}  // namespace platform::store_detail
