/*
 * Stores typed settings (int, float, string) by key in one SQLite table and answers reads from
 * rows cached in memory. The getters and HasKey go through Impl::Lookup, which drops its cached
 * rows once the write stamp beside the database has changed. Single writes, deletes and batches
 * run as one transaction in Impl::Commit, while DeleteAll is a single statement; both bump the
 * stamp afterwards, on success or failure. One mutex per store guards the connection, the prepared
 * statements and the cache, so Impl's methods expect the caller to hold it once the store is
 * built. Settings() shares one store, opened on first use.
 */
#include "platform/settings/settings.h"

#include <sqlite3.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/log/log.h"
#include "platform/settings/data_folder.h"
#include "platform/settings/store_check.h"
#include "platform/settings/store_errors.h"
#include "platform/settings/write_stamp.h"

namespace platform {
namespace {

using store_detail::StoreError;

// The kind column as this store writes it. A value's own SQLite type is what
// a read goes by (see TypeOf), so that a row another tool wrote is seen as it is.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// Owns a prepared statement and finalizes it on destruction. It must go before its connection is
// closed, since sqlite3_close refuses a connection that still has statements.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql, const std::filesystem::path& file) {
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) throw StoreError(db, rc, file, "read");
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

 private:
  // Stays null when preparing fails, so the throwing constructor leaves nothing to finalize.
  sqlite3_stmt* stmt_ = nullptr;
};

// Joins the kind column with the value's own SQLite type. An integer 3 beside kind kFloat reads as
// Float 3.0, while a real 2.5 is a Float whatever its kind says. Text, blobs and nulls all count
// as String.
SettingsStore::Type TypeOf(int kind, int column) {
  using T = SettingsStore::Type;
  switch (column) {
    case SQLITE_INTEGER: return kind == kFloat ? T::Float : T::Int;
    case SQLITE_FLOAT: return T::Float;
    default: return T::String;
  }
}

// A looked-up key. Rows with found false are cached too, so asking again for an absent key costs
// no query while the stamp stands still.
struct Row {
  bool found = false;
  SettingsStore::Value value;
};

// Lets the cache be searched by string_view without building a std::string for each read. This
// works because the standard gives a string and a view of the same characters equal hashes.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
};

std::string Quoted(std::string_view key) {
  std::string q(1, '"');
  q.append(key).push_back('"');
  return q;
}

// A path as a "file:" URI takes it: the characters a URI gives a meaning escaped.
std::string UriPath(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned so that UTF-8 bytes compare as 0x80 and up, and the shift
  // yields an index from 0 to 15. '#' (0x23) becomes "%23".
  for (const unsigned char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

SettingsStore::Batch& SettingsStore::Batch::SetInt(std::string_view key, int value) {
  Value v;
  v.type = Type::Int;
  v.integer = value;
  ops_.push_back({std::string(key), std::move(v)});
  return *this;
}

SettingsStore::Batch& SettingsStore::Batch::SetFloat(std::string_view key, float value) {
  Value v;
  v.type = Type::Float;
  v.real = value;
  ops_.push_back({std::string(key), std::move(v)});
  return *this;
}

SettingsStore::Batch& SettingsStore::Batch::SetString(std::string_view key, std::string_view value) {
  Value v;
  v.type = Type::String;
  v.text = std::string(value);
  ops_.push_back({std::string(key), std::move(v)});
  return *this;
}

// An operation without a value stands for a deletion. Operations run in the order they were added,
// so a Set followed by a Delete of the same key leaves the key absent.
SettingsStore::Batch& SettingsStore::Batch::Delete(std::string_view key) {
  ops_.push_back({std::string(key), std::nullopt});
  return *this;
}

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  std::filesystem::path file;
  std::unique_ptr<Statement> get, put, del;
  std::unique_ptr<store_detail::WriteStamp> stamp;
  mutable std::mutex mutex;
  mutable std::unordered_map<std::string, Row, KeyHash, std::equal_to<>> rows;
  mutable uint64_t rowsAt = 0;
  // Holds the last result when the stamp is not mapped, so that Lookup can still return a
  // reference. The next Lookup overwrites it.
  mutable Row uncached;

  // Runs SQL that needs no parameters and returns no rows. SQLite's separate message copy is freed
  // unread, as the error is built from the connection and the result code.
  void Exec(const char* sql, std::string_view doing) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) throw StoreError(db, rc, file, doing);
  }

  // The key's row as last committed by anyone.
  const Row& Lookup(std::string_view key) const {
    if (stamp->mapped()) {
      // The stamp is read before the query. A write that commits in between bumps it afterwards,
      // so the next Lookup sees a different number and drops the row; reading it after the query
      // could file an old row under a new stamp.
      const uint64_t now = stamp->Read();
      if (now != rowsAt) {
        rows.clear();
        rowsAt = now;
      } else if (auto it = rows.find(key); it != rows.end()) {
        return it->second;
      }
    }
    sqlite3_stmt* s = get->get();
    sqlite3_reset(s);
    // Binding needs a statement that has been reset, hence the reset above. SQLITE_TRANSIENT makes
    // SQLite copy the key, so the caller's view need not outlive the call.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Row r;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      r.found = true;
      Value& v = r.value;
      v.type = TypeOf(sqlite3_column_int(s, 0), sqlite3_column_type(s, 1));
      if (v.type == Type::Int) v.integer = sqlite3_column_int64(s, 1);
      if (v.type == Type::Float) v.real = sqlite3_column_double(s, 1);
      if (v.type == Type::String) {
        const auto* t = sqlite3_column_text(s, 1);
        // The length comes from SQLite, after the text has been fetched, so a string with a zero
        // byte inside is kept whole. A null value leaves the text empty.
        if (t) v.text.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, 1)));
      }
    } else if (rc != SQLITE_DONE) {
      SettingsError e = StoreError(db, rc, file, "read " + Quoted(key));
      sqlite3_reset(s);
      throw e;
    }
    sqlite3_reset(s);
    // The returned reference, here or into the cache, holds only until a later Lookup, so the
    // public getters copy what they need before they release the mutex.
    if (!stamp->mapped()) return uncached = std::move(r);
    return rows.insert_or_assign(std::string(key), std::move(r)).first->second;
  }

  // Every write, after its commit or its failure: the readers of every store forget.
  void Written() {
    // Must follow the commit: bumped earlier, a reader could fetch the old row and cache it under
    // the new stamp.
    stamp->Bump();
#ifdef __EMSCRIPTEN__
    // The page's store lives in IndexedDB (web/index.html mounts it): each
    // commit is copied there at once, so a reload or a closed tab keeps it.
    EM_ASM({
      if (typeof IDBFS === "undefined") return;
      FS.syncfs(false, function(error) { if (error) console.error("settings: cannot save to IndexedDB: " + error); });
    });
#endif
  }

  // Runs a bound put or del statement to its end. The reset on both paths ends the statement, so
  // that it does not stay active into the COMMIT or ROLLBACK that follows.
  void Step(sqlite3_stmt* s, std::string_view key) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
      SettingsError e = StoreError(db, rc, file, "write " + Quoted(key));
      sqlite3_reset(s);
      throw e;
    }
    sqlite3_reset(s);
  }

  // Runs one operation inside the transaction that Commit has opened. Deleting a key that does not
  // exist succeeds and changes nothing.
  void Apply(const Batch::Op& op) {
    const std::string& key = op.key;
    if (!op.value) {
      sqlite3_stmt* s = del->get();
      sqlite3_reset(s);
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      Step(s, key);
      return;
    }
    const Value& v = *op.value;
    sqlite3_stmt* s = put->get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    switch (v.type) {
      case Type::Int:
        sqlite3_bind_int(s, 2, kInt);
        sqlite3_bind_int64(s, 3, v.integer);
        break;
      case Type::Float:
        sqlite3_bind_int(s, 2, kFloat);
        sqlite3_bind_double(s, 3, v.real);
        break;
      case Type::String:
        sqlite3_bind_int(s, 2, kString);
        sqlite3_bind_text(s, 3, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
        break;
    }
    Step(s, key);
  }

  // Writes all of the batch or none of it. An empty batch returns at once, with no transaction and
  // no bump of the stamp.
  void Commit(const Batch& batch) {
    if (batch.ops_.empty()) return;
    try {
      // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here,
      // up to the busy timeout, and not halfway through the batch.
      Exec("BEGIN IMMEDIATE", "write");
      try {
        for (const Batch::Op& op : batch.ops_) Apply(op);
        Exec("COMMIT", batch.ops_.size() == 1 ? "write " + Quoted(batch.ops_[0].key) : "write");
      } catch (...) {
        // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail.
        // The rollback's own result is ignored so that the first error reaches the caller.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
      }
    } catch (...) {
      Written();
      throw;
    }
    Written();
  }

  // Opens `name` if given, else the store's file. SQLite usually hands back a connection even when
  // opening fails, so it is closed here, after the error has been built from it.
  void Open(int flags, const std::string& name = {}) {
    const int rc = sqlite3_open_v2(name.empty() ? file.c_str() : name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
      SettingsError e = StoreError(db, rc, file, "open");
      sqlite3_close(db);
      db = nullptr;
      throw e;
    }
    sqlite3_extended_result_codes(db, 1);
    // Waits up to 2000 ms for another connection's lock before a call fails as busy.
    sqlite3_busy_timeout(db, 2000);
  }

};

SettingsStore::SettingsStore(const std::filesystem::path& file) : impl_(new Impl), file_(file) {
  Impl& s = *impl_;
  s.file = file;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Measured before opening, because SQLite may create the file: a store that did not exist yet is
  // not reported as an empty one.
  const bool empty = std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0;
  s.Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  try {
    try {
      store_detail::CheckWhole(s.db, file);
    } catch (const SettingsDamaged&) {
      throw;
    } catch (const SettingsError& e) {
      // A store in write-ahead mode on a disk that cannot be written is read
      // only when opened for reading alone.
      using Cause = SettingsError::Cause;
      // Only these two causes, with a file that exists, are worth a second try; any other error
      // goes to the outer handler, which closes the connection.
      if ((e.cause() != Cause::ReadOnly && e.cause() != Cause::Other) || !std::filesystem::is_regular_file(file, ec))
        throw;
      // Nothing can change the file there, so it is opened as immutable:
      // SQLite then needs none of the files it would make beside it.
      sqlite3_close(s.db);
      s.db = nullptr;
      s.Open(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, "file:" + UriPath(file) + "?immutable=1");
      store_detail::CheckWhole(s.db, file);
    }
    if (empty) Log::Info("settings: " + file.string() + " is empty (0 bytes): it is taken as a fresh store");
    if (readOnly()) {
      Log::Warning("settings: " + file.string() + " is read-only: this run can read it but can store nothing");
    } else {
      // WAL with full sync: a returned write is on disk, and writes stay cheap.
      s.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", "open");
      // `value` has no declared type, so SQLite keeps each value as it was bound. In an integer
      // column the string "12" would turn into a number, and TypeOf would then report Int.
      s.Exec("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
             "open");
    }
    // Preparing needs the table to exist, so this comes after its creation. A read-only store
    // skips that step and throws here if its file has no such table.
    s.get = std::make_unique<Statement>(s.db, "SELECT kind, value FROM settings WHERE key = ?1", file);
    s.put = std::make_unique<Statement>(
        s.db, "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"
              " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        file);
    s.del = std::make_unique<Statement>(s.db, "DELETE FROM settings WHERE key = ?1", file);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the statements and then the
    // connection are released here, in the order SQLite asks for.
    s.get.reset();
    s.put.reset();
    s.del.reset();
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    throw;
  }
  s.stamp = std::make_unique<store_detail::WriteStamp>(file.string() + "-stamp");
}

SettingsStore::~SettingsStore() {
  impl_->get.reset();
  impl_->put.reset();
  impl_->del.reset();
  if (impl_->db) sqlite3_close(impl_->db);
}

std::optional<SettingsStore::Value> SettingsStore::Get(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  const Row& r = impl_->Lookup(key);
  if (!r.found) return std::nullopt;
  return r.value;
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
  std::lock_guard lock(impl_->mutex);
  const Row& r = impl_->Lookup(key);
  if (!r.found || r.value.type != Type::Int) return fallback;
  const int64_t v = r.value.integer;
  // Rows hold 64 bits, and another tool may have stored more than an int takes: 3000000000 gives
  // the fallback, not a wrapped number.
  return v < INT32_MIN || v > INT32_MAX ? fallback : static_cast<int>(v);
}

// Does not convert between types: a row that reads as Int gives the fallback, even for a whole
// number such as 1.
float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(impl_->mutex);
  const Row& r = impl_->Lookup(key);
  return r.found && r.value.type == Type::Float ? static_cast<float>(r.value.real) : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(impl_->mutex);
  const Row& r = impl_->Lookup(key);
  return r.found && r.value.type == Type::String ? r.value.text : std::string(fallback);
}

void SettingsStore::SetInt(std::string_view key, int value) { Commit(Batch().SetInt(key, value)); }

void SettingsStore::SetFloat(std::string_view key, float value) { Commit(Batch().SetFloat(key, value)); }

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Commit(Batch().SetString(key, value));
}

void SettingsStore::Commit(const Batch& batch) {
  std::lock_guard lock(impl_->mutex);
  impl_->Commit(batch);
}

bool SettingsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->Lookup(key).found;
}

// Asks the database directly, past the cache, with a statement of its own. typeof(value) gives the
// type as text, so the values themselves are not fetched.
std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
  std::lock_guard lock(impl_->mutex);
  Statement all(impl_->db, "SELECT key, kind, typeof(value) FROM settings ORDER BY key", impl_->file);
  std::vector<Entry> out;
  int rc;
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(all.get(), 0);
    std::string key(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")),
                    static_cast<size_t>(sqlite3_column_bytes(all.get(), 0)));
    const std::string_view column = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 2));
    // Turns SQLite's type names back into the codes TypeOf takes; "text", "blob" and "null" all
    // end as String, as they do in Lookup.
    const int type = column == "integer" ? SQLITE_INTEGER : column == "real" ? SQLITE_FLOAT : SQLITE_TEXT;
    out.push_back({std::move(key), TypeOf(sqlite3_column_int(all.get(), 1), type)});
  }
  if (rc != SQLITE_DONE) throw StoreError(impl_->db, rc, impl_->file, "read the list of keys");
  return out;
}

void SettingsStore::DeleteKey(std::string_view key) { Commit(Batch().Delete(key)); }

void SettingsStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  try {
    impl_->Exec("DELETE FROM settings", "delete every key");
  } catch (...) {
    impl_->Written();
    throw;
  }
  impl_->Written();
}

// SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name, hence the
// comparison with 1.
bool SettingsStore::readOnly() const { return impl_->db && sqlite3_db_readonly(impl_->db, "main") == 1; }

// Deletes the database with SQLite's side files and the write stamp. Errors, including files that
// are not there, are ignored.
void SettingsStore::Remove(const std::filesystem::path& file) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal", "-stamp"})
    std::filesystem::remove(file.string() + suffix, ec);
}

namespace {
std::mutex g_storeMutex;
std::unique_ptr<SettingsStore> g_store;
}  // namespace

// The data folder is asked for only when the store is made, so a later SetDataFolder takes effect
// after ResetSettings. If opening throws, nothing is kept and the next call tries again.
SettingsStore& Settings() {
  std::lock_guard lock(g_storeMutex);
  if (!g_store) g_store = std::make_unique<SettingsStore>(DataFolder() / "settings.db");
  return *g_store;
}

// Closes the shared store; references obtained from Settings() before this are no longer valid.
void ResetSettings() {
  std::lock_guard lock(g_storeMutex);
  g_store.reset();
}

}  // namespace platform
