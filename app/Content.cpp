/*
 * Registers the scenes and works out, from the running executable's path, where an installed copy
 * keeps its levels.
 */
#include "app/Content.h"

#include "app/DemoScene.h"
#include "content/scenes/Scenes.h"
#include "game/core/LevelLoader.h"

namespace hs::app {

void RegisterContent() {
  // "boot" among them makes it the start scene.
  content::RegisterScenes();
  RegisterDemoScene();
}

bool HoldsContent(const std::filesystem::path& root) {
  // With an error code a missing or unreadable path gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(root / LevelLoader::kFolder, ec);
}

std::filesystem::path InstalledContentRoot(const std::filesystem::path& executable) {
  if (executable.empty()) return {};
  // For example, /usr/bin/hornstorm leads to /usr/share/hornstorm.
  std::filesystem::path root = executable.parent_path().parent_path() / "share" / "hornstorm";
  return HoldsContent(root) ? root : std::filesystem::path{};
}

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : self;
}

}  // namespace hs::app
