/*
 * Registers the game's scenes, holds the content root and turns a text such as "bull-street:3"
 * into a level choice. The parser strips a known side, then a known arena, and reads what is left
 * as the level, which must lie below the count for that arena and side.
 */
#include "content/scenes/Scenes.h"

#include <charconv>

#include "content/scenes/SceneBuilders.h"
#include "game/core/LevelRecords.h"

namespace hs::content {
namespace {
// A local static is built on first use, so the path is ready even when another file's static
// initialiser asks for it.
std::filesystem::path& Root() {
  static std::filesystem::path root = HS_CONTENT_ROOT;
  return root;
}
}  // namespace

void RegisterScenes() {
  RegisterBootScene();
  RegisterHomeScene();
  RegisterGameScene();
}

void SetContentRoot(const std::filesystem::path& root) {
  Root() = root;
}
const std::filesystem::path& ContentRoot() {
  return Root();
}

std::optional<LevelChoice> ParseLevelChoice(std::string_view text, std::string& error) {
  static constexpr std::pair<std::string_view, CharacterType> kSides[] = {
      {"bull-", CharacterType::Bull}, {"player-", CharacterType::Player}};
  static constexpr std::pair<std::string_view, Environment> kArenas[] = {
      {"stadium:", Environment::Stadium},
      {"street:", Environment::Street},
      {"seesaw:", Environment::Seesaw}};
  LevelChoice choice;
  std::string_view rest = text;
  bool sideFound = false, arenaFound = false;
  for (const auto& [prefix, side] : kSides) {
    if (rest.starts_with(prefix)) {
      choice.side = side;
      rest.remove_prefix(prefix.size());
      sideFound = true;
      break;
    }
  }
  for (const auto& [prefix, arena] : kArenas) {
    // Without a side the arena is not tried, so "street:3" ends in the format error below.
    if (sideFound && rest.starts_with(prefix)) {
      choice.arena = arena;
      rest.remove_prefix(prefix.size());
      arenaFound = true;
      break;
    }
  }
  const std::string shown(text);
  if (!arenaFound) {
    error = "'" + shown + "' is not <bull|player>-<stadium|street|seesaw>:<level>";
    return std::nullopt;
  }
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), choice.level);
  const int count = LevelCounts::For(choice.arena, choice.side);
  // The number must use up the whole rest: "3" passes, while "3x" stops at the x and is refused. A
  // leading space or plus sign is refused too, as from_chars skips neither.
  if (ec != std::errc() || end != rest.data() + rest.size() || rest.empty() || choice.level < 0 ||
      choice.level >= count) {
    error = "'" + shown + "': the level must be a number from 0 to " + std::to_string(count - 1);
    return std::nullopt;
  }
  return choice;
}

}  // namespace hs::content
