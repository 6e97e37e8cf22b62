/*
 * Turns an SQLite result code into a SettingsError with a cause and a readable message. StoreError
 * reads the connection's saved errno and passes it to Explain, which tries the errno first, then
 * the primary result code. For an I/O error that neither settles, Probe looks at the disk's free
 * space and the process's file size limit.
 */
#include "platform/settings/store_errors.h"

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace platform::store_detail {
namespace {

using Cause = SettingsError::Cause;

// The text completes the sentence "cannot DOING: ..." that StoreError builds.
struct Meaning {
  Cause cause;
  std::string text;
};

// SQLite folds several errno values into one code; the errno tells them apart.
// SQLite's errno is the thread's errno when it reports, which later calls on
// its failure path may have changed: the disk itself is asked instead.
std::optional<Meaning> Probe(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  struct statvfs st {};
  // Less than 8192 bytes open to ordinary users counts as full: with 4096-byte units, one free
  // unit is full and two are not.
  if (::statvfs(folder.c_str(), &st) == 0 && st.f_bavail * st.f_frsize < 2 * 4096)
    return Meaning{Cause::DiskFull, "the disk is full"};
  rlimit limit{};
  // This shows that a limit is set, not that it was hit, hence "may be" in the text. It comes
  // after the free-space test, so a full disk is named first.
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    return Meaning{Cause::DiskFull, "the file size limit may be reached (`ulimit -f` is " +
                                        std::to_string(limit.rlim_cur / 1024) + ")"};
  return std::nullopt;
}

Meaning Explain(int rc, int err, const std::filesystem::path& file) {
  // Extended codes keep the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778 &
  // 0xff is 10, SQLITE_IOERR.
  const int primary = rc & 0xff;
  // An errno left from an earlier probe says nothing about other failures.
  if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN && primary != SQLITE_FULL && primary != SQLITE_READONLY)
    err = 0;
  // These errno values win over the result code. SQLITE_CANTOPEN with EMFILE, for example, becomes
  // TooManyFiles before the switch is reached.
  if (err == EMFILE || err == ENFILE) return {Cause::TooManyFiles, "too many open files: raise `ulimit -n`"};
  if (err == ENOSPC) return {Cause::DiskFull, "the disk is full"};
  if (err == EDQUOT) return {Cause::DiskFull, "the disk quota is used up"};
  if (err == EFBIG) return {Cause::DiskFull, "the file size limit is reached (`ulimit -f`)"};
  if (err == EROFS) return {Cause::ReadOnly, "the disk is read-only"};
  if (err == ENOMEM) return {Cause::OutOfMemory, "out of memory"};
  switch (primary) {
    case SQLITE_FULL: return {Cause::DiskFull, "the disk is full"};
    case SQLITE_READONLY: return {Cause::ReadOnly, "the file is read-only (its permissions, or a read-only disk)"};
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return {Cause::Damaged, "the file is damaged"};
    case SQLITE_NOMEM: return {Cause::OutOfMemory, "out of memory"};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {Cause::Busy, "another program keeps the store locked"};
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return {Cause::ReadOnly, "permission denied"};
    // An errno not listed here leaves the switch for the general text at the end, which appends
    // the errno's own description.
    case SQLITE_CANTOPEN:
      if (err == EACCES || err == EPERM) return {Cause::ReadOnly, "permission denied"};
      if (err == ENOENT || err == ENOTDIR) return {Cause::Other, "its folder does not exist or is not a folder"};
      if (err == EISDIR) return {Cause::Other, "a folder stands where the file should be"};
      break;
    case SQLITE_IOERR:
      if (err == EACCES || err == EPERM) return {Cause::ReadOnly, "permission denied"};
      // Probe is a guess from the disk's present state, so it is asked only after the errno has
      // failed to give a cause.
      if (auto m = Probe(file)) return *m;
      break;
    default: break;
  }
  // Takes the full rc, not the primary code, so SQLite can describe an extended code where it has
  // a text for it.
  std::string text = primary == SQLITE_IOERR ? "a read or write of the disk failed" : sqlite3_errstr(rc);
  if (err != 0) text += std::string(" (") + std::strerror(err) + ")";
  return {Cause::Other, text};
}

}  // namespace

// Call it before the connection is used again or closed: the errno and message belong to its
// latest failure. With a null db the errno counts as 0 and the wording comes from rc alone. The
// error is returned, not thrown, so the caller can look at its cause first.
SettingsError StoreError(sqlite3* db, int rc, const std::filesystem::path& file, std::string_view doing) {
  const int err = db ? sqlite3_system_errno(db) : 0;
  const Meaning m = Explain(rc, err, file);
  std::string what = "settings: " + file.string() + ": cannot " + std::string(doing) + ": " + m.text;
  const char* raw = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (raw && *raw) what += std::string(" [SQLite: ") + raw + "]";
  return SettingsError(what, m.cause);
}

}  // namespace platform::store_detail
