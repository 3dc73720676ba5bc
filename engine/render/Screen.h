#pragma once
// The size of the screen the game draws to, in pixels: the window's drawable size (high-DPI
// aware) while a window is open, otherwise a virtual size that headless runs can set. Screen
// coordinates everywhere in the engine (UI, cameras, pointer) have their origin at the top-left
// corner with y growing downwards.
#include "engine/core/Math.h"

namespace hs::Screen {
int width();
int height();
Vec2 size();
// The size reported while no window is open (default 1280 x 720).
void SetHeadlessSize(int width, int height);
// The window at the desktop's full screen (true) or windowed. Without a window the wish is
// only remembered, so a headless run reads back what it asked for.
void SetFullscreen(bool fullscreen);
bool fullscreen();
}  // namespace hs::Screen
