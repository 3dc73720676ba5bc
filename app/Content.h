#pragma once
// Where the game's scenes join the executable. Everything the app can open is registered
// here, once per process, before the first scene loads.
namespace hs::app {
void RegisterContent();
}  // namespace hs::app
