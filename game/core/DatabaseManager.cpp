/*
 * Balances and progress are read and written here through one shared settings store. Awake has to
 * run before the balance operations, because it loads both balances into fields; from then on
 * every change computes in 64 bits, clamps, and writes field and key together. Everything else has
 * no cached copy: each getter asks the store again and falls back to zero or empty when the key is
 * absent. The named per-arena accessors all funnel into one pair of functions that picks the key
 * from a table.
 */
#include "game/core/DatabaseManager.h"

#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/store/SettingsStore.h"

namespace hs {
namespace {

// Balances saturate at the ends of the 32-bit range instead of wrapping: a wrapped balance
// would be a sudden fortune or debt, and signed overflow is undefined behaviour besides.
int Saturate(int64_t value) {
  // The bounds are held as 64-bit values so that the comparison happens before any narrowing. With
  // 2147483000 coins, adding 1000 arrives here as 2147484000 and leaves as 2147483647.
  constexpr int64_t lo = std::numeric_limits<int>::min();
  constexpr int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(value < lo ? lo : value > hi ? hi : value);
}

// No range check is made on the index: any int yields a key, so -1 would address "Vehicle-1".
// Changing a prefix or the decimal form makes existing saved entries unreachable.
std::string IndexedKey(std::string_view prefix, int i) {
  return std::string(prefix) + std::to_string(i);
}

}  // namespace

SettingsStore& DatabaseManager::Store() {
  return SettingsStore::Global();
}

std::string DatabaseManager::VehicleKey(int i) {
  return IndexedKey(Keys::VehiclePrefix, i);
}
std::string DatabaseManager::TeamKey(int i) {
  return IndexedKey(Keys::TeamPrefix, i);
}
std::string DatabaseManager::FlagKey(int i) {
  return IndexedKey(Keys::FlagPrefix, i);
}

// Rows follow the order of Environment and columns that of CharacterType, so Seesaw with Bull
// reads kKeys[2][1]. A new arena needs a new row here and a wider range in IndexOf.
const char* DatabaseManager::LevelsUnlockedKey(Environment environment, CharacterType side) {
  static constexpr const char* kKeys[3][2] = {
      {Keys::PlayerStadiumLevelsUnlocked, Keys::BullStadiumLevelsUnlocked},
      {Keys::PlayerStreetLevelsUnlocked, Keys::BullStreetLevelsUnlocked},
      {Keys::PlayerSeesawLevelsUnlocked, Keys::BullSeesawLevelsUnlocked}};
  return kKeys[IndexOf(environment)][IndexOf(side)];
}

void DatabaseManager::Awake() {
  // The return matters as much as the destruction: without it the duplicate would go on to replace
  // the instance and reload the balances. An Awake on the instance itself passes this test.
  if (instance && instance.Get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  coins = Store().GetInt(Keys::Coins, 0);
  cash = Store().GetInt(Keys::Cash, 0);
  DontDestroyOnLoad(gameObject());
}

// The clamped value is assigned to the field first and the store is given that field, so the two
// cannot differ after a saturated change.
void DatabaseManager::WriteCoins(int64_t value) {
  coins = Saturate(value);
  Store().SetInt(Keys::Coins, coins);
}

void DatabaseManager::WriteCash(int64_t value) {
  cash = Saturate(value);
  Store().SetInt(Keys::Cash, cash);
}

// Widening the balance before the addition makes the sum 64-bit, so it cannot overflow before
// WriteCoins clamps it. A negative amount is accepted and lowers the balance.
void DatabaseManager::AddCoins(int amount) {
  WriteCoins(int64_t{coins} + amount);
}
void DatabaseManager::AddCash(int amount) {
  WriteCash(int64_t{cash} + amount);
}
// The 64-bit difference also holds for the most negative amount, which could not be negated as an
// int. With 50 coins, subtracting 80 stores -30.
void DatabaseManager::SubtractCoins(int amount) {
  WriteCoins(int64_t{coins} - amount);
}
void DatabaseManager::SubtractCash(int amount) {
  WriteCash(int64_t{cash} - amount);
}

// Ownership is an int flag: 0 for an item never set, 1 once SetBull has run. The setters for
// bulls, teams and flags write only 1, so none of them can take an item back.
int DatabaseManager::GetBull(int i) const {
  return Store().GetInt(VehicleKey(i), 0);
}
int DatabaseManager::GetTeam(int i) const {
  return Store().GetInt(TeamKey(i), 0);
}
// Despite the name this is the per-item entry of flag i, like GetBull, and not an index of a
// selected flag.
int DatabaseManager::GetCurrentFlag(int i) const {
  return Store().GetInt(FlagKey(i), 0);
}
void DatabaseManager::SetBull(int i) {
  Store().SetInt(VehicleKey(i), 1);
}
void DatabaseManager::SetTeam(int i) {
  Store().SetInt(TeamKey(i), 1);
}
void DatabaseManager::SetCurrentFlag(int i) {
  Store().SetInt(FlagKey(i), 1);
}

// An absent key reads as 0, so before any choice is stored the selection is index 0. The setter
// does not check that the item is owned.
int DatabaseManager::GetCurrentBull() const {
  return Store().GetInt(Keys::CurrentBull, 0);
}
void DatabaseManager::SetCurrentBull(int i) {
  Store().SetInt(Keys::CurrentBull, i);
}
int DatabaseManager::GetCurrentTeam() const {
  return Store().GetInt(Keys::CurrentTeam, 0);
}
void DatabaseManager::SetCurrentTeam(int i) {
  Store().SetInt(Keys::CurrentTeam, i);
}
int DatabaseManager::GetCurrentLevel() const {
  return Store().GetInt(Keys::CurrentLevel, 0);
}
void DatabaseManager::SetCurrentLevel(int i) {
  Store().SetInt(Keys::CurrentLevel, i);
}

int DatabaseManager::GetLevelsUnlocked(Environment environment, CharacterType side) const {
  return Store().GetInt(LevelsUnlockedKey(environment, side), 0);
}
// The value replaces the stored one as it is. Nothing keeps the larger of the two, so a caller
// passing a lower number moves the progress back.
void DatabaseManager::SetLevelsUnlocked(Environment environment, CharacterType side, int i) {
  Store().SetInt(LevelsUnlockedKey(environment, side), i);
}

int DatabaseManager::GetPlayerStadiumLevelsUnlocked() const {
  return GetLevelsUnlocked(Environment::Stadium, CharacterType::Player);
}
int DatabaseManager::GetPlayerStreetLevelsUnlocked() const {
  return GetLevelsUnlocked(Environment::Street, CharacterType::Player);
}
int DatabaseManager::GetPlayerSeesawLevelsUnlocked() const {
  return GetLevelsUnlocked(Environment::Seesaw, CharacterType::Player);
}
int DatabaseManager::GetBullStadiumLevelsUnlocked() const {
  return GetLevelsUnlocked(Environment::Stadium, CharacterType::Bull);
}
int DatabaseManager::GetBullStreetLevelsUnlocked() const {
  return GetLevelsUnlocked(Environment::Street, CharacterType::Bull);
}
int DatabaseManager::GetBullSeesawLevelsUnlocked() const {
  return GetLevelsUnlocked(Environment::Seesaw, CharacterType::Bull);
}
void DatabaseManager::SetPlayerStadiumLevelsUnlocked(int i) {
  SetLevelsUnlocked(Environment::Stadium, CharacterType::Player, i);
}
void DatabaseManager::SetPlayerStreetLevelsUnlocked(int i) {
  SetLevelsUnlocked(Environment::Street, CharacterType::Player, i);
}
void DatabaseManager::SetPlayerSeesawLevelsUnlocked(int i) {
  SetLevelsUnlocked(Environment::Seesaw, CharacterType::Player, i);
}
void DatabaseManager::SetBullStadiumLevelsUnlocked(int i) {
  SetLevelsUnlocked(Environment::Stadium, CharacterType::Bull, i);
}
void DatabaseManager::SetBullStreetLevelsUnlocked(int i) {
  SetLevelsUnlocked(Environment::Street, CharacterType::Bull, i);
}
void DatabaseManager::SetBullSeesawLevelsUnlocked(int i) {
  SetLevelsUnlocked(Environment::Seesaw, CharacterType::Bull, i);
}

int DatabaseManager::GetGenericInt(std::string_view key) const {
  return Store().GetInt(key, 0);
}
// Balances should not be written through this with the "Coins" or "Cash" key: only the store would
// change, and the next coin or cash operation would overwrite it from the field.
void DatabaseManager::SetGenericInt(std::string_view key, int value) {
  Store().SetInt(key, value);
}
float DatabaseManager::GetGenericFloat(std::string_view key) const {
  return Store().GetFloat(key, 0.0f);
}
void DatabaseManager::SetGenericFloat(std::string_view key, float value) {
  Store().SetFloat(key, value);
}
std::string DatabaseManager::GetGenericString(std::string_view key) const {
  return Store().GetString(key, {});
}
void DatabaseManager::SetGenericString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
}

}  // namespace hs
