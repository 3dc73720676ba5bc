#pragma once
// The player's persistent data folder: `$XDG_DATA_HOME/hornstorm/`, or
// `~/.local/share/hornstorm/` when that is unset or relative; `--data-dir` overrides it.
#include <filesystem>

namespace hs::DataFolder {
// The folder in use, created on first call if missing.
std::filesystem::path Path();
// Overrides the folder (the command line's --data-dir, tests' temporary folders).
void Set(const std::filesystem::path& folder);
// Where the folder is by the environment alone.
std::filesystem::path FromEnvironment();
}  // namespace hs::DataFolder
