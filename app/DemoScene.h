#pragma once
// A small lit scene that shows the renderer at work until the game's own scenes exist, with
// a panel whose "PlayButton" clicks and shows a toast.
namespace hs::app {
inline constexpr const char* kDemoScene = "render_demo";
// Registers the demo with the SceneManager (once per process).
void RegisterDemoScene();
}  // namespace hs::app
