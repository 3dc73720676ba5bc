#pragma once
// The player's profile: balances, owned bulls, human characters ("teams") and flags, the
// current selection and how far each arena and side has been unlocked.
//
// A thin layer over SettingsStore::Global(): every persistent value lives under one key named
// in DatabaseManager::Keys, written the moment it changes. The chosen side and arena are held
// in memory only and start as Player and Stadium at every program start.
//
// One instance, created in the first scene and kept across scene loads; a later copy (a scene
// that also carries one) removes its own object and the first one stays, balances and all.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace hs {

class SettingsStore;

class DatabaseManager : public Component {
 public:
  static inline Ref<DatabaseManager> instance;

  // Stored key names. Per-item keys append the item's index in decimal ("Vehicle3").
  struct Keys {
    static constexpr const char Coins[] = "Coins";
    static constexpr const char Cash[] = "Cash";
    static constexpr const char VehiclePrefix[] = "Vehicle";
    static constexpr const char TeamPrefix[] = "Team";
    static constexpr const char FlagPrefix[] = "Flag";
    static constexpr const char CurrentBull[] = "CurrentBull";
    static constexpr const char CurrentTeam[] = "CurrentTeam";
    static constexpr const char CurrentLevel[] = "CurrentLevel";
    static constexpr const char PlayerStadiumLevelsUnlocked[] = "PlayerStadiumLevelsUnlocked";
    static constexpr const char PlayerStreetLevelsUnlocked[] = "PlayerStreetLevelsUnlocked";
    static constexpr const char PlayerSeesawLevelsUnlocked[] = "PlayerSeesawLevelsUnlocked";
    static constexpr const char BullStadiumLevelsUnlocked[] = "BullStadiumLevelsUnlocked";
    static constexpr const char BullStreetLevelsUnlocked[] = "BullStreetLevelsUnlocked";
    static constexpr const char BullSeesawLevelsUnlocked[] = "BullSeesawLevelsUnlocked";
    // 1 while a rewarded video for the daily reward's double is pending.
    static constexpr const char IsDailyReward[] = "IsDailyReward";
  };
  static std::string VehicleKey(int i);
  static std::string TeamKey(int i);
  static std::string FlagKey(int i);
  // The unlocked-level counter key of an arena and side.
  static const char* LevelsUnlockedKey(Environment environment, CharacterType side);

  // Mirrors of "Coins" and "Cash": each operation below updates field and key together.
  int coins = 0;
  int cash = 0;
  // Links of the main menu's more-games and privacy-policy buttons (scene data).
  std::string moreGamesURL;
  std::string privacyPolicyURL;
  // The side and arena chosen for the next level; never stored.
  CharacterType currentCharacterType = CharacterType::Player;
  Environment currentEnvironment = Environment::Stadium;

  void Awake() override;

  int GetCoins() const { return coins; }
  int GetCash() const { return cash; }
  void AddCoins(int amount);
  void AddCash(int amount);
  // No lower bound: callers check the balance first, so a negative balance is kept as is.
  void SubtractCoins(int amount);
  void SubtractCash(int amount);

  int GetBull(int i) const;
  int GetTeam(int i) const;
  int GetCurrentFlag(int i) const;
  void SetBull(int i);
  void SetTeam(int i);
  void SetCurrentFlag(int i);

  int GetCurrentBull() const;
  void SetCurrentBull(int i);
  int GetCurrentTeam() const;
  void SetCurrentTeam(int i);
  int GetCurrentLevel() const;
  void SetCurrentLevel(int i);

  int GetPlayerStadiumLevelsUnlocked() const;
  int GetPlayerStreetLevelsUnlocked() const;
  int GetPlayerSeesawLevelsUnlocked() const;
  int GetBullStadiumLevelsUnlocked() const;
  int GetBullStreetLevelsUnlocked() const;
  int GetBullSeesawLevelsUnlocked() const;
  void SetPlayerStadiumLevelsUnlocked(int i);
  void SetPlayerStreetLevelsUnlocked(int i);
  void SetPlayerSeesawLevelsUnlocked(int i);
  void SetBullStadiumLevelsUnlocked(int i);
  void SetBullStreetLevelsUnlocked(int i);
  void SetBullSeesawLevelsUnlocked(int i);
  // The counter of any arena and side, for code that picks it by the current selection.
  int GetLevelsUnlocked(Environment environment, CharacterType side) const;
  void SetLevelsUnlocked(Environment environment, CharacterType side, int i);

  Environment GetCurrentMode() const { return currentEnvironment; }
  void SetCurrentMode(Environment environment) { currentEnvironment = environment; }
  CharacterType GetCurrentCharacterType() const { return currentCharacterType; }
  void SetCurrentCharacterType(CharacterType side) { currentCharacterType = side; }

  // Plain reads (0, 0.0 or empty when absent) and writes of any key.
  int GetGenericInt(std::string_view key) const;
  void SetGenericInt(std::string_view key, int value);
  float GetGenericFloat(std::string_view key) const;
  void SetGenericFloat(std::string_view key, float value);
  std::string GetGenericString(std::string_view key) const;
  void SetGenericString(std::string_view key, std::string_view value);

 private:
  static SettingsStore& Store();
  void WriteCoins(int64_t value);
  void WriteCash(int64_t value);
};

}  // namespace hs
