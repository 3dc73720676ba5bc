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
  } else {
    // A broken file has been logged and left its own arena and side empty; the rest plays.
    levels = std::move(LevelLoader::LoadFolder(folder).levels);
  }
  return cache.emplace(folder, std::move(levels)).first->second;
}

}  // namespace hs
