#pragma once
// The game's scenes:
//   "boot"    creates the managers kept across loads (profile, sound, energy), starts the
//             analytics writer if nobody has, then hands over to "home"
//   "home"    the front page: balances and a choice of arena and side
//   "m_game"  the gameplay scene: the hub with every panel and label it drives
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Enums.h"

namespace hs::content {

inline constexpr const char kBootScene[] = "boot";
inline constexpr const char kHomeScene[] = "home";
inline constexpr const char kGameScene[] = "m_game";

// Registers the three scenes with the SceneManager (repeating it is harmless).
void RegisterScenes();

// Where the level files are read from: `<root>/content/levels`. The default root is the
// source tree the game was built from; the app or a test may point it elsewhere.
void SetContentRoot(const std::filesystem::path& root);
const std::filesystem::path& ContentRoot();

// A level to open straight after boot instead of the home page.
struct LevelChoice {
  Environment arena = Environment::Stadium;
  CharacterType side = CharacterType::Bull;
  int level = 0;  // from 0
};
// "<side>-<arena>:<level>": side "bull" or "player", arena "stadium", "street" or "seesaw",
// the level from 0 up to its arena's count, e.g. "bull-street:3". Empty (with `error` set)
// for anything else.
std::optional<LevelChoice> ParseLevelChoice(std::string_view text, std::string& error);
// The next boot writes the choice into the profile (arena and side in memory, "CurrentLevel"
// stored) and loads "m_game" instead of "home", once; with no energy left it goes home as
// usual. An empty choice cancels a pending one.
void PlayLevelAfterBoot(std::optional<LevelChoice> choice);

}  // namespace hs::content
