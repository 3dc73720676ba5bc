#pragma once
// A real GL window for tests that draw (SDL_VIDEODRIVER=offscreen). Header-only, so the shared
// test library stays free of the renderer; only programs that draw pull it in.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Window.h"

namespace hs::test {

// Null, with the reason recorded as a test failure, when no GL context can be made; the caller
// still asserts on the result so that its SetUp stops there.
inline std::unique_ptr<Window> OpenTestWindow(int width, int height) {
  WindowSettings s;
  s.width = width;
  s.height = height;
  s.vsync = false;
  std::unique_ptr<Window> window = Window::Open(s);
  if (!window)
    ADD_FAILURE() << "no GL window: run with SDL_VIDEODRIVER=offscreen or under xvfb-run";
  return window;
}

}  // namespace hs::test
