#include "game/core/LevelCache.h"

#include <map>

#include "engine/core/Log.h"
#include "game/core/LevelLoader.h"

namespace hs {

const LevelSet& LevelCache::Load(const std::filesystem::path& folder) {
  static std::map<std::filesystem::path, LevelSet> cache;
  auto it = cache.find(folder);
  if (it != cache.end()) return it->second;
  LevelSet levels;
  if (!std::filesystem::is_directory(folder)) {
    Log::Warning("Level data: no level folder at {}; the level records are empty", folder.string());
  } else if (LevelSetResult loaded = LevelLoader::LoadFolder(folder); loaded.ok()) {
    levels = std::move(loaded.levels);
  }
  return cache.emplace(folder, std::move(levels)).first->second;
}

}  // namespace hs
