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
// Creates `folder` and any missing parents with mode 0700, as the XDG rules ask. False (with
// the reason logged) when it is not, and cannot be made, a folder.
bool Ensure(const std::filesystem::path& folder);
}  // namespace hs::DataFolder
