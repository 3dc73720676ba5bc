/*
 * Serves typed settings from an in-memory map and copies each change through to a SQLite file.
 * Opening fills the map from that file, so getters answer without touching the disk; setters and
 * deletes change the map first, then the database while persistent_ holds. An open that cannot be
 * recovered, or a failed write, ends in FallBack, which closes the database and leaves the map as
 * the sole store. A single global slot holds the store the game uses and gets an in-memory one if
 * it is still empty when asked.
 */
#include "engine/store/SettingsStore.h"

#include <algorithm>
#include <type_traits>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/store/SettingsDatabase.h"

namespace hs {
namespace {
namespace fs = std::filesystem;
using store::SettingsDatabase;
using store::StoredValue;
using Status = SettingsDatabase::Status;

// Must equal the position of T in StoredValue, because Find uses it to pick the name from
// kTypeNames; a type other than int or float gives 2.
template <class T>
constexpr size_t kIndex = std::is_same_v<T, int>     ? 0
                          : std::is_same_v<T, float> ? 1
                                                     : 2;

class Store final : public SettingsStore {
 public:
  Store() = default;
  explicit Store(const fs::path& folder) : file_(folder / "settings.db") { Open(folder); }

  int GetInt(std::string_view key, int defaultValue) const override {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
  }
  float GetFloat(std::string_view key, float defaultValue) const override {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
  }
  void SetInt(std::string_view key, int value) override { Put(key, value); }
  void SetFloat(std::string_view key, float value) override { Put(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    Put(key, std::string(value));
  }
  bool Has(std::string_view key) const override { return values_.find(key) != values_.end(); }

  void Delete(std::string_view key) override {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    Forgive(key);
    // The row may be one the cache skipped as unreadable, so the file is asked either way.
    if (persistent_ && !db_.Erase(key)) FallBack(db_.Error());
  }

  void DeleteAll() override {
    values_.clear();
    warned_.clear();
    if (persistent_ && !db_.EraseAll()) FallBack(db_.Error());
  }

  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  ValueType TypeOf(std::string_view key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return ValueType::None;
    static_assert(kIndex<int> == 0 && kIndex<float> == 1 && kIndex<std::string> == 2);
    // ValueType starts with None at 0, so the variant index moves up by one: a float has index 1
    // and becomes Float, which is 2.
    return ValueType(int(it->second.index()) + 1);
  }

  bool persistent() const override { return persistent_; }

 private:
  void Open(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return FallBack(fmt::format("cannot create the folder: {}", ec.message()));

    SettingsDatabase::Result r = db_.Open(file_, values_);
    // Starting afresh is tried once: if the new file also opens as corrupt, the next check drops
    // to memory only.
    if (r.status == Status::Corrupt) r = StartAfresh(r);
    if (r.status != Status::Ok) {
      db_.Close();
      // A map marked as loaded is complete, as with a read-only file, and is kept. Otherwise a
      // read that failed midway may have left some rows, so the map is emptied before the
      // read-only attempt.
      if (r.status == Status::Unwritable && !r.loaded) {
        values_.clear();
        db_.ReadOnly(file_, values_);
      }
      return FallBack(r.reason);
    }
    persistent_ = true;
  }

  SettingsDatabase::Result StartAfresh(const SettingsDatabase::Result& damage) {
    db_.Close();
    // Rows read before the damage was met must not mix into the fresh store.
    values_.clear();
    fs::path movedTo;
    std::string why;
    if (!store::MoveAside(file_, movedTo, why)) {
      return {Status::Corrupt, damage.reason + "; it could not be moved aside: " + why};
    }
    Log::Error(
        "the settings database {} could not be read ({}); it was moved to {} and a "
        "fresh one started",
        file_.string(), damage.reason, movedTo.string());
    return db_.Open(file_, values_);
  }

  // This is one-way: nothing sets persistent_ back to true afterwards, so later writes skip the
  // database and log no further error.
  void FallBack(std::string_view reason) {
    Log::Error("settings cannot be saved in {} ({}); they are kept in memory for this session",
               file_.string(), reason);
    db_.Close();
    persistent_ = false;
  }

  template <class T>
  const T* Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (const T* v = std::get_if<T>(&it->second)) return v;
    // After SetInt("volume", 5), GetFloat("volume", 1) returns 1 and warns; the next such call
    // returns 1 silently.
    if (warned_.find(key) == warned_.end()) {
      warned_.emplace(key);
      Log::Warning("the setting '{}' is stored as {}, not {}: reading the default", key,
                   store::kTypeNames[it->second.index()], store::kTypeNames[kIndex<T>]);
    }
    return nullptr;
  }

  template <class T>
  void Put(std::string_view key, T&& value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
      it = values_.emplace(std::string(key), std::forward<T>(value)).first;
    } else {
      it->second = std::forward<T>(value);
    }
    Forgive(key);
    // The row is written from the map entry because value may have been moved from. The map keeps
    // the new value even when the write fails.
    if (persistent_ && !db_.Put(it->first, it->second)) FallBack(db_.Error());
  }

  // A key that was warned about and is written again deserves a fresh warning if misread.
  void Forgive(std::string_view key) {
    if (warned_.empty()) return;
    if (auto it = warned_.find(key); it != warned_.end()) warned_.erase(it);
  }

  fs::path file_;
  store::ValueMap values_;
  mutable std::unordered_set<std::string, store::KeyHash, std::equal_to<>> warned_;
  SettingsDatabase db_;
  bool persistent_ = false;
};

std::unique_ptr<SettingsStore>& GlobalSlot() {
  static std::unique_ptr<SettingsStore> slot;
  return slot;
}
}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& folder) {
  return std::make_unique<Store>(folder);
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  return std::make_unique<Store>();
}

SettingsStore& SettingsStore::Global() {
  auto& slot = GlobalSlot();
  if (!slot) slot = InMemory();
  return *slot;
}

void SettingsStore::OpenGlobal(const fs::path& folder) {
  SetGlobal(Open(folder));
}

// The assignment destroys the previous store, so a reference obtained earlier from Global() must
// not be used after it.
void SettingsStore::SetGlobal(std::unique_ptr<SettingsStore> store) {
  GlobalSlot() = store ? std::move(store) : InMemory();
}

}  // namespace hs
