#include "platform/settings/settings.h"

#include <sqlite3.h>

#include <mutex>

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

}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  std::unique_ptr<Statement> get, put, del;
  mutable std::mutex mutex;

  void Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "unknown error";
      sqlite3_free(err);
      throw SettingsError("settings: " + msg);
    }
  }

  // Binds the key and runs the lookup; true when the key has `kind`.
  bool Find(std::string_view key, Kind kind) const {
    sqlite3_stmt* s = get->get();
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == kind;
  }

  void Put(std::string_view key, Kind kind, auto bindValue) {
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
  if (!impl_->Find(key, kInt)) return fallback;
  return sqlite3_column_int(impl_->get->get(), 1);
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->Find(key, kFloat)) return fallback;
  return static_cast<float>(sqlite3_column_double(impl_->get->get(), 1));
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->Find(key, kString)) return std::string(fallback);
  sqlite3_stmt* s = impl_->get->get();
  const auto* text = sqlite3_column_text(s, 1);
  return std::string(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")),
                     static_cast<size_t>(sqlite3_column_bytes(s, 1)));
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
  sqlite3_stmt* s = impl_->get->get();
  sqlite3_reset(s);
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return sqlite3_step(s) == SQLITE_ROW;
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
