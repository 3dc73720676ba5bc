// Compiled into every test program: tests never reach a real sound card or display, whoever
// starts them (ctest, a debugger, a shell).
#include <cstdlib>

namespace {
const bool kHeadlessDevices = [] {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return true;
}();
}  // namespace
