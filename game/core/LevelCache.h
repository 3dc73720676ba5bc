#pragma once
// The level files of a folder, read and checked once per process: a reload of the gameplay
// scene (restart, next) reuses them.
//
// A folder that does not exist or whose files fail to load gives an empty set (the loader
// has logged the file, level and field); asking again does not retry, so one broken file is
// reported once, not at every level.
#include <filesystem>

#include "game/core/LevelSet.h"

namespace hs::LevelCache {

const LevelSet& Load(const std::filesystem::path& folder);

}  // namespace hs::LevelCache
