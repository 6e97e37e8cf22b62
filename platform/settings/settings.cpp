#include "platform/settings/settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <cstdint>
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

// A counter beside the database, mapped shared by every store that opens
// it: each write bumps it after its commit, so a reader that finds it
// unchanged knows its remembered values are current without asking SQLite
// (whose read transaction costs two file locks). A store that cannot map
// it reads through every time.
class WriteStamp {
 public:
  explicit WriteStamp(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_size >= 8 || ::ftruncate(fd, 8) == 0)) {
      void* p = ::mmap(nullptr, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (p != MAP_FAILED) count_ = static_cast<uint64_t*>(p);
    }
    ::close(fd);
  }
  ~WriteStamp() {
    if (count_) ::munmap(count_, 8);
  }
  WriteStamp(const WriteStamp&) = delete;
  WriteStamp& operator=(const WriteStamp&) = delete;

  bool mapped() const { return count_ != nullptr; }
  uint64_t Read() const { return __atomic_load_n(count_, __ATOMIC_ACQUIRE); }
  void Bump() {
    if (count_) __atomic_fetch_add(count_, 1, __ATOMIC_ACQ_REL);
  }

 private:
  uint64_t* count_ = nullptr;
};

struct Row {
  bool found = false;
  int kind = -1;
  sqlite3_int64 integer = 0;
  double real = 0;
  std::string text;
};

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
};

}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  std::unique_ptr<Statement> get, put, del;
  std::unique_ptr<WriteStamp> stamp;
  mutable std::mutex mutex;
  mutable std::unordered_map<std::string, Row, KeyHash, std::equal_to<>> rows;
  mutable uint64_t rowsAt = 0;
  mutable Row uncached;

  void Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "unknown error";
      sqlite3_free(err);
      throw SettingsError("settings: " + msg);
    }
  }

  // The key's row as last committed by anyone.
  const Row& Lookup(std::string_view key) const {
    if (stamp->mapped()) {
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
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Row r;
    if (sqlite3_step(s) == SQLITE_ROW) {
      r.found = true;
      r.kind = sqlite3_column_int(s, 0);
      if (r.kind == kInt) r.integer = sqlite3_column_int64(s, 1);
      if (r.kind == kFloat) r.real = sqlite3_column_double(s, 1);
      if (r.kind == kString) {
        const auto* t = sqlite3_column_text(s, 1);
        if (t) r.text.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, 1)));
      }
    }
    sqlite3_reset(s);
    if (!stamp->mapped()) return uncached = std::move(r);
    return rows.insert_or_assign(std::string(key), std::move(r)).first->second;
  }

  // Every write, after its commit: the readers of every store forget.
  void Written() {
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

  void Put(std::string_view key, Kind kind, auto bindValue) {
    sqlite3_stmt* s = put->get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, kind);
    bindValue(s);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    Written();
    if (rc != SQLITE_DONE)
      throw SettingsError(std::string("settings: write of '") + std::string(key) +
                          "' failed: " + sqlite3_errmsg(db));
  }
};

SettingsStore::SettingsStore(const std::filesystem::path& file) : impl_(new Impl), file_(file) {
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
  impl_->stamp = std::make_unique<WriteStamp>(file.string() + "-stamp");
}

SettingsStore::~SettingsStore() {
  impl_->get.reset();
  impl_->put.reset();
  impl_->del.reset();
  if (impl_->db) sqlite3_close(impl_->db);
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
  std::lock_guard lock(impl_->mutex);
  const Row& r = impl_->Lookup(key);
  return r.found && r.kind == kInt ? static_cast<int>(r.integer) : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(impl_->mutex);
  const Row& r = impl_->Lookup(key);
  return r.found && r.kind == kFloat ? static_cast<float>(r.real) : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(impl_->mutex);
  const Row& r = impl_->Lookup(key);
  return r.found && r.kind == kString ? r.text : std::string(fallback);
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
  return impl_->Lookup(key).found;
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
  sqlite3_stmt* s = impl_->del->get();
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(s);
  sqlite3_reset(s);
  impl_->Written();
}

void SettingsStore::DeleteAll() {
  std::lock_guard lock(impl_->mutex);
  try {
    impl_->Exec("DELETE FROM settings");
  } catch (...) {
    impl_->Written();
    throw;
  }
  impl_->Written();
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
