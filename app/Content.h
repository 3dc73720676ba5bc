#pragma once
// Where the game's scenes join the executable. Everything the app can open is registered
// here, once per process, before the first scene loads.
#include <filesystem>

namespace hs::app {
void RegisterContent();

// True when `root` is a content root: a folder holding content/levels.
bool HoldsContent(const std::filesystem::path& root);
// The content root of an installed copy: `share/hornstorm`
// beside the executable's `bin` folder, as `cmake --install` lays it out. Empty when there is
// none there; the game then reads the source tree it was built from.
std::filesystem::path InstalledContentRoot(const std::filesystem::path& executable);
// The running executable's own path (empty when the system does not say).
std::filesystem::path ExecutablePath();
}  // namespace hs::app
