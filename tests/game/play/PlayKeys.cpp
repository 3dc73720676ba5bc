/*
 * Forwards a key number and its up or down state to the input singleton, pinning four numbers at
 * compile time.
 */
#include "engine/input/Input.h"

namespace hs::test {

void InjectKeyEvent(int hidUsage, bool down) {
  Input::Get().InjectKey(static_cast<Key>(hidUsage), down);
}

static_assert(static_cast<int>(Key::P) == 19 && static_cast<int>(Key::O) == 18 &&
              static_cast<int>(Key::N) == 17 && static_cast<int>(Key::Escape) == 41);

}  // namespace hs::test
