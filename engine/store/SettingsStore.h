#pragma once
// The player's key-value store: int, float and string values under string keys.
//
// Backed by SQLite (WAL, synchronous NORMAL) in `<folder>/settings.db`; every write is
// committed when it is made, so a crash of the game loses nothing that was written. Keys and
// values only ever travel as bound parameters. Reads come from a cache filled from the
// database at open, so a key read every frame costs a hash lookup. Bad states never stop the
// game:
//  - a corrupt or unreadable database is moved aside as `settings.db.corrupt-YYYYMMDD-HHMMSS`
//    (with its -wal/-shm), logged, and a fresh store starts;
//  - a read-only or full folder logs one error and keeps values in memory from then on;
//  - a value stored under another type reads as the default, with a warning (once per key
//    until it is written again, so a per-frame read does not flood the log).
// A store is used from the main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

class SettingsStore {
 public:
  // Opens or creates `<folder>/settings.db`, creating the folder if needed. Never fails: the
  // worst case is memory only.
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& folder);
  // A store that never touches the disk.
  static std::unique_ptr<SettingsStore> InMemory();
  virtual ~SettingsStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  // True when the key holds a value of any type.
  virtual bool Has(std::string_view key) const = 0;
  virtual void Delete(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every key, sorted.
  virtual std::vector<std::string> Keys() const = 0;
  // The type of the value under `key` (None when there is none), so a reader that lists
  // every key can fetch each without a mismatched read.
  enum class ValueType { None, Int, Float, String };
  virtual ValueType TypeOf(std::string_view key) const = 0;
  // True while writes reach the disk; false for an in-memory store and once a store has
  // fallen back to memory only.
  virtual bool persistent() const = 0;

  // The store the game uses. Until OpenGlobal is called it is an in-memory store.
  static SettingsStore& Global();
  static void OpenGlobal(const std::filesystem::path& folder);
  // Replaces the global store; null puts a fresh in-memory store in its place.
  static void SetGlobal(std::unique_ptr<SettingsStore> store);
};

}  // namespace hs
