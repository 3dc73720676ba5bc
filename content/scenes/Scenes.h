#pragma once
// The game's scenes:
//   "boot"    creates the managers kept across loads (profile, sound, energy), starts the
//             analytics writer if nobody has, then hands over to "home"
//   "home"    the front page: balances and a choice of arena and side
//   "m_game"  the gameplay scene: the hub with every panel and label it drives
#include <filesystem>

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

}  // namespace hs::content
