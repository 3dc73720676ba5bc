#include "engine/store/SettingsDatabase.h"

#include <sqlite3.h>

#include <cctype>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace hs::store {
namespace {
namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 2000;

// A null pointer would bind SQL NULL, so an empty key or value needs a real address.
const char* Bytes(std::string_view s) {
  return s.empty() ? "" : s.data();
}

void Finalize(sqlite3_stmt*& statement) {
  sqlite3_finalize(statement);
  statement = nullptr;
}

// Only proof of damage moves a file aside; a busy, locked or unreadable file keeps its place.
SettingsDatabase::Status Classify(int rc) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
    return SettingsDatabase::Status::Corrupt;
  }
  return SettingsDatabase::Status::Unwritable;
}

// SQLite keeps NaN as NULL, so a NULL float reads back as the NaN that was written.
bool Decode(int typeIndex, sqlite3_stmt* row, StoredValue& out) {
  const int column = 2;
  const int storage = sqlite3_column_type(row, column);
  switch (typeIndex) {
    case 0: {
      const sqlite3_int64 v = sqlite3_column_int64(row, column);
      if (storage != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
          v > std::numeric_limits<int>::max()) {
        return false;
      }
      out = static_cast<int>(v);
      return true;
    }
    case 1:
      if (storage == SQLITE_NULL) {
        out = std::numeric_limits<float>::quiet_NaN();
      } else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
        out = static_cast<float>(sqlite3_column_double(row, column));
      } else {
        return false;
      }
      return true;
    case 2: {
      if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return false;
      const auto* text = static_cast<const char*>(sqlite3_column_blob(row, column));
      out = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, column)));
      return true;
    }
  }
  return false;
}

int TypeIndex(std::string_view name) {
  for (size_t i = 0; i < kTypeNames.size(); ++i) {
    if (name == kTypeNames[i]) return static_cast<int>(i);
  }
  return -1;
}

std::string_view Column(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  return {text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, column))};
}

// SQLite's URI form lets a read-only open say the file will not change under it.
std::string ImmutableUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path WithSuffix(fs::path p, std::string_view suffix) {
  p += std::string(suffix);
  return p;
}
}  // namespace

SettingsDatabase::~SettingsDatabase() {
  Close();
}

void SettingsDatabase::Close() {
  for (sqlite3_stmt** s : {&select_, &upsert_, &erase_, &eraseAll_}) Finalize(*s);
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

SettingsDatabase::Result SettingsDatabase::Fail(int rc, std::string_view during) {
  const char* message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  return {Classify(rc), fmt::format("{} failed: {} (code {})", during, message, rc)};
}

SettingsDatabase::Result SettingsDatabase::Connect(const std::string& name, int flags) {
  Close();
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (db_) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  }
  return rc == SQLITE_OK ? Result{} : Fail(rc, "opening");
}

// Runs a statement to the end and keeps the first cell of its first row.
int SettingsDatabase::Query(const char* sql, std::string* firstCell) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  bool first = true;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && first && firstCell) *firstCell = Column(statement, 0);
    if (rc == SQLITE_ROW) first = false;
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SettingsDatabase::Result SettingsDatabase::Check() {
  std::string verdict;
  if (int rc = Query("PRAGMA quick_check", &verdict); rc != SQLITE_OK) {
    return Fail(rc, "the integrity check");
  }
  if (verdict != "ok") return {Status::Corrupt, "the integrity check found: " + verdict};
  return {};
}

// An existing `settings` table is left for Prepare to judge before anything is written, so a
// file that is not ours is moved aside exactly as it came.
SettingsDatabase::Result SettingsDatabase::CreateTable() {
  const char* table =
      "CREATE TABLE IF NOT EXISTS settings("
      "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
  if (int rc = Query(table, nullptr); rc != SQLITE_OK) return Fail(rc, "creating the table");
  return {};
}

SettingsDatabase::Result SettingsDatabase::Configure() {
  std::string mode;
  if (int rc = Query("PRAGMA journal_mode=WAL", &mode); rc != SQLITE_OK) {
    return Fail(rc, "switching to WAL");
  }
  if (mode != "wal") Log::Warning("the settings database stays in {} journal mode", mode);
  if (int rc = Query("PRAGMA synchronous=NORMAL", nullptr); rc != SQLITE_OK) {
    return Fail(rc, "setting synchronous mode");
  }
  return {};
}

SettingsDatabase::Result SettingsDatabase::Prepare() {
  struct Entry {
    sqlite3_stmt** statement;
    const char* sql;
  };
  const Entry entries[] = {
      {&select_, "SELECT key, type, value FROM settings"},
      {&upsert_,
       "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&erase_, "DELETE FROM settings WHERE key = ?1"},
      {&eraseAll_, "DELETE FROM settings"},
  };
  for (const Entry& e : entries) {
    const int rc =
        sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.statement, nullptr);
    // A `settings` table of another shape is somebody else's file: not one we can read.
    if ((rc & 0xff) == SQLITE_ERROR) {
      return {Status::Corrupt, fmt::format("not a settings database: {}", sqlite3_errmsg(db_))};
    }
    if (rc != SQLITE_OK) return Fail(rc, "preparing statements");
  }
  return {};
}

SettingsDatabase::Result SettingsDatabase::Load(ValueMap& values) {
  int rc;
  while ((rc = sqlite3_step(select_)) == SQLITE_ROW) {
    const std::string_view key = Column(select_, 0);
    const std::string_view type = Column(select_, 1);
    StoredValue value;
    const int index = TypeIndex(type);
    if (index < 0 || !Decode(index, select_, value)) {
      Log::Warning("ignoring the stored setting '{}': its type '{}' does not fit its value", key,
                   type);
      continue;
    }
    // Stored text goes on to labels and dumps that expect UTF-8; it is made so once, here.
    if (!IsValidUtf8(key)) {
      Log::Warning("ignoring the stored setting '{}': its key is not UTF-8 text", ValidUtf8(key));
      continue;
    }
    if (auto* text = std::get_if<std::string>(&value); text && !IsValidUtf8(*text)) {
      Log::Warning("the stored setting '{}' is not UTF-8 text; its broken bytes are replaced",
                   key);
      *text = ValidUtf8(*text);
    }
    values.insert_or_assign(std::string(key), std::move(value));
  }
  sqlite3_reset(select_);
  if (rc != SQLITE_DONE) return Fail(rc, "reading the settings");
  return {Status::Ok, {}, true};
}

SettingsDatabase::Result SettingsDatabase::Open(const fs::path& file, ValueMap& values) {
  Result result = Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  for (Result (SettingsDatabase::*step)() :
       {&SettingsDatabase::Check, &SettingsDatabase::CreateTable, &SettingsDatabase::Prepare,
        &SettingsDatabase::Configure}) {
    if (result.status != Status::Ok) break;
    result = (this->*step)();
  }
  if (result.status == Status::Ok) result = Load(values);
  // A file we may read but not write opens without complaint; every write would then fail.
  if (result.status == Status::Ok && sqlite3_db_readonly(db_, "main") == 1) {
    result.status = Status::Unwritable;
    result.reason = "the database file is read-only";
  }
  if (result.status != Status::Ok) Abandon();
  return result;
}

// A normal close checkpoints the log into the file and deletes it; a file being given up on
// is left exactly as it was found, log included.
void SettingsDatabase::Abandon() {
  if (db_) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int keep = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
  }
  Close();
}

void SettingsDatabase::ReadOnly(const fs::path& file, ValueMap& values) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return;
  // Reading a WAL database needs its -shm; where that cannot be made, read the file as it is.
  for (const auto& [name, flags] :
       {std::pair{file.string(), SQLITE_OPEN_READONLY},
        std::pair{ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}}) {
    if (Connect(name, flags).status == Status::Ok && Prepare().status == Status::Ok &&
        Load(values).status == Status::Ok) {
      break;
    }
    values.clear();
  }
  Abandon();
}

bool SettingsDatabase::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) error_ = fmt::format("{} (code {})", sqlite3_errmsg(db_), rc);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

bool SettingsDatabase::Put(std::string_view key, const StoredValue& value) {
  sqlite3_bind_text64(upsert_, 1, Bytes(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_text(upsert_, 2, kTypeNames[value.index()], -1, SQLITE_STATIC);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int64(upsert_, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert_, 3, *f);
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text64(upsert_, 3, Bytes(s), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  return Run(upsert_);
}

bool SettingsDatabase::Erase(std::string_view key) {
  sqlite3_bind_text64(erase_, 1, Bytes(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  return Run(erase_);
}

bool SettingsDatabase::EraseAll() {
  return Run(eraseAll_);
}

bool MoveAside(const fs::path& file, fs::path& movedTo, std::string& reason) {
  const std::string stamp = Timestamp();
  std::error_code ec;
  fs::path target;
  for (int n = 1;; ++n) {
    target = WithSuffix(
        file, n == 1 ? fmt::format(".corrupt-{}", stamp) : fmt::format(".corrupt-{}-{}", stamp, n));
    if (!fs::exists(fs::symlink_status(target, ec))) break;
  }
  fs::rename(file, target, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  // A log left beside a fresh file would be replayed into it, so one that cannot follow the
  // file is deleted.
  for (std::string_view suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path from = WithSuffix(file, suffix);
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, WithSuffix(target, suffix), ec);
    if (ec && !fs::remove(from, ec)) {
      reason = fmt::format("{} stays in the way: {}", from.string(), ec.message());
      return false;
    }
  }
  movedTo = target;
  return true;
}

}  // namespace hs::store
