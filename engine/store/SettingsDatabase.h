#pragma once
// Inside of the settings store: the SQLite file behind it. Not for use outside engine/store.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace hs::store {

// The variant's index is the stored type; kTypeNames gives the word kept in the `type` column.
using StoredValue = std::variant<int, float, std::string>;
inline constexpr std::array<const char*, 3> kTypeNames{"int", "float", "string"};

// Lets a string_view find a std::string key without building one.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using ValueMap = std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>>;

// One connection to settings.db with the statements the store runs on it. Every call runs in
// autocommit mode: when Put returns true, the row is committed.
class SettingsDatabase {
 public:
  enum class Status { Ok, Corrupt, Unwritable };
  struct Result {
    Status status = Status::Ok;
    std::string reason;
    bool loaded = false;  // every valid row reached the map
  };

  SettingsDatabase() = default;
  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  // Opens the file for writing (creating it), checks it, makes the table and reads every row.
  // Corrupt means the file is not a sound settings database; Unwritable, that it cannot be
  // written where it is.
  Result Open(const std::filesystem::path& file, ValueMap& values);
  // Best effort for a file that cannot be opened for writing: reads what it still holds.
  void ReadOnly(const std::filesystem::path& file, ValueMap& values);
  void Close();

  // Each returns false when the write did not reach the file; Error() then says why.
  bool Put(std::string_view key, const StoredValue& value);
  bool Erase(std::string_view key);
  bool EraseAll();
  const std::string& Error() const { return error_; }

 private:
  Result Fail(int rc, std::string_view during);
  Result Connect(const std::string& name, int flags);
  void Abandon();
  int Query(const char* sql, std::string* firstCell);
  Result Check();
  Result CreateTable();
  Result Configure();
  Result Prepare();
  Result Load(ValueMap& values);
  bool Run(sqlite3_stmt* statement);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  std::string error_;
};

// Renames a broken `file` (and its -wal, -shm and -journal) to
// `<file>.corrupt-YYYYMMDD-HHMMSS`. False with `reason` set when the file stays in the way.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo,
               std::string& reason);

}  // namespace hs::store
