#include "platform/settings/settings.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <mutex>
#include <unordered_map>

#include "platform/settings/data_folder.h"

namespace platform {
namespace {

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw SettingsError(std::string("settings: cannot prepare statement: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// What the store's files looked like. Every commit, from this connection or
// another process, appends to the write-ahead log (the store is always in
// WAL mode); without a log, the database file itself tells.
struct FileStamp {
  struct timespec time{};
  off_t size = -1;
  ino_t inode = 0;
  bool log = false;

  static FileStamp Of(const std::string& db, const std::string& log) {
    FileStamp f;
    struct stat st;
    f.log = stat(log.c_str(), &st) == 0;
    if (f.log || stat(db.c_str(), &st) == 0) {
      f.time = st.st_mtim;
      f.size = st.st_size;
      f.inode = st.st_ino;
    }
    return f;
  }
  bool operator==(const FileStamp& o) const {
    return log == o.log && time.tv_sec == o.time.tv_sec && time.tv_nsec == o.time.tv_nsec && size == o.size &&
           inode == o.inode;
  }
};

// A key's row as last read: its kind (-1 when there is none) and its value.
struct Row {
  int kind = -1;
  int i = 0;
  double f = 0;
  std::string s;
};

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  std::unique_ptr<Statement> get, put, del;
  mutable std::mutex mutex;
  std::string path, logPath;
  // Rows read since the files last changed: a game reads some keys at every
  // shot, and a query costs a round of file locks.
  mutable std::unordered_map<std::string, Row, StringHash, std::equal_to<>> rows;
  mutable FileStamp stamp;

  void Exec(const char* sql) {
    rows.clear();
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "unknown error";
      sqlite3_free(err);
      throw SettingsError("settings: " + msg);
    }
  }

  // The key's row, from memory while the files are as they were.
  const Row& Find(std::string_view key) const {
    const FileStamp now = FileStamp::Of(path, logPath);
    if (!(now == stamp)) {
      rows.clear();
      stamp = now;
    }
    if (auto it = rows.find(key); it != rows.end()) return it->second;
    Row row;
    sqlite3_stmt* s = get->get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW) {
      row.kind = sqlite3_column_int(s, 0);
      if (row.kind == kInt) {
        row.i = sqlite3_column_int(s, 1);
      } else if (row.kind == kFloat) {
        row.f = sqlite3_column_double(s, 1);
      } else if (row.kind == kString) {
        const auto* text = sqlite3_column_text(s, 1);
        row.s.assign(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")),
                     static_cast<size_t>(sqlite3_column_bytes(s, 1)));
      }
    }
    sqlite3_reset(s);
    return rows.emplace(std::string(key), std::move(row)).first->second;
  }

  void Put(std::string_view key, Kind kind, auto bindValue) {
    rows.clear();
    sqlite3_stmt* s = put->get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, kind);
    bindValue(s);
    if (sqlite3_step(s) != SQLITE_DONE)
      throw SettingsError(std::string("settings: write of '") + std::string(key) +
                          "' failed: " + sqlite3_errmsg(db));
  }
};

SettingsStore::SettingsStore(const std::filesystem::path& file) : impl_(new Impl), file_(file) {
  impl_->path = file.string();
  impl_->logPath = impl_->path + "-wal";
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (sqlite3_open(file.c_str(), &impl_->db) != SQLITE_OK) {
    std::string msg = impl_->db ? sqlite3_errmsg(impl_->db) : "out of memory";
    sqlite3_close(impl_->db);
    impl_->db = nullptr;
    throw SettingsError("settings: cannot open " + file.string() + ": " + msg);
  }
  sqlite3_busy_timeout(impl_->db, 2000);
  // WAL with full sync: a returned write is on disk, and writes stay cheap.
  impl_->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
  impl_->Exec(
      "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
      " value)");
  impl_->get = std::make_unique<Statement>(impl_->db, "SELECT kind, value FROM settings WHERE key = ?1");
  impl_->put = std::make_unique<Statement>(
      impl_->db, "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"
                 " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  impl_->del = std::make_unique<Statement>(impl_->db, "DELETE FROM settings WHERE key = ?1");
}

SettingsStore::~SettingsStore() {
  impl_->get.reset();
  impl_->put.reset();
  impl_->del.reset();
  if (impl_->db) sqlite3_close(impl_->db);
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
  std::lock_guard lock(impl_->mutex);
  const Row& row = impl_->Find(key);
  return row.kind == kInt ? row.i : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(impl_->mutex);
  const Row& row = impl_->Find(key);
  return row.kind == kFloat ? static_cast<float>(row.f) : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(impl_->mutex);
  const Row& row = impl_->Find(key);
  return row.kind == kString ? row.s : std::string(fallback);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  std::lock_guard lock(impl_->mutex);
  impl_->Put(key, kInt, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(impl_->mutex);
  impl_->Put(key, kFloat, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(impl_->mutex);
  impl_->Put(key, kString, [&](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool SettingsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->Find(key).kind >= 0;
}

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
  std::lock_guard lock(impl_->mutex);
  Statement all(impl_->db, "SELECT key, kind FROM settings ORDER BY key");
  std::vector<Entry> out;
  while (sqlite3_step(all.get()) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(all.get(), 0);
    std::string key(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")),
                    static_cast<size_t>(sqlite3_column_bytes(all.get(), 0)));
    const int kind = sqlite3_column_int(all.get(), 1);
    out.push_back({std::move(key), kind == kInt ? Type::Int : kind == kFloat ? Type::Float : Type::String});
  }
  return out;
}

void SettingsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  impl_->rows.clear();
  sqlite3_stmt* s = impl_->del->get();
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(s);
}

void SettingsStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  impl_->Exec("DELETE FROM settings");
}

namespace {
std::mutex g_storeMutex;
std::unique_ptr<SettingsStore> g_store;
}  // namespace

SettingsStore& Settings() {
  std::lock_guard lock(g_storeMutex);
  if (!g_store) g_store = std::make_unique<SettingsStore>(DataFolder() / "settings.db");
  return *g_store;
}

void ResetSettings() {
  std::lock_guard lock(g_storeMutex);
  g_store.reset();
}

}  // namespace platform
