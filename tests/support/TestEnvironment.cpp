// Compiled into every test program: tests never reach a real sound card, display or network,
// whoever starts them (ctest, a debugger, a shell).
#include <cstdlib>

namespace {
const bool kHeadlessDevices = [] {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Web requests to anything but 127.0.0.1 are refused before a name is looked up.
  setenv("HORNSTORM_NETWORK", "loopback", 1);
  return true;
}();
}  // namespace
