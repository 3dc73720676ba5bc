#pragma once
// Registration of each scene, called by RegisterScenes.
namespace hs::content {
void RegisterBootScene();
void RegisterHomeScene();
void RegisterGameScene();
}  // namespace hs::content
