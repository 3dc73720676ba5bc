#pragma once
// The player's persistent data folder: `$XDG_DATA_HOME/hornstorm/`, or
// `~/.local/share/hornstorm/` when that is unset, empty or relative (the XDG base-directory
// rules ignore relative values); `--data-dir` overrides it.
#include <filesystem>

namespace hs::DataFolder {
// The folder in use, created (owner-only) on first call if missing. When it cannot be created
// an error is logged once and the path is still returned: whoever writes there falls back.
std::filesystem::path Path();
// Overrides the folder (the command line's --data-dir, tests' temporary folders). A relative
// folder is taken against the current directory now; an empty one returns to the environment.
void Set(const std::filesystem::path& folder);
// Where the folder is by the environment alone.
std::filesystem::path FromEnvironment();
// The folder for what can be rebuilt (sound and navigation caches): `cache/` inside an
// overridden data folder, else `$XDG_CACHE_HOME/hornstorm/` or `~/.cache/hornstorm/`. Created
// like Path(); never a shared temporary folder while a home folder is known.
std::filesystem::path CachePath();
// Creates `folder` and any missing parents with mode 0700, as the XDG rules ask. False (with
// the reason logged) when it is not, and cannot be made, a folder.
bool Ensure(const std::filesystem::path& folder);
}  // namespace hs::DataFolder
