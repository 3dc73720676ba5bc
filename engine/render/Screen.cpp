/*
 * Answers size and fullscreen queries from the open window, or from remembered values when there
 * is none. The choice is made on every call, so results can change as soon as a window opens or
 * closes.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/render/Window.h"

namespace hs::Screen {
namespace {
int gHeadlessWidth = 1280, gHeadlessHeight = 720;
bool gHeadlessFullscreen = false;
}  // namespace

int width() {
  const Window* w = Window::Current();
  return w ? w->drawableWidth() : gHeadlessWidth;
}
int height() {
  const Window* w = Window::Current();
  return w ? w->drawableHeight() : gHeadlessHeight;
}
Vec2 size() {
  return {float(width()), float(height())};
}
void SetHeadlessSize(int w, int h) {
  // Each side is at least 1, so 0 x 720 becomes 1 x 720.
  gHeadlessWidth = std::max(1, w);
  gHeadlessHeight = std::max(1, h);
}

void SetFullscreen(bool on) {
  if (Window* w = Window::Current()) {
    w->SetFullscreen(on);
  } else {
    gHeadlessFullscreen = on;
  }
}
bool fullscreen() {
  const Window* w = Window::Current();
  return w ? w->fullscreen() : gHeadlessFullscreen;
}

}  // namespace hs::Screen
